/*
 * Keeps one vertex array per mesh, keyed by the mesh's address. Bind uploads when the copy is
 * missing or out of date, then leaves the vertex array bound for drawing; Sweep drops entries
 * whose mesh has gone. Entries hold weak references, so the cache does not keep meshes alive.
 */
#include "engine/gl/GlMeshCache.h"

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Interleaved: position, normal, uv, colour.
constexpr int FloatsPerVertex = 12;
}  // namespace

int GlMeshCache::Bind(const std::shared_ptr<Mesh>& mesh) {
    // A first lookup creates an empty entry, whose missing vertex array forces the upload below.
    Entry& entry = _entries[mesh.get()];
    // An address reused by a new mesh must not inherit the old mesh's buffers.
    const bool stale = entry.mesh.expired() || entry.mesh.lock() != mesh;
    if (!entry.gpu || stale || entry.version != mesh->Version()) {
        entry.mesh = mesh;
        Upload(*mesh, entry);
    }
    entry.gpu->Bind();
    return entry.indexCount;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    // A re-upload reuses the existing vertex array.
    if (!entry.gpu) {
        entry.gpu.emplace();
    }
    const std::size_t count = mesh.VertexCount();
    std::vector<float> data(count * FloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* out = &data[i * FloatsPerVertex];
        const glm::vec3& position = mesh.Vertices()[i];
        // Missing normals point up; an array that is present must have one element per vertex, as
        // it is indexed without a check.
        const glm::vec3 normal = mesh.Normals().empty() ? glm::vec3(0, 1, 0) : mesh.Normals()[i];
        const glm::vec2 uv = mesh.Uvs().empty() ? glm::vec2(0.0f) : mesh.Uvs()[i];
        const Color color = mesh.Colors().empty() ? Color{} : mesh.Colors()[i];
        const float values[FloatsPerVertex] = {position.x, position.y, position.z, normal.x,
                                               normal.y,   normal.z,   uv.x,       uv.y,
                                               color.r,    color.g,    color.b,    color.a};
        std::copy(values, values + FloatsPerVertex, out);
    }
    const GlVertexArray& gpu = *entry.gpu;
    // Attribute layout and the index buffer are recorded in the bound vertex array, so it is bound
    // before the uploads.
    gpu.Bind();
    gpu.UploadVertices(data.data(), data.size() * sizeof(float), GlVertexArray::Usage::Static);
    gpu.UploadIndices(mesh.Triangles().data(), mesh.Triangles().size() * sizeof(std::uint32_t),
                      GlVertexArray::Usage::Static);
    const std::size_t stride = FloatsPerVertex * sizeof(float);
    // Offsets count floats: uv starts at 6, which is byte 24 of a 48-byte vertex.
    const struct {
        unsigned int location;
        int size;
        int offset;
    } attributes[] = {{PositionAttribute, 3, 0},
                      {NormalAttribute, 3, 3},
                      {UvAttribute, 2, 6},
                      {ColorAttribute, 4, 8}};
    for (const auto& attribute : attributes) {
        gpu.SetFloatAttribute(attribute.location, attribute.size, stride,
                              attribute.offset * sizeof(float));
    }
    entry.indexCount = static_cast<int>(mesh.IndexCount());
    // Remembering the version keeps the next Bind from uploading an unchanged mesh again.
    entry.version = mesh.Version();
}

void GlMeshCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh.expired()) {
            // Erasing invalidates the iterator, so the loop goes on from the one returned.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
