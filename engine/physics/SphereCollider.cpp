/*
 * Derives a sphere's collision shape, bounds and triangles from one scaled radius, which Shape
 * alone raises to a minimum, so a zero radius still gives Shape 0.001 while the bounds shrink to a
 * point.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TriangleWriter.h"

namespace engine {

namespace {
constexpr float MinRadius = 0.001f;
}

void SphereCollider::SetRadius(float newRadius) {
    if (radius != newRadius) {
        radius = newRadius;
        ShapeChanged();
    }
}

float SphereCollider::ScaledRadius(const glm::vec3& scale) const {
    // Absolute values let a mirrored scale or a negative radius count by its size: radius 0.5 at
    // scale (1, -3, 2) gives 1.5.
    const glm::vec3 size = glm::abs(scale);
    return std::abs(radius) * std::max({size.x, size.y, size.z});
}

ColliderShape SphereCollider::Shape(const glm::vec3& scale) const {
    return SphereShape{std::max(ScaledRadius(scale), MinRadius)};
}

BoundingBox SphereCollider::FrameBounds(const Frame& frame) const {
    const glm::vec3 reach(ScaledRadius(frame.scale));
    return BoundingBox{frame.position - reach, frame.position + reach};
}

void SphereCollider::AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& vertices,
                                          std::vector<std::uint32_t>& indices) const {
    TriangleWriter(vertices, indices, frame.position, frame.rotation)
        .Rounded(ScaledRadius(frame.scale), 0.0f);
}

}  // namespace engine
