#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// What a collider's surface is at one scale, centred on the collider's frame: the
// physics world builds its own shape from this. Lengths are scaled already.
struct BoxShape {
    glm::vec3 halfExtents{0.5f};
};

struct SphereShape {
    float radius = 0.5f;
};

// Upright along y: two half spheres joined by a cylinder of twice `halfCylinder`.
struct CapsuleShape {
    float radius = 0.5f;
    float halfCylinder = 0.5f;
};

// Three vertex indices per triangle, every index in range.
struct MeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
};

// No surface at all is std::monostate.
using ColliderShape = std::variant<std::monostate, BoxShape, SphereShape, CapsuleShape, MeshShape>;

inline bool HasSurface(const ColliderShape& shape) {
    return !std::holds_alternative<std::monostate>(shape);
}

}  // namespace engine
