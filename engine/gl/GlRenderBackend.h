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
#include "engine/render/RenderQuality.h"

namespace engine {

struct DrawBatch;

// Draws RenderFrames with OpenGL 3.3 core into the framebuffer bound when Draw starts,
// inside the viewport set then (the window sets both to its drawable). Needs the GL
// context current from creation to destruction.
class GlRenderBackend : public RenderBackend {
public:
    // Multisampling of 0 or 1 at a render scale of 1 draws straight into the window.
    using Settings = QualitySettings;

    // None, with `error` saying why, when the context lacks what the shaders need.
    static std::unique_ptr<GlRenderBackend> Create(std::string& error, Settings settings);
    static std::unique_ptr<GlRenderBackend> Create(std::string& error) {
        return Create(error, Settings{});
    }
    ~GlRenderBackend() override;

    std::optional<glm::ivec2> TargetSize() override;
    int ShadowMapSize() const override;
    // Takes effect from the next Draw; a changed shadow map size makes a new map now.
    void SetQuality(const QualitySettings& quality) override;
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
    void MakeShadowMap();
    // Binds where the 3D scene goes: the scene target, or the window itself (false).
    bool BindSceneTarget(unsigned int destination, const glm::ivec4& viewport, Log& log);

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
