/*
 * Derives half extents from the box's size and the frame's scale, and builds the physics shape,
 * the bounds and the triangles from them, so all three agree.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/TriangleWriter.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& newSize) {
    if (size != newSize) {
        size = newSize;
        ShapeChanged();
    }
}

glm::vec3 BoxCollider::HalfExtents(const glm::vec3& scale) const {
    // The absolute value keeps the extents non-negative under a mirroring scale: size 2 at scale
    // -3 gives 3.
    return glm::abs(size * scale) * 0.5f;
}

ColliderShape BoxCollider::Shape(const glm::vec3& scale) const {
    return BoxShape{HalfExtents(scale)};
}

BoundingBox BoxCollider::FrameBounds(const Frame& frame) const {
    const glm::vec3 half = HalfExtents(frame.scale);
    BoundingBox bounds = BoundingBox::At(frame.position);
    // The low three bits of the counter pick the signs of x, y and z: corner 5 is (+x, -y, +z).
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                              (corner & 4) ? half.z : -half.z);
        bounds.Encapsulate(frame.position + frame.rotation * local);
    }
    return bounds;
}

void BoxCollider::AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& vertices,
                                       std::vector<std::uint32_t>& indices) const {
    TriangleWriter(vertices, indices, frame.position, frame.rotation).Box(HalfExtents(frame.scale));
}

}  // namespace engine
