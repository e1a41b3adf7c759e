#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Appends shapes as world-space triangles placed at one pose; cross(b - a, c - a) of
// every triangle points out of the shape.
class TriangleWriter {
public:
    TriangleWriter(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices,
                   const glm::vec3& position, const glm::quat& rotation);

    void Box(const glm::vec3& halfExtents);
    // A capsule standing on the local Y axis; a sphere when halfCylinder is 0.
    void Rounded(float radius, float halfCylinder);
    // Local vertices, already scaled; `mirrored` flips the winding (a negative scale).
    void Mesh(const std::vector<glm::vec3>& localVertices,
              const std::vector<std::uint32_t>& triangleIndices, bool mirrored);

private:
    std::uint32_t Vertex(const glm::vec3& local);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::vector<glm::vec3>& _vertices;
    std::vector<std::uint32_t>& _indices;
    glm::vec3 _position;
    glm::quat _rotation;
};

}  // namespace engine
