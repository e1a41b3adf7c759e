/*
 * Keeps a vertex array and two buffers on the GPU for each mesh that has been bound, keyed by the
 * mesh's address. Bind uploads a mesh that is new or whose version has changed, and otherwise
 * reuses what is there. Entries do not keep their meshes alive, so Sweep has to be called from
 * time to time to free the buffers of those that have gone. All of this needs the GL context to be
 * current, the destructor included.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <vector>

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Interleaved: position, normal, uv, colour.
constexpr int FloatsPerVertex = 12;
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : _entries) {
        Free(entry);
    }
}

// Leaves the mesh's vertex array bound and returns the index count for the draw call. The mesh
// must not be null.
int GlMeshCache::Bind(const std::shared_ptr<Mesh>& mesh) {
    Entry& entry = _entries[mesh.get()];
    // An address reused by a new mesh must not inherit the old mesh's buffers.
    const bool stale = entry.mesh.expired() || entry.mesh.lock() != mesh;
    if (entry.vertexArray == 0 || stale || entry.version != mesh->Version()) {
        entry.mesh = mesh;
        Upload(*mesh, entry);
    }
    glBindVertexArray(entry.vertexArray);
    return entry.indexCount;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    // The GL objects are made once; later uploads refill them, also when the entry passes to a new
    // mesh at the same address.
    if (entry.vertexArray == 0) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    const std::size_t count = mesh.VertexCount();
    std::vector<float> data(count * FloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* out = &data[i * FloatsPerVertex];
        const glm::vec3& position = mesh.Vertices()[i];
        // Normals, uvs and colours may be left out, but a list that is present needs an element
        // for every vertex, as it is read with the same index.
        const glm::vec3 normal = mesh.Normals().empty() ? glm::vec3(0, 1, 0) : mesh.Normals()[i];
        const glm::vec2 uv = mesh.Uvs().empty() ? glm::vec2(0.0f) : mesh.Uvs()[i];
        const Color color = mesh.Colors().empty() ? Color{} : mesh.Colors()[i];
        const float values[FloatsPerVertex] = {position.x, position.y, position.z, normal.x,
                                               normal.y,   normal.z,   uv.x,       uv.y,
                                               color.r,    color.g,    color.b,    color.a};
        std::copy(values, values + FloatsPerVertex, out);
    }
    // The vertex array is bound first because it records the index buffer and the attribute
    // pointers set below; Bind then has only the array to bind.
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                 mesh.Triangles().data(), GL_STATIC_DRAW);
    // 12 floats of 4 bytes make a stride of 48; normal, uv and colour start at bytes 12, 24 and
    // 32.
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    const struct {
        unsigned int location;
        int size;
        int offset;
    } attributes[] = {{PositionAttribute, 3, 0},
                      {NormalAttribute, 3, 3},
                      {UvAttribute, 2, 6},
                      {ColorAttribute, 4, 8}};
    for (const auto& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(
                                  static_cast<std::uintptr_t>(attribute.offset * sizeof(float))));
    }
    entry.indexCount = static_cast<int>(mesh.IndexCount());
    entry.version = mesh.Version();
}

void GlMeshCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Free(Entry& entry) {
    if (entry.vertexArray != 0) {
        glDeleteVertexArrays(1, &entry.vertexArray);
        glDeleteBuffers(1, &entry.vertexBuffer);
        glDeleteBuffers(1, &entry.indexBuffer);
    }
    // Clears the names, so freeing the same entry again does nothing.
    entry = Entry{};
}

}  // namespace engine
