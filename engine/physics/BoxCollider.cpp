#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/TriangleWriter.h"
#include "engine/physics/bullet/BulletConversions.h"

namespace engine {

namespace {
// Bullet keeps a margin inside the box; a flat box still needs room for it.
constexpr float MinHalfExtent = 0.001f;
constexpr float DefaultMargin = 0.04f;
}  // namespace

void BoxCollider::SetSize(const glm::vec3& newSize) {
    if (size != newSize) {
        size = newSize;
        ShapeChanged();
    }
}

glm::vec3 BoxCollider::HalfExtents(const glm::vec3& scale) const {
    return glm::abs(size * scale) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(HalfExtents(scale), glm::vec3(MinHalfExtent));
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    box->setMargin(std::min(DefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

BoundingBox BoxCollider::FrameBounds(const Frame& frame) const {
    const glm::vec3 half = HalfExtents(frame.scale);
    BoundingBox bounds = BoundingBox::At(frame.position);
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
