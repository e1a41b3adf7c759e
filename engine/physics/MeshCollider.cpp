/*
 * Turns a list of vertices and triangle indices into the shape, the bounds and the raw triangles
 * asked of a collider. Shape and AppendFrameTriangles both ask Problem first, so a broken index
 * list gives no surface instead of bad reads, and of the two only Shape logs why. The frame's
 * scale is applied to the vertices before any rotation.
 */
#include "engine/physics/MeshCollider.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriangleWriter.h"

namespace engine {

namespace {
// A negative product means an odd number of flipped axes, which reverses the winding of the
// triangles: (-1, 1, 1) gives -1 and is mirrored, while (-1, -1, 1) gives 1 and is only a half
// turn.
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
    // An empty list needs its own test, as 0 % 3 is 0 and would pass the next one.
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

ColliderShape MeshCollider::Shape(const glm::vec3& scale) const {
    if (std::optional<std::string> problem = Problem()) {
        GetRuntime().GetLog().Error(fmt::format("MeshCollider on '{}' has no surface: {}",
                                                GetGameObject().Name(), *problem));
        return std::monostate{};
    }
    MeshShape shape;
    shape.vertices.reserve(vertices.size());
    for (const glm::vec3& vertex : vertices) {
        shape.vertices.push_back(vertex * scale);
    }
    shape.triangles = triangles;
    return shape;
}

BoundingBox MeshCollider::FrameBounds(const Frame& frame) const {
    BoundingBox bounds = BoundingBox::At(frame.position);
    bool first = true;
    for (const glm::vec3& vertex : vertices) {
        const glm::vec3 world = frame.position + frame.rotation * (vertex * frame.scale);
        // The first vertex replaces the starting box, so the frame's position counts only when
        // there are no vertices.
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
