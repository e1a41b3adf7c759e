/*
 * Builds one shared triangle list out of separate pieces. Both methods append vertices first and
 * shift their indices by the number already stored, so earlier triangles stay valid.
 */
#include "engine/nav/NavGeometry.h"

#include <array>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {

void NavGeometry::AddTriangles(const std::vector<glm::vec3>& vertices,
                               const std::vector<std::uint32_t>& indices) {
    // Taken before the insert: with 8 vertices stored, an incoming index 2 becomes 10.
    const auto offset = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    // Drops an incomplete last triangle, so 7 indices add 6 and the list stays a multiple of
    // three.
    const std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        _indices.push_back(offset + indices[i]);
    }
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::vec3& halfExtents,
                         const glm::quat& rotation) {
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number pick the +x, +y and +z sides: corner 5 is (+x, -y,
        // +z).
        const glm::vec3 local((corner & 1) ? halfExtents.x : -halfExtents.x,
                              (corner & 2) ? halfExtents.y : -halfExtents.y,
                              (corner & 4) ? halfExtents.z : -halfExtents.z);
        _vertices.push_back(center + rotation * local);
    }
    // Two triangles per face; each is turned to face away from the centre below, so the
    // corner order here does not have to be wound by hand.
    static constexpr std::array<std::array<std::uint32_t, 3>, 12> Faces{{
        {0, 1, 3},
        {0, 3, 2},  // -z
        {4, 5, 7},
        {4, 7, 6},  // +z
        {0, 2, 6},
        {0, 6, 4},  // -x
        {1, 3, 7},
        {1, 7, 5},  // +x
        {0, 1, 5},
        {0, 5, 4},  // -y
        {2, 3, 7},
        {2, 7, 6},  // +y
    }};
    for (const auto& face : Faces) {
        std::uint32_t a = first + face[0];
        std::uint32_t b = first + face[1];
        std::uint32_t c = first + face[2];
        const glm::vec3 normal =
            glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        const glm::vec3 outward = (_vertices[a] + _vertices[b] + _vertices[c]) / 3.0f - center;
        // Face {0, 1, 3} of an unrotated box has its normal along +z but lies on the -z side, so
        // it becomes {0, 3, 1}. Without this, a top face could point down and not count as
        // walkable.
        if (glm::dot(normal, outward) < 0.0f) {
            std::swap(b, c);
        }
        _indices.insert(_indices.end(), {a, b, c});
    }
}

}  // namespace engine
