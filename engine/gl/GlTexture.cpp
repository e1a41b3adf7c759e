/*
 * Owns one OpenGL texture name and fills it from 8-bit pixels in memory. Upload makes the name on
 * first use, allocates the image and sets filtering and wrapping; Update then rewrites texels in
 * that same storage, so it has to come after an Upload of at least that size. Upload, Update and
 * SetAnisotropy leave the texture bound to the active unit. A moved-from object holds 0, which the
 * destructor skips.
 */
#include "engine/gl/GlTexture.h"

#include <algorithm>
#include <utility>

#include "engine/gl/Gl.h"
#include "engine/gl/GlDialect.h"

namespace engine {

namespace {
struct PixelLayout {
    GLint internalFormat;
    GLenum format;
};

PixelLayout LayoutOf(GlPixelFormat format) {
    return format == GlPixelFormat::Red8 ? PixelLayout{GL_R8, GL_RED}
                                         : PixelLayout{GL_RGBA8, GL_RGBA};
}
}  // namespace

GlTexture::GlTexture(GlTexture&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    if (this != &other) {
        if (_id != 0) {
            glDeleteTextures(1, &_id);
        }
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

GlTexture::~GlTexture() {
    if (_id != 0) {
        glDeleteTextures(1, &_id);
    }
}

void GlTexture::Upload(GlPixelFormat format, int width, int height, const void* pixels,
                       const GlSampling& sampling) {
    if (_id == 0) {
        glGenTextures(1, &_id);
    }
    const PixelLayout layout = LayoutOf(format);
    glBindTexture(GL_TEXTURE_2D, _id);
    // Rows have no padding. With GL's default alignment of 4, a Red8 row 5 texels wide would be
    // read as 8 bytes and the image would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, width, height, 0, layout.format,
                 GL_UNSIGNED_BYTE, pixels);
    if (sampling.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    const GLint near = sampling.smooth ? GL_LINEAR : GL_NEAREST;
    // Only minification can use mipmaps; GL accepts no mipmap mode for magnification. Without
    // mipmaps this must be a plain filter, or the texture would count as incomplete.
    const GLint far = !sampling.mipmaps ? near
                      : sampling.smooth ? GL_LINEAR_MIPMAP_LINEAR
                                        : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, near);
    const GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (sampling.anisotropy > 1.0f) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, sampling.anisotropy);
    }
}

void GlTexture::Update(GlPixelFormat format, int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, LayoutOf(format).format,
                    GL_UNSIGNED_BYTE, pixels);
}

void GlTexture::SetAnisotropy(float anisotropy) {
    glBindTexture(GL_TEXTURE_2D, _id);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
}

void GlTexture::Bind() const {
    glBindTexture(GL_TEXTURE_2D, _id);
}

float GlTexture::SupportedAnisotropy(float limit) {
    if (!GlDialect::HasExtension("GL_EXT_texture_filter_anisotropic") &&
        !GlDialect::HasExtension("GL_ARB_texture_filter_anisotropic")) {
        return 1.0f;
    }
    // The query is valid only with the extension, hence the early return. With a limit of 8, a
    // context that supports 16 gives 8 and one that supports 4 gives 4.
    GLfloat largest = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
    return std::min(largest, limit);
}

}  // namespace engine
