/*
 * Builds boxes, capsules, spheres and indexed meshes as triangles at the end of the caller's two
 * lists. Each shape method works in local space and sends its points through Vertex, which places
 * them in the world and returns the index that Triangle then stores. Both lists are held by
 * reference, so they must outlive the writer. Existing contents are kept, which lets several
 * shapes share one pair of lists.
 */
#include "engine/physics/TriangleWriter.h"

#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Enough for the navigation baker; round shapes are rare in level geometry.
constexpr int RoundSegments = 16;
constexpr int RingsPerHalf = 4;
}  // namespace

TriangleWriter::TriangleWriter(std::vector<glm::vec3>& vertices,
                               std::vector<std::uint32_t>& indices, const glm::vec3& position,
                               const glm::quat& rotation)
    : _vertices(vertices), _indices(indices), _position(position), _rotation(rotation) {}

std::uint32_t TriangleWriter::Vertex(const glm::vec3& local) {
    // Rotation comes before translation and no scale is applied, so sizes must arrive already
    // scaled. The returned index counts from the start of the whole list, not of this shape.
    _vertices.push_back(_position + _rotation * local);
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void TriangleWriter::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

// Each face gets four vertices of its own, so a box adds 24 vertices and 12 triangles.
void TriangleWriter::Box(const glm::vec3& halfExtents) {
    for (int axis = 0; axis < 3; ++axis) {
        // With (axis, u, v) cyclic, u × v points along +axis.
        glm::vec3 u(0.0f);
        glm::vec3 v(0.0f);
        u[(axis + 1) % 3] = halfExtents[(axis + 1) % 3];
        v[(axis + 2) % 3] = halfExtents[(axis + 2) % 3];
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = side * halfExtents[axis];
            std::uint32_t a = Vertex(normal - u - v);
            std::uint32_t b = Vertex(normal + u - v);
            std::uint32_t c = Vertex(normal + u + v);
            std::uint32_t d = Vertex(normal - u + v);
            // On the negative side the same corner order would face inwards; swapping b and d
            // reverses both triangles of the face.
            if (side < 0.0f) {
                std::swap(b, d);
            }
            Triangle(a, b, c);
            Triangle(a, c, d);
        }
    }
}

void TriangleWriter::Rounded(float radius, float halfCylinder) {
    // Rings from the bottom pole to the top one: (height, ring radius).
    std::vector<std::pair<float, float>> rings;
    const float quarter = glm::half_pi<float>();
    // The lower half stops at latitudes -67.5, -45, -22.5 and 0 degrees; the pole itself is left
    // out because it is a single vertex, not a ring.
    for (int j = 1; j <= RingsPerHalf; ++j) {
        const float latitude = -quarter + quarter * static_cast<float>(j) / RingsPerHalf;
        rings.emplace_back(radius * std::sin(latitude) - halfCylinder, radius * std::cos(latitude));
    }
    // A capsule needs a second equator ring at the top of its cylinder. For a sphere it would
    // coincide with the ring just added, so j starts at 1: 7 rings instead of 8.
    for (int j = halfCylinder > 0.0f ? 0 : 1; j < RingsPerHalf; ++j) {
        const float latitude = quarter * static_cast<float>(j) / RingsPerHalf;
        rings.emplace_back(radius * std::sin(latitude) + halfCylinder, radius * std::cos(latitude));
    }

    std::vector<std::uint32_t> previous;
    const std::uint32_t bottom = Vertex({0.0f, -halfCylinder - radius, 0.0f});
    for (const auto& [height, ringRadius] : rings) {
        std::vector<std::uint32_t> ring;
        for (int k = 0; k < RoundSegments; ++k) {
            const float angle = glm::two_pi<float>() * static_cast<float>(k) / RoundSegments;
            ring.push_back(
                Vertex({ringRadius * std::cos(angle), height, ringRadius * std::sin(angle)}));
        }
        for (int k = 0; k < RoundSegments; ++k) {
            const int next = (k + 1) % RoundSegments;
            // Only the first ring has no predecessor; it closes to the bottom pole as a fan, and
            // later rings join the one below with two triangles per segment.
            if (previous.empty()) {
                Triangle(bottom, ring[k], ring[next]);
            } else {
                Triangle(previous[k], ring[next], previous[next]);
                Triangle(previous[k], ring[k], ring[next]);
            }
        }
        previous = std::move(ring);
    }
    const std::uint32_t top = Vertex({0.0f, halfCylinder + radius, 0.0f});
    for (int k = 0; k < RoundSegments; ++k) {
        Triangle(top, previous[(k + 1) % RoundSegments], previous[k]);
    }
}

void TriangleWriter::Mesh(const std::vector<glm::vec3>& localVertices,
                          const std::vector<std::uint32_t>& triangleIndices, bool mirrored) {
    // Taken before any vertex is added: the mesh's indices count from its own first vertex and
    // must be shifted past what the list already holds.
    const std::uint32_t first = static_cast<std::uint32_t>(_vertices.size());
    for (const glm::vec3& vertex : localVertices) {
        Vertex(vertex);
    }
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping around. An incomplete last triple is dropped.
    for (std::size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
        const std::uint32_t a = first + triangleIndices[i];
        const std::uint32_t b = first + triangleIndices[i + 1];
        const std::uint32_t c = first + triangleIndices[i + 2];
        mirrored ? Triangle(a, c, b) : Triangle(a, b, c);
    }
}

}  // namespace engine
