#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Headless: works out every frame like the GPU would (so batches and draw calls can be
// read) and draws nothing.
class NullRenderBackend : public RenderBackend {
public:
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;
    static constexpr int DefaultShadowMapSize = 2048;

    explicit NullRenderBackend(int width = DefaultWidth, int height = DefaultHeight)
        : _size(width, height) {}

    void SetTargetSize(int width, int height) { _size = {width, height}; }

    std::optional<glm::ivec2> TargetSize() override { return _size; }
    int ShadowMapSize() const override { return DefaultShadowMapSize; }
    void Draw(const RenderFrame& /*frame*/, Log& /*log*/) override { ++_framesDrawn; }

    long FramesDrawn() const { return _framesDrawn; }

private:
    glm::ivec2 _size;
    long _framesDrawn = 0;
};

}  // namespace engine
