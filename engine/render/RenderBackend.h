#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {

class Log;
struct QualitySettings;
struct RenderFrame;

// What carries out a RenderFrame: the GPU, or nothing at all when headless.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Pixel size of what the frame is drawn into; none when there is nothing to draw to.
    virtual std::optional<glm::ivec2> TargetSize() = 0;
    // Square size of the shadow map, 0 for no shadows.
    virtual int ShadowMapSize() const = 0;
    // Multisampling, shadow map size and render scale from now on; a backend that draws
    // nothing has nothing to change.
    virtual void SetQuality(const QualitySettings& /*quality*/) {}
    // Problems are logged, never thrown: the frame loop goes on.
    virtual void Draw(const RenderFrame& frame, Log& log) = 0;
};

}  // namespace engine
