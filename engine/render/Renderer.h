#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/FrameService.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

// Draws the 3D scene at the render step of each frame, from the first enabled camera:
// clears, the sun's shadow map, opaque objects, the sky behind them, then transparent
// objects and particles back to front. It leaves the picture for the UI, which the host
// registers after it and which must not be cleared away. Owns the shared primitive
// meshes and the named texture library.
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

    // What the last frame drew.
    const RenderFrame& LastFrame() const { return _frame; }
    std::size_t LastDrawCallCount() const { return _frame.DrawCallCount(); }

private:
    std::unique_ptr<RenderBackend> _backend;
    PrimitiveMeshes _primitives;
    TextureLibrary _textures;
    FrameBuilder _builder{_primitives, _textures};
    RenderFrame _frame;
};

}  // namespace engine
