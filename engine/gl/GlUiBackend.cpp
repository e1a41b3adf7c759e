/*
 * Turns a UI draw list into one mesh per frame and draws it batch by batch with a single shader.
 * The first Draw with something in the list runs Start, which builds the shader, vertex layout,
 * white texture and fonts. After that, a frame builds the mesh, brings the font atlases up to date
 * on the GPU, saves the GL switches it changes, draws and sets them back. Sprite textures are made
 * when a batch first needs them and kept by name. A missing font or sprite falls back to the white
 * texture instead of stopping the frame.
 */
#include "engine/gl/GlUiBackend.h"

#include <cstddef>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/gl/Gl.h"
#include "engine/gl/GlDialect.h"
#include "engine/gl/GlShaderSources.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

namespace {
// Fonts are drawn near their atlas size; sprites also shrink a long way, through mipmaps.
const GlSampling AtlasSampling{true, false, false};
const GlSampling SpriteSampling{true, true, false};
}  // namespace

GlUiBackend::GlUiBackend(std::vector<std::filesystem::path> fontFolders, DrawableSize drawableSize)
    : _fontFolders(std::move(fontFolders)), _drawableSize(std::move(drawableSize)) {}

// GL objects go with their members, while the window's context is still current.
GlUiBackend::~GlUiBackend() = default;

// Asks the callback each time, so a resized window is picked up on the next frame. The callback
// must be set: calling an empty std::function throws.
glm::vec2 GlUiBackend::WindowSize() const {
    return _drawableSize();
}

bool GlUiBackend::Start(Log& log) {
    // Set before anything can fail, so the setup is tried once. If the shader does not build, Draw
    // sets _failed and later frames return early, which also keeps the error from being logged
    // every frame.
    _started = true;
    std::string error;
    _program = GlProgram::Make("UI", shaders::UiVertex, shaders::UiFragment, error);
    if (!_program) {
        log.Error(fmt::format("UI: the shader does not build: {}", error));
        return false;
    }
    _program->Use();
    // Sampler 0 matches the GL_TEXTURE0 unit that Draw makes active before binding the batch
    // textures.
    glUniform1i(_program->Uniform("uTexture"), 0);

    _vertices.emplace();
    _vertices->Bind();
    struct Attribute {
        int size;
        std::size_t offset;
    };
    // The position in this table is the attribute location, so the order must match the locations
    // in the vertex shader. An entry put in the middle moves all those after it.
    const Attribute attributes[] = {
        {2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},
        {4, offsetof(UiVertex, color)},    {2, offsetof(UiVertex, local)},
        {2, offsetof(UiVertex, halfSize)}, {4, offsetof(UiVertex, params)}};
    for (unsigned int i = 0; i < std::size(attributes); ++i) {
        _vertices->SetFloatAttribute(i, attributes[i].size, sizeof(UiVertex), attributes[i].offset);
    }
    // Unbound so that later buffer or attribute calls elsewhere do not change this array.
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    _white.Upload(GlPixelFormat::Rgba8, 1, 1, white, AtlasSampling);
    LoadFont(_regular, "DejaVuSans.ttf", log);
    LoadFont(_bold, "DejaVuSans-Bold.ttf", log);
    return true;
}

void GlUiBackend::LoadFont(FontTexture& slot, const char* fileName, Log& log) {
    std::string error;
    for (const std::filesystem::path& folder : _fontFolders) {
        std::error_code ignored;
        if (std::filesystem::exists(folder / fileName, ignored)) {
            // A file that exists but does not load does not end the search: the next folder is
            // tried. The error text is reported only if no folder gives a font, and Start succeeds
            // even then.
            slot.font = Font::Load(folder / fileName, error);
            if (slot.font) {
                return;
            }
        }
    }
    log.Error(fmt::format("UI: font {} not found{}; texts in it are not drawn", fileName,
                          error.empty() ? "" : " (" + error + ")"));
}

void GlUiBackend::Upload(FontTexture& slot) {
    if (!slot.font) {
        return;
    }
    const GlyphAtlas& atlas = slot.font->Atlas();
    if (atlas.Version() == slot.uploadedVersion) {
        return;
    }
    // A changed height needs new storage; otherwise the texels are rewritten in place. The width
    // is not compared, so this relies on it staying the same for one atlas.
    if (slot.texture.Id() == 0 || atlas.Height() != slot.uploadedHeight) {
        slot.texture.Upload(GlPixelFormat::Red8, atlas.Width(), atlas.Height(),
                            atlas.Pixels().data(), AtlasSampling);
        slot.uploadedHeight = atlas.Height();
    } else {
        slot.texture.Update(GlPixelFormat::Red8, atlas.Width(), atlas.Height(),
                            atlas.Pixels().data());
    }
    slot.uploadedVersion = atlas.Version();
}

const GlTexture& GlUiBackend::SpriteTexture(const std::string& name, const SpriteLibrary& sprites) {
    if (auto found = _sprites.find(name); found != _sprites.end()) {
        return found->second;
    }
    // A missing or unusable image is not remembered, so the name is looked up again on the next
    // draw and a sprite that turns up later is shown. The size check keeps the upload from reading
    // past the pixels: 64×64 needs 16384 bytes.
    std::shared_ptr<const SpriteImage> image = sprites.Find(name);
    if (image == nullptr || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        return _white;
    }
    // Premultiplied, so that filtering never darkens the edges of a shape.
    std::vector<std::uint8_t> premultiplied(image->rgba);
    for (std::size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
        const unsigned alpha = premultiplied[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value instead of down: colour 100 with alpha 129
            // gives 13027 / 255 = 51, where plain division would give 50.
            premultiplied[i + c] =
                static_cast<std::uint8_t>((premultiplied[i + c] * alpha + 127) / 255);
        }
    }
    // References into a std::map stay valid when other sprites are added, so the returned texture
    // can be used after later insertions.
    GlTexture& texture = _sprites[name];
    texture.Upload(GlPixelFormat::Rgba8, image->width, image->height, premultiplied.data(),
                   SpriteSampling);
    return texture;
}

const GlTexture& GlUiBackend::TextureFor(const UiBatch& batch, const SpriteLibrary& sprites) {
    switch (batch.texture) {
        case UiTextureKind::RegularFont:
            return _regular.texture.Id() != 0 ? _regular.texture : _white;
        case UiTextureKind::BoldFont:
            return _bold.texture.Id() != 0 ? _bold.texture : _white;
        case UiTextureKind::Sprite:
            return SpriteTexture(batch.sprite, sprites);
        case UiTextureKind::White:
            break;
    }
    return _white;
}

void GlUiBackend::Draw(const UiDrawList& list, const SpriteLibrary& sprites, Log& log) {
    _drawCalls = 0;
    if (list.Empty() || _failed) {
        return;
    }
    if (!_started && !Start(log)) {
        _failed = true;
        return;
    }
    UiMeshBuilder builder(_regular.font.get(), _bold.font.get());
    builder.Build(list, sprites, _mesh);
    if (_mesh.indices.empty()) {
        return;
    }
    // Uploaded after the build, so that whatever it changes in the atlases is on the GPU before
    // the letters are drawn.
    Upload(_regular);
    Upload(_bold);

    // The UI draws over the frame as it is; what it switches, it puts back.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
    const bool srgb = GlDialect::SrgbWritesOn();
    const GLboolean blend = glIsEnabled(GL_BLEND);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    const glm::vec2 window = WindowSize();
    glViewport(0, 0, static_cast<GLsizei>(window.x), static_cast<GLsizei>(window.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Colours written in content files show as written.
    GlDialect::SetSrgbWrites(false);
    glEnable(GL_BLEND);
    // The source factor is one because the colours already carry their alpha; GL_SRC_ALPHA would
    // multiply it in twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    _program->Use();
    glUniform2f(_program->Uniform("uWindow"), window.x, window.y);
    _vertices->Bind();
    _vertices->UploadVertices(_mesh.vertices.data(), _mesh.vertices.size() * sizeof(UiVertex),
                              GlVertexArray::Usage::Stream);
    _vertices->UploadIndices(_mesh.indices.data(), _mesh.indices.size() * sizeof(std::uint32_t),
                             GlVertexArray::Usage::Stream);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : _mesh.batches) {
        if (batch.indexCount == 0) {
            continue;
        }
        ++_drawCalls;
        // A sprite's first use uploads it here, in the middle of the loop. That only touches the
        // texture binding, which Bind sets right after, so the program and vertex array stay in
        // place.
        TextureFor(batch, sprites).Bind();
        // With an index buffer bound, the last argument is a byte offset into it, not a pointer:
        // first index 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDepthMask(depthMask);
    auto restore = [](GLenum capability, GLboolean on) {
        on ? glEnable(capability) : glDisable(capability);
    };
    restore(GL_DEPTH_TEST, depthTest);
    restore(GL_CULL_FACE, cullFace);
    GlDialect::SetSrgbWrites(srgb);
    restore(GL_BLEND, blend);
}

}  // namespace engine
