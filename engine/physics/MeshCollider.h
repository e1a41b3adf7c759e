#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh in the object's local space: level geometry such as ramps and
// floors. It never moves with a body: under a Rigidbody it is left out (logged).
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    // Three vertex indices per triangle.
    std::vector<std::uint32_t> triangles;

    void SetTriangles(std::vector<glm::vec3> newVertices, std::vector<std::uint32_t> indices);
    // What is wrong with the triangle list, if anything: such a collider has no surface.
    std::optional<std::string> Problem() const;

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
    BoundingBox FrameBounds(const Frame& frame) const override;
    void AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& out,
                              std::vector<std::uint32_t>& indices) const override;
    bool CanBePartOfBody() const override { return false; }
};

}  // namespace engine
