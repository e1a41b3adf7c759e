#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// World-space triangles that a navigation mesh is baked from. Triangles whose normal
// (counter-clockwise seen from its front) points up steeply enough are walkable.
class NavGeometry {
public:
    // Appends triangles; indices refer to `vertices`.
    void AddTriangles(const std::vector<glm::vec3>& vertices,
                      const std::vector<std::uint32_t>& indices);
    // A solid box, faces outward.
    void AddBox(const glm::vec3& center, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    bool Empty() const { return _indices.empty(); }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace engine
