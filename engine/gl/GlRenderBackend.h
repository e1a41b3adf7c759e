#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/LogOnce.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlSceneTarget.h"
#include "engine/gl/GlShadowMap.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct DrawBatch;

// Draws RenderFrames with OpenGL 3.3 core into the framebuffer bound when Draw starts,
// inside the viewport set then (the window sets both to its drawable). Needs the GL
// context current from creation to destruction.
class GlRenderBackend : public RenderBackend {
public:
    struct Settings {
        int shadowMapSize = 2048;
        // Multisampling of the 3D scene; 0 or 1 draws straight into the window.
        int samples = 4;
    };

    // None, with `error` saying why, when the context lacks what the shaders need.
    static std::unique_ptr<GlRenderBackend> Create(std::string& error, Settings settings);
    static std::unique_ptr<GlRenderBackend> Create(std::string& error) {
        return Create(error, Settings{});
    }
    ~GlRenderBackend() override;

    std::optional<glm::ivec2> TargetSize() override;
    int ShadowMapSize() const override;
    void Draw(const RenderFrame& frame, Log& log) override;

    // GL draw calls the last frame issued: equal to its RenderFrame::DrawCallCount().
    std::size_t LastDrawCalls() const { return _drawCalls; }

private:
    GlRenderBackend(GlProgram lit, GlProgram shadow, GlProgram sky, Settings settings);

    void UploadInstances(const RenderFrame& frame);
    void BindInstances(std::uint32_t firstInstance, bool withTint);
    void DrawShadowPass(const RenderFrame& frame);
    void SetLitUniforms(const RenderFrame& frame);
    void DrawLit(const RenderFrame& frame, const DrawBatch& batch);
    void DrawSky(const RenderFrame& frame);
    void RestoreState(unsigned int framebuffer, const glm::ivec4& viewport);

    Settings _settings;
    GlProgram _lit;
    GlProgram _shadow;
    GlProgram _sky;
    GlMeshCache _meshes;
    GlTextureCache _textures;
    std::unique_ptr<GlShadowMap> _shadowMap;
    GlSceneTarget _sceneTarget;
    unsigned int _instanceBuffer = 0;
    unsigned int _emptyVertexArray = 0;
    glm::ivec4 _viewport{0};
    std::size_t _drawCalls = 0;
    long _frames = 0;
    LogOnce _faults;
};

}  // namespace engine
