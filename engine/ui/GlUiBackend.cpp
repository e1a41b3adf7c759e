/*
 * Turns a frame's draw list into triangles and draws them with one shader program. The first Draw
 * that has something to show runs Start, which builds the program, the buffers and the white
 * texture and loads the fonts. Each Draw then builds the mesh, refreshes the font textures whose
 * atlas has changed, and draws batch by batch, binding the texture each one names. Sprite textures
 * are made when a batch first needs them and kept by name. Drawing and destruction both need the
 * GL context to be current.
 */
#include "engine/ui/GlUiBackend.h"

#include <cstddef>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

namespace {

// Maps window pixels with y down to clip space: in a window 720 wide, x = 360 becomes 0, and y = 0
// becomes 1, the top edge. aParams is passed on to the fragment shader, where y is the mode and x
// the corner radius, or for letters the distance value of the edge. z is the letters' edge
// softness, the shadow's blur or the frame's width, and w the filled fraction of a radial shape or
// frame.
const char* const VertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec4 aParams;
uniform vec2 uWindow;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vParams = aParams;
    gl_Position = vec4(aPosition.x / uWindow.x * 2.0 - 1.0, 1.0 - aPosition.y / uWindow.y * 2.0,
                       0.0, 1.0);
}
)";

// Modes as in UiShaderMode. Colours and textures are premultiplied.
const char* const FragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    int mode = int(vParams.y + 0.5);
    if (mode == 1) {
        float distance = texture(uTexture, vUv / vec2(textureSize(uTexture, 0))).r;
        float coverage = clamp((distance - vParams.x) / vParams.z + 0.5, 0.0, 1.0);
        fragColor = vColor * coverage;
        return;
    }
    float d = RoundedBox(vLocal, vHalfSize, vParams.x);
    if (mode == 2) {
        float blur = max(vParams.z, 1.0);
        fragColor = vColor * (1.0 - smoothstep(-blur, blur, d));
        return;
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (vParams.w < 1.0) {
        // Clockwise from twelve o'clock; window y runs down.
        float turn = atan(vLocal.x, -vLocal.y) / 6.28318530718;
        if (fract(turn + 1.0) > vParams.w) {
            discard;
        }
    }
    if (mode == 3) {
        float inside = clamp(0.5 - (d + vParams.z), 0.0, 1.0);
        fragColor = vColor * (coverage - inside);
        return;
    }
    fragColor = texture(uTexture, vUv) * vColor * coverage;
}
)";

// Returns 0 and puts the driver's log in `error` on failure; otherwise the caller has to delete
// the shader.
unsigned int Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Leaves the new texture bound to the active unit; the caller owns it.
unsigned int MakeTexture(GLint internalFormat, GLenum format, int width, int height,
                         const void* pixels, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding. With GL's default alignment of 4, a one-channel image whose
    // width is not a multiple of 4 would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return texture;
}

}  // namespace

GlUiBackend::GlUiBackend(std::vector<std::filesystem::path> fontFolders)
    : _fontFolders(std::move(fontFolders)) {}

// Without a Start there are no GL objects to free. After a Start that failed midway, the names
// never filled in are still 0, which the delete calls ignore.
GlUiBackend::~GlUiBackend() {
    if (!_started) {
        return;
    }
    // The white texture is never stored among the sprites, so it is not deleted twice.
    for (const auto& entry : _sprites) {
        glDeleteTextures(1, &entry.second);
    }
    for (FontTexture* slot : {&_regular, &_bold}) {
        if (slot->texture != 0) {
            glDeleteTextures(1, &slot->texture);
        }
    }
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteProgram(_program);
}

std::vector<std::filesystem::path> GlUiBackend::DefaultFontFolders() {
    std::vector<std::filesystem::path> folders;
    if (char* base = SDL_GetBasePath()) {
        folders.push_back(std::filesystem::path(base) / "fonts");
        SDL_free(base);
    }
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return folders;
}

// The size is in real pixels, which on a high-density display can exceed the window's nominal
// size. Without a current GL window it is zero.
glm::vec2 GlUiBackend::WindowSize() const {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

bool GlUiBackend::Start(Log& log) {
    // Set before anything can fail, so that the destructor also frees what a failed start has
    // made.
    _started = true;
    std::string error;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, VertexShader, error);
    // The fragment shader is skipped when the vertex shader fails, which keeps the first error for
    // the log.
    const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, FragmentShader, error) : 0;
    if (fragment == 0) {
        log.Error(fmt::format("UI: the shader does not compile: {}", error));
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // The linked program keeps its code, so the shader objects are no longer needed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        log.Error("UI: the shader does not link");
        return false;
    }
    _windowUniform = glGetUniformLocation(_program, "uWindow");
    glUseProgram(_program);
    // Texture unit 0, the one Draw makes active before binding textures.
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);

    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The vertex array remembers this element buffer binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    // The position in this list is the attribute's location in the vertex shader, so both must
    // keep the same order and sizes.
    const Attribute attributes[] = {
        {2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},
        {4, offsetof(UiVertex, color)},    {2, offsetof(UiVertex, local)},
        {2, offsetof(UiVertex, halfSize)}, {4, offsetof(UiVertex, params)}};
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    // Sampling white multiplies a colour by one, so plain shapes share the shader path of sprites.
    _white = MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, white, false);
    // A missing font is logged but does not stop the start: shapes and sprites still draw.
    LoadFont(_regular, "DejaVuSans.ttf", log);
    LoadFont(_bold, "DejaVuSans-Bold.ttf", log);
    return true;
}

// Takes the first folder whose file loads. A file that exists but fails to load does not end the
// search; its error is reported only if no later folder succeeds.
void GlUiBackend::LoadFont(FontTexture& slot, const char* fileName, Log& log) {
    std::string error;
    for (const std::filesystem::path& folder : _fontFolders) {
        std::error_code ignored;
        if (std::filesystem::exists(folder / fileName, ignored)) {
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
    // The uploaded version starts at the largest 64-bit value, so an atlas still at version 0 is
    // uploaded too.
    if (atlas.Version() == slot.uploadedVersion) {
        return;
    }
    // A texture's storage is made for one height, so a grown atlas needs a new texture; otherwise
    // the pixels are replaced in place.
    if (slot.texture == 0 || atlas.Height() != slot.uploadedHeight) {
        if (slot.texture != 0) {
            glDeleteTextures(1, &slot.texture);
        }
        slot.texture =
            MakeTexture(GL_R8, GL_RED, atlas.Width(), atlas.Height(), atlas.Pixels().data(), false);
        slot.uploadedHeight = atlas.Height();
    } else {
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.Width(), atlas.Height(), GL_RED,
                        GL_UNSIGNED_BYTE, atlas.Pixels().data());
    }
    slot.uploadedVersion = atlas.Version();
}

unsigned int GlUiBackend::SpriteTexture(const std::string& name, const SpriteLibrary& sprites) {
    if (auto found = _sprites.find(name); found != _sprites.end()) {
        return found->second;
    }
    std::shared_ptr<const SpriteImage> image = sprites.Find(name);
    // An unknown sprite or one with too few pixels shows as white. That result is not cached, so
    // the sprite is looked up again next time. The size check keeps the upload from reading past
    // the end of the data.
    if (image == nullptr || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        return _white;
    }
    // Premultiplied, so that filtering never darkens the edges of a shape.
    std::vector<std::uint8_t> premultiplied(image->rgba);
    for (std::size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
        const unsigned alpha = premultiplied[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: 3 at alpha 128 gives (384 + 127) / 255 = 2,
            // where plain division would give 1.
            premultiplied[i + c] =
                static_cast<std::uint8_t>((premultiplied[i + c] * alpha + 127) / 255);
        }
    }
    const unsigned int texture =
        MakeTexture(GL_RGBA8, GL_RGBA, image->width, image->height, premultiplied.data(), true);
    _sprites.emplace(name, texture);
    return texture;
}

// A font that has no texture falls back to white, so a batch always has a valid texture to bind.
unsigned int GlUiBackend::TextureFor(const UiBatch& batch, const SpriteLibrary& sprites) {
    switch (batch.texture) {
        case UiTextureKind::RegularFont:
            return _regular.texture != 0 ? _regular.texture : _white;
        case UiTextureKind::BoldFont:
            return _bold.texture != 0 ? _bold.texture : _white;
        case UiTextureKind::Sprite:
            return SpriteTexture(batch.sprite, sprites);
        case UiTextureKind::White:
            break;
    }
    return _white;
}

void GlUiBackend::Draw(const UiDrawList& list, const SpriteLibrary& sprites, Log& log) {
    if (list.Empty() || _failed) {
        return;
    }
    // A failed start is remembered, so its error is logged once and not every frame.
    if (!_started && !Start(log)) {
        _failed = true;
        return;
    }
    // Must follow Start, which loads the fonts; either pointer is null when its font was not
    // found.
    UiMeshBuilder builder(_regular.font.get(), _bold.font.get());
    builder.Build(list, sprites, _mesh);
    if (_mesh.indices.empty()) {
        return;
    }
    // Uploading after the build puts glyphs added to an atlas during it on the GPU before they are
    // drawn.
    Upload(_regular);
    Upload(_bold);

    // The UI draws over the frame as it is; what it switches, it puts back.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
    const GLboolean srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    const glm::vec2 window = WindowSize();
    glViewport(0, 0, static_cast<GLsizei>(window.x), static_cast<GLsizei>(window.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Colours written in content files show as written.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_BLEND);
    // The shader's colours are already multiplied by alpha, so the source is added whole.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    glUseProgram(_program);
    glUniform2f(_windowUniform, window.x, window.y);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_mesh.vertices.size() * sizeof(UiVertex)),
                 _mesh.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_mesh.indices.size() * sizeof(std::uint32_t)),
                 _mesh.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // With the depth test off, batch order alone decides what lies on top: later batches cover
    // earlier ones.
    for (const UiBatch& batch : _mesh.batches) {
        if (batch.indexCount == 0) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch, sprites));
        // The offset is in bytes: a first index of 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    }
    // Unbound so that later element buffer bindings elsewhere do not change this vertex array.
    glBindVertexArray(0);
    glDepthMask(depthMask);
    auto restore = [](GLenum capability, GLboolean on) {
        on ? glEnable(capability) : glDisable(capability);
    };
    restore(GL_DEPTH_TEST, depthTest);
    restore(GL_CULL_FACE, cullFace);
    restore(GL_FRAMEBUFFER_SRGB, srgb);
    restore(GL_BLEND, blend);
}

}  // namespace engine
