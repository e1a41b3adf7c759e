/*
 * Builds the Bullet shape that matches whichever alternative a ColliderShape holds. Make visits
 * the variant with Maker, whose overloads each handle one alternative, and the caller owns the
 * result. Sizes are adapted to Bullet's conventions on the way, and a mesh shape carries its
 * triangle data with it.
 */
#include "engine/physics/bullet/BulletShapeFactory.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/BulletConversions.h"

namespace engine {

namespace {
// Bullet keeps a margin inside the box; a flat box still needs room for it.
constexpr float MinHalfExtent = 0.001f;
constexpr float DefaultMargin = 0.04f;

// Bullet's mesh shape only points at its triangles: this one keeps them alive with it.
struct MeshStorage {
    std::unique_ptr<btTriangleMesh> mesh;
};

// The order of the bases matters: MeshStorage is constructed first, so mesh.get() is valid when
// Bullet's base builds its tree from it, and destroyed last, after the shape that points at it.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : MeshStorage{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

struct Maker {
    std::unique_ptr<btCollisionShape> operator()(std::monostate) const { return nullptr; }

    std::unique_ptr<btCollisionShape> operator()(const BoxShape& shape) const {
        const glm::vec3 half = glm::max(shape.halfExtents, glm::vec3(MinHalfExtent));
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        // The margin stays at or below half the thinnest half extent, so the box inside it never
        // vanishes: half extents (1, 0.02, 1) give 0.01 instead of 0.04.
        box->setMargin(std::min(DefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
    }

    std::unique_ptr<btCollisionShape> operator()(const SphereShape& shape) const {
        return std::make_unique<btSphereShape>(shape.radius);
    }

    std::unique_ptr<btCollisionShape> operator()(const CapsuleShape& shape) const {
        // Bullet's height is the cylinder between the caps.
        return std::make_unique<btCapsuleShape>(shape.radius, 2.0f * shape.halfCylinder);
    }

    std::unique_ptr<btCollisionShape> operator()(const MeshShape& shape) const {
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        const std::vector<glm::vec3>& vertices = shape.vertices;
        const std::vector<std::uint32_t>& triangles = shape.triangles;
        // Indices are used unchecked, so each must be below the vertex count; a trailing
        // incomplete triple is ignored.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            mesh->addTriangle(ToBullet(vertices[triangles[i]]),
                              ToBullet(vertices[triangles[i + 1]]),
                              ToBullet(vertices[triangles[i + 2]]));
        }
        return std::make_unique<OwnedMeshShape>(std::move(mesh));
    }
};
}  // namespace

std::unique_ptr<btCollisionShape> BulletShapeFactory::Make(const ColliderShape& shape) {
    return std::visit(Maker{}, shape);
}

}  // namespace engine
