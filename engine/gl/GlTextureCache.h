#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gl/GlTexture.h"

namespace engine {

class Texture;

// The GPU copies of textures, like GlMeshCache for meshes, plus a 1×1 white texture that
// stands for "no texture" so every draw can sample one. Needs a current GL context.
class GlTextureCache {
public:
    GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Binds the texture (or white for none) to the active texture unit.
    void Bind(const std::shared_ptr<Texture>& texture);
    // Anisotropic filtering up to `limit` (1 for none), as far as the context supports it;
    // applies to the textures already uploaded too.
    void LimitAnisotropy(float limit);
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint64_t version = 0;
        // Smooth, so anisotropic filtering applies to it.
        bool filtered = false;
        GlTexture gpu;
    };
    void Upload(const Texture& texture, Entry& entry);

    std::unordered_map<const Texture*, Entry> _entries;
    GlTexture _white;
    float _supportedAnisotropy = 1.0f;
    float _anisotropy = 1.0f;
};

}  // namespace engine
