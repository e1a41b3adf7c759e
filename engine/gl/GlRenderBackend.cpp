/*
 * Turns a RenderFrame into GL calls: instance data goes into one shared buffer, shadow casters are
 * drawn into the shadow map, then the scene's batches go to the scene target or straight to the
 * destination. TargetSize records the viewport that Draw works in, so it has to run before Draw
 * and again when the viewport changes. SetLitUniforms sets what holds for a whole frame, DrawLit
 * what differs per batch. An offscreen picture is resolved into the destination before Draw puts
 * the framebuffer and viewport back.
 */
#include "engine/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Log.h"
#include "engine/gl/Gl.h"
#include "engine/gl/GlDialect.h"
#include "engine/gl/GlShaderSources.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace engine {

namespace {
// Attribute locations of the per-instance data (see the shaders).
constexpr unsigned int ModelAttribute = 4;
// The model matrix fills locations 4 to 7, one per column, so the tint takes the next one.
constexpr unsigned int TintAttribute = 8;
// How often GPU copies of dead meshes and textures are freed.
constexpr long SweepEveryFrames = 120;
constexpr int MainTextureUnit = 0;
constexpr int ShadowTextureUnit = 1;

void SetVector(int location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}
}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error, Settings settings) {
    error = GlDialect::MissingVersion();
    if (!error.empty()) {
        return nullptr;
    }
    std::optional<GlProgram> lit =
        GlProgram::Make("lit", shaders::LitVertex, shaders::LitFragment, error);
    // Each program is attempted only after the one before it succeeded, so error keeps the first
    // failure and testing sky alone covers all three.
    std::optional<GlProgram> shadow =
        lit ? GlProgram::Make("shadow", shaders::ShadowVertex, shaders::ShadowFragment, error)
            : std::nullopt;
    std::optional<GlProgram> sky =
        shadow ? GlProgram::Make("sky", shaders::SkyVertex, shaders::SkyFragment, error)
               : std::nullopt;
    if (!sky) {
        return nullptr;
    }
    return std::unique_ptr<GlRenderBackend>(
        new GlRenderBackend(std::move(*lit), std::move(*shadow), std::move(*sky), settings));
}

GlRenderBackend::GlRenderBackend(GlProgram lit, GlProgram shadow, GlProgram sky, Settings settings)
    : _settings(settings), _lit(std::move(lit)), _shadow(std::move(shadow)), _sky(std::move(sky)) {
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVertexArray);
    MakeShadowMap();
    _textures.LimitAnisotropy(_settings.anisotropy);
    // glUniform1i writes to the program in use, and the values stay with it, so this is done once.
    // The two samplers need separate units: both default to 0, and GL refuses a draw where
    // samplers of different types share a unit.
    _lit.Use();
    glUniform1i(_lit.Uniform("uMainTexture"), MainTextureUnit);
    glUniform1i(_lit.Uniform("uShadowMap"), ShadowTextureUnit);
    glUseProgram(0);
}

// The programs and the scene target delete their GL objects in their own destructors after this
// body, so the context must outlive the whole object.
GlRenderBackend::~GlRenderBackend() {
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_emptyVertexArray);
}

// Stores the viewport as x, y, width and height for the next Draw, which does not query it again.
// A viewport changed in between is not noticed.
std::optional<glm::ivec2> GlRenderBackend::TargetSize() {
    glGetIntegerv(GL_VIEWPORT, glm::value_ptr(_viewport));
    return glm::ivec2(_viewport.z, _viewport.w);
}

int GlRenderBackend::ShadowMapSize() const {
    return _shadowMap ? _shadowMap->Size() : 0;
}

void GlRenderBackend::SetQuality(const QualitySettings& quality) {
    const bool newShadowMap = quality.shadowMapSize != _settings.shadowMapSize;
    _settings = quality;
    if (newShadowMap) {
        MakeShadowMap();
    }
    _textures.LimitAnisotropy(quality.anisotropy);
}

// Leaves _shadowMap null for a size of 0 or less and for a map that fails its completeness check;
// the drawing code takes null as no shadows. The old map is released first, so the two do not take
// up memory at once.
void GlRenderBackend::MakeShadowMap() {
    _shadowMap.reset();
    if (_settings.shadowMapSize > 0) {
        _shadowMap = std::make_unique<GlShadowMap>(_settings.shadowMapSize);
        if (!_shadowMap->IsComplete()) {
            _shadowMap.reset();
        }
    }
}

void GlRenderBackend::Draw(const RenderFrame& frame, Log& log) {
    _drawCalls = 0;
    GLint bound = 0;
    // Read before the shadow pass and the scene target change the binding; the picture has to end
    // up here.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const unsigned int destination = static_cast<unsigned int>(bound);
    const glm::ivec4 viewport = _viewport;

    UploadInstances(frame);
    if (frame.shadows && _shadowMap) {
        DrawShadowPass(frame);
    }

    const bool offscreen = BindSceneTarget(destination, viewport, log);
    // glClear leaves depth untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Meshes wind counter-clockwise about their outward normal; the left-handed view
        // mirrors that to clockwise on screen.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        SetLitUniforms(frame);
        for (const DrawBatch& batch : frame.opaqueBatches) {
            DrawLit(frame, batch);
        }
        if (frame.hasSky) {
            DrawSky(frame);
        }
        if (!frame.transparentBatches.empty()) {
            glEnable(GL_BLEND);
            // Alpha uses a source factor of one so that coverage adds up: 0.5 over an opaque 1.0
            // gives 0.5 + 1.0 * 0.5 = 1.0, where the colour's factor would give 0.75 and leave the
            // target partly see-through.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Transparent batches are still tested against opaque depth but do not hide one
            // another, so their order in the list decides how they blend.
            glDepthMask(GL_FALSE);
            // Flat shapes on the ground (a view cone) win over the ground they lie on.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
            glDisable(GL_CULL_FACE);
            // DrawSky may have put its own program in use. The frame's lit uniforms are kept by
            // the program and need no second upload.
            _lit.Use();
            for (const DrawBatch& batch : frame.transparentBatches) {
                DrawLit(frame, batch);
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    if (offscreen) {
        _sceneTarget.Resolve(destination, viewport);
    }
    RestoreState(destination, viewport);
    if (++_frames % SweepEveryFrames == 0) {
        _meshes.Sweep();
        _textures.Sweep();
    }
}

bool GlRenderBackend::BindSceneTarget(unsigned int destination, const glm::ivec4& viewport,
                                      Log& log) {
    const float scale = std::clamp(_settings.renderScale, 0.1f, 1.0f);
    // At a scale of 0.75, 1920 x 1080 becomes 1440 x 810. The floor of 1 keeps a tiny or empty
    // viewport from asking for a buffer of size 0.
    const int width = std::max(1, static_cast<int>(std::lround(viewport.z * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(viewport.w * scale)));
    const bool scaled = width != viewport.z || height != viewport.w;
    if (_settings.samples > 1 || scaled) {
        // A count of 1 is passed as 0, the value for no multisampling. A false return falls
        // through to the direct path, which binds the destination again because Prepare and the
        // shadow pass may have changed the binding.
        if (_sceneTarget.Prepare(width, height, _settings.samples > 1 ? _settings.samples : 0)) {
            _sceneTarget.Bind();
            return true;
        }
        _faults.Error(log,
                      "render: no offscreen scene target; drawing at full size without "
                      "smoothed edges");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    return false;
}

void GlRenderBackend::UploadInstances(const RenderFrame& frame) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A fresh store each frame: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.instances.size() * sizeof(InstanceData)),
                 frame.instances.empty() ? nullptr : frame.instances.data(), GL_STREAM_DRAW);
}

// The pointers are recorded in the bound vertex array, so _meshes.Bind has to come first. The
// batch's first instance is applied as a byte offset, since GL 3.3 has no base-instance draw; the
// pointers are therefore set again for each batch.
void GlRenderBackend::BindInstances(std::uint32_t firstInstance, bool withTint) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::uintptr_t base = static_cast<std::uintptr_t>(firstInstance) * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    // A mat4 attribute takes four vec4 slots: column 2 reads at location 6, 32 bytes into the
    // instance. The divisor of 1 advances it per instance rather than per vertex.
    for (unsigned int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(ModelAttribute + column);
        glVertexAttribPointer(ModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(ModelAttribute + column, 1);
    }
    if (withTint) {
        glEnableVertexAttribArray(TintAttribute);
        glVertexAttribPointer(TintAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
        glVertexAttribDivisor(TintAttribute, 1);
    } else {
        // Left on from an earlier pass it would point at last frame's instance layout.
        glDisableVertexAttribArray(TintAttribute);
    }
}

void GlRenderBackend::DrawShadowPass(const RenderFrame& frame) {
    _shadowMap->BeginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces: planes and open meshes cast too. The slope offset keeps surfaces from
    // shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    _shadow.Use();
    glUniformMatrix4fv(_shadow.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.lightViewProjection));
    for (const DrawBatch& batch : frame.shadowBatches) {
        const int indexCount = _meshes.Bind(batch.mesh);
        BindInstances(batch.firstInstance, false);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++_drawCalls;
    }
    // The opaque pass does not set this itself and would otherwise be drawn with the shadow
    // offset.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::SetLitUniforms(const RenderFrame& frame) {
    _lit.Use();
    glUniformMatrix4fv(_lit.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    glUniform3fv(_lit.Uniform("uToLight"), 1, glm::value_ptr(frame.toLight));
    SetVector(_lit.Uniform("uLightColor"), frame.lightColor);
    SetVector(_lit.Uniform("uAmbientSky"), frame.ambientSky);
    SetVector(_lit.Uniform("uAmbientGround"), frame.ambientGround);
    glUniform3fv(_lit.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform1f(_lit.Uniform("uShadowStrength"), frame.shadowStrength);
    glUniform1f(_lit.Uniform("uShadowDistance"), frame.shadowDistance);
    glUniformMatrix4fv(_lit.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.lightViewProjection));
    glUniform1f(_lit.Uniform("uShadowTexelSize"), frame.shadowTexelSize);
    // A map of 2048 gives a step of 1/2048, about 0.00049, in texture coordinates.
    const float mapTexel = _shadowMap ? 1.0f / static_cast<float>(_shadowMap->Size()) : 0.0f;
    glUniform2f(_lit.Uniform("uShadowMapTexel"), mapTexel, mapTexel);
    // Linear, as the shader mixes it: the same gamma-2 curve it uses.
    const Color fog = frame.fogColor;
    glUniform3f(_lit.Uniform("uFogColor"), fog.r * fog.r, fog.g * fog.g, fog.b * fog.b);
    glUniform2f(_lit.Uniform("uFogRange"), frame.fogStart, frame.fogEnd);
    glActiveTexture(GL_TEXTURE0 + ShadowTextureUnit);
    if (_shadowMap) {
        _shadowMap->BindTexture();
    }
    // Left active for the texture binds in DrawLit.
    glActiveTexture(GL_TEXTURE0 + MainTextureUnit);
}

void GlRenderBackend::DrawLit(const RenderFrame& frame, const DrawBatch& batch) {
    glUniform4f(_lit.Uniform("uMainColor"), batch.color.r, batch.color.g, batch.color.b,
                batch.color.a);
    glUniform4fv(_lit.Uniform("uTiling"), 1, glm::value_ptr(batch.tiling));
    glUniform1i(_lit.Uniform("uWorldTextureSpace"), batch.worldTextureSpace ? 1 : 0);
    // Worked out for each batch because the shader samples the shadow map on uShadowsOn alone, and
    // without a map nothing is bound to that unit.
    const bool shadowed = frame.shadows && _shadowMap && batch.receiveShadows;
    glUniform1i(_lit.Uniform("uShadowsOn"), shadowed ? 1 : 0);
    _textures.Bind(batch.texture);
    const int indexCount = _meshes.Bind(batch.mesh);
    BindInstances(batch.firstInstance, true);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
    ++_drawCalls;
}

void GlRenderBackend::DrawSky(const RenderFrame& frame) {
    glDepthMask(GL_FALSE);
    _sky.Use();
    const glm::mat4 inverse = glm::inverse(frame.viewProjection);
    glUniformMatrix4fv(_sky.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    SetVector(_sky.Uniform("uTop"), frame.skyTop);
    SetVector(_sky.Uniform("uHorizon"), frame.skyHorizon);
    SetVector(_sky.Uniform("uBottom"), frame.skyBottom);
    // Core GL refuses a draw with no vertex array bound, even when the shader reads no attributes.
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::RestoreState(unsigned int framebuffer, const glm::ivec4& viewport) {
    // What the UI drawn next may assume: the window's framebuffer and viewport, no depth
    // test, culling or blending left on, nothing bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // The shadow unit is cleared first so that unit 0 is left active.
    glActiveTexture(GL_TEXTURE0 + ShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
