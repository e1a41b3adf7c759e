#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/FrameService.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/QualityLadder.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

class Log;

// Draws the 3D scene at the render step of each frame, from the first enabled camera:
// clears, the sun's shadow map, opaque objects, the sky behind them, then transparent
// objects and particles back to front. It leaves the picture for the UI, which the host
// registers after it and which must not be cleared away. Owns the shared primitive
// meshes, the named texture library and the quality ladder, whose level it hands the
// backend before each frame it draws.
class Renderer : public FrameService {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(Runtime& runtime) override;
    FrameCost Cost() const override { return FrameCost::Rendering; }

    TextureLibrary& Textures() { return _textures; }
    PrimitiveMeshes& Primitives() { return _primitives; }
    RenderBackend& Backend() { return *_backend; }

    // The host chooses the quality and feeds the ladder the frame times; anyone may ask
    // which level the frames are drawn at (Quality().Current()).
    QualityLadder& Quality() { return _quality; }
    const QualityLadder& Quality() const { return _quality; }
    // The working time of the frame just run, for the ladder; a step is logged.
    void RecordFrameTime(float seconds, Log& log);

    // Draws nothing on that frame (Time::FrameCount): the platform holds the picture of a
    // window on a frame that built a scene, so that the load and the first drawing of the
    // new scene fall in two frames (SceneManager::FinishedLoadThisFrame).
    void HoldPictureOnFrame(std::int64_t frame) { _heldFrame = frame; }

    // What the last frame drew.
    const RenderFrame& LastFrame() const { return _frame; }
    std::size_t LastDrawCallCount() const { return _frame.DrawCallCount(); }

private:
    std::unique_ptr<RenderBackend> _backend;
    PrimitiveMeshes _primitives;
    TextureLibrary _textures;
    FrameBuilder _builder{_primitives, _textures};
    RenderFrame _frame;
    QualityLadder _quality;
    std::optional<QualityLevel> _qualityInBackend;
    std::int64_t _heldFrame = -1;
};

}  // namespace engine
