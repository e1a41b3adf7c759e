#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/gl/GlVertexArray.h"

namespace engine {

class Mesh;

// The GPU copies of meshes: uploaded on first draw, again after the mesh changes, and
// freed once the mesh itself is gone. Needs a current GL context throughout.
class GlMeshCache {
public:
    // Vertex attribute locations the shaders share.
    static constexpr unsigned int PositionAttribute = 0;
    static constexpr unsigned int NormalAttribute = 1;
    static constexpr unsigned int UvAttribute = 2;
    static constexpr unsigned int ColorAttribute = 3;

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Binds the mesh's vertex array and returns its index count.
    int Bind(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        std::optional<GlVertexArray> gpu;
        int indexCount = 0;
    };
    void Upload(const Mesh& mesh, Entry& entry);

    std::unordered_map<const Mesh*, Entry> _entries;
};

}  // namespace engine
