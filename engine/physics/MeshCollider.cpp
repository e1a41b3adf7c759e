#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriangleWriter.h"
#include "engine/physics/bullet/BulletConversions.h"

namespace engine {

namespace {
// Bullet's mesh shape only points at its triangles: this one keeps them alive with it.
struct MeshStorage {
    std::unique_ptr<btTriangleMesh> mesh;
};

class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : MeshStorage{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

bool Mirrored(const glm::vec3& scale) {
    return scale.x * scale.y * scale.z < 0.0f;
}
}  // namespace

void MeshCollider::SetTriangles(std::vector<glm::vec3> newVertices,
                                std::vector<std::uint32_t> indices) {
    vertices = std::move(newVertices);
    triangles = std::move(indices);
    ShapeChanged();
}

std::optional<std::string> MeshCollider::Problem() const {
    if (triangles.empty()) {
        return "it has no triangles";
    }
    if (triangles.size() % 3 != 0) {
        return fmt::format("{} indices do not make whole triangles", triangles.size());
    }
    for (std::uint32_t index : triangles) {
        if (index >= vertices.size()) {
            return fmt::format("index {} is out of range ({} vertices)", index, vertices.size());
        }
    }
    return std::nullopt;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (std::optional<std::string> problem = Problem()) {
        GetRuntime().GetLog().Error(fmt::format("MeshCollider on '{}' has no surface: {}",
                                                GetGameObject().Name(), *problem));
        return nullptr;
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        mesh->addTriangle(ToBullet(vertices[triangles[i]] * scale),
                          ToBullet(vertices[triangles[i + 1]] * scale),
                          ToBullet(vertices[triangles[i + 2]] * scale));
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

BoundingBox MeshCollider::FrameBounds(const Frame& frame) const {
    BoundingBox bounds = BoundingBox::At(frame.position);
    bool first = true;
    for (const glm::vec3& vertex : vertices) {
        const glm::vec3 world = frame.position + frame.rotation * (vertex * frame.scale);
        if (first) {
            bounds = BoundingBox::At(world);
            first = false;
        }
        bounds.Encapsulate(world);
    }
    return bounds;
}

void MeshCollider::AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& out,
                                        std::vector<std::uint32_t>& indices) const {
    if (Problem()) {
        return;
    }
    std::vector<glm::vec3> scaled;
    scaled.reserve(vertices.size());
    for (const glm::vec3& vertex : vertices) {
        scaled.push_back(vertex * frame.scale);
    }
    TriangleWriter(out, indices, frame.position, frame.rotation)
        .Mesh(scaled, triangles, Mirrored(frame.scale));
}

}  // namespace engine
