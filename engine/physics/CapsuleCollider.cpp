/*
 * Reduces radius, height and scale to two lengths in Scaled, from which the physics shape, the
 * bounds and the triangles are all built.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TriangleWriter.h"

namespace engine {

namespace {
// Keeps the scaled radius above zero when the radius or the X and Z scales are zero.
constexpr float MinRadius = 0.001f;
}

void CapsuleCollider::SetRadius(float newRadius) {
    if (radius != newRadius) {
        radius = newRadius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float newHeight) {
    if (height != newHeight) {
        height = newHeight;
        ShapeChanged();
    }
}

CapsuleCollider::Dimensions CapsuleCollider::Scaled(const glm::vec3& scale) const {
    const glm::vec3 size = glm::abs(scale);
    const float scaledRadius = std::max(std::abs(radius) * std::max(size.x, size.z), MinRadius);
    const float scaledHeight = std::abs(height) * size.y;
    // The height includes both caps, so the radius comes off its half: radius 0.5 and height 2 at
    // scale 1 leave 0.5. A height of 0.6 would give -0.2, which becomes 0 and leaves a sphere.
    return {scaledRadius, std::max(0.5f * scaledHeight - scaledRadius, 0.0f)};
}

ColliderShape CapsuleCollider::Shape(const glm::vec3& scale) const {
    const Dimensions dimensions = Scaled(scale);
    return CapsuleShape{dimensions.radius, dimensions.halfCylinder};
}

BoundingBox CapsuleCollider::FrameBounds(const Frame& frame) const {
    const Dimensions dimensions = Scaled(frame.scale);
    const glm::vec3 axis = frame.rotation * glm::vec3(0.0f, dimensions.halfCylinder, 0.0f);
    const glm::vec3 reach(dimensions.radius);
    // The box of the sphere at one end of the axis, grown by two opposite corners of the other
    // end's box. Two are enough because Encapsulate works per axis, whichever way the rotated axis
    // points.
    BoundingBox bounds{frame.position + axis - reach, frame.position + axis + reach};
    bounds.Encapsulate(frame.position - axis - reach);
    bounds.Encapsulate(frame.position - axis + reach);
    return bounds;
}

void CapsuleCollider::AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& vertices,
                                           std::vector<std::uint32_t>& indices) const {
    const Dimensions dimensions = Scaled(frame.scale);
    TriangleWriter(vertices, indices, frame.position, frame.rotation)
        .Rounded(dimensions.radius, dimensions.halfCylinder);
}

}  // namespace engine
