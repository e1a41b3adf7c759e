/*
 * Keeps a GPU copy of textures that have been bound, keyed by the texture's address. Bind uploads
 * on first use or when the version has changed, and otherwise only binds. Entries hold weak
 * pointers, so the cache does not keep a texture alive; Sweep drops the copies of those that are
 * gone.
 */
#include "engine/gl/GlTextureCache.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

GlTextureCache::GlTextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    _white.Upload(GlPixelFormat::Rgba8, 1, 1, white, GlSampling{false, false, true});
    // Ground textures seen at a low angle stay sharp with anisotropic filtering.
    _supportedAnisotropy = GlTexture::SupportedAnisotropy(8.0f);
    _anisotropy = _supportedAnisotropy;
}

void GlTextureCache::LimitAnisotropy(float limit) {
    // Without the extension the supported value is 1, so this comes to 1 as well and the early
    // return keeps SetAnisotropy from being reached.
    const float anisotropy = std::clamp(limit, 1.0f, _supportedAnisotropy);
    if (anisotropy == _anisotropy) {
        return;
    }
    _anisotropy = anisotropy;
    for (auto& [key, entry] : _entries) {
        if (entry.gpu.Id() != 0 && entry.filtered) {
            entry.gpu.SetAnisotropy(_anisotropy);
        }
    }
}

void GlTextureCache::Bind(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        _white.Bind();
        return;
    }
    Entry& entry = _entries[texture.get()];
    // A new texture can get the address of a destroyed one, and even the same version number, so
    // the owner is compared too.
    const bool stale = entry.texture.expired() || entry.texture.lock() != texture;
    if (entry.gpu.Id() == 0 || stale || entry.version != texture->Version()) {
        entry.texture = texture;
        Upload(*texture, entry);
    }
    entry.gpu.Bind();
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) {
    const bool point = texture.Filter() == TextureFilter::Point;
    GlSampling sampling;
    sampling.smooth = !point;
    sampling.mipmaps = !point;
    sampling.repeat = texture.Wrap() == TextureWrap::Repeat;
    sampling.anisotropy = point ? 1.0f : _anisotropy;
    entry.gpu.Upload(GlPixelFormat::Rgba8, texture.Width(), texture.Height(),
                     texture.Pixels().data(), sampling);
    entry.version = texture.Version();
    entry.filtered = !point;
}

void GlTextureCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture.expired()) {
            // Erasing the entry destroys its GlTexture, which deletes the GL name, so the context
            // must be current.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
