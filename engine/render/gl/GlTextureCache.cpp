/*
 * Keeps a GL texture for each image that has been bound, keyed by the image's address, with a
 * white texel standing in where there is none. Bind uploads pixels and sampling settings together
 * whenever the image's version differs from the one last sent. Sweep frees the textures of images
 * that no longer exist, as entries do not keep them alive. The GL context must be current from
 * construction to destruction.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace engine {

GlTextureCache::GlTextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with only level 0 present, the texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Ground textures seen at a low angle stay sharp with anisotropic filtering.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat largest = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
        _anisotropy = std::min(largest, 8.0f);
    }
}

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : _entries) {
        glDeleteTextures(1, &entry.id);
    }
    glDeleteTextures(1, &_white);
}

void GlTextureCache::Bind(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, _white);
        return;
    }
    Entry& entry = _entries[texture.get()];
    // The version alone cannot tell two images apart: each starts at version 0, so a new one at a
    // freed address could match the old entry and show its pixels.
    const bool stale = entry.texture.expired() || entry.texture.lock() != texture;
    if (entry.id == 0 || stale || entry.version != texture->Version()) {
        entry.texture = texture;
        Upload(*texture, entry);
    }
    glBindTexture(GL_TEXTURE_2D, entry.id);
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) {
    if (entry.id == 0) {
        glGenTextures(1, &entry.id);
    }
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Rows follow each other without padding, so GL must not assume any, whatever alignment was
    // set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.Pixels().data());
    const bool point = texture.Filter() == TextureFilter::Point;
    if (!point) {
        // The mipmaps are made from the level just uploaded, so this has to follow glTexImage2D.
        // Point filtering reads level 0 only and needs none.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (_anisotropy > 1.0f && !point) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, _anisotropy);
    }
    entry.version = texture.Version();
}

void GlTextureCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
