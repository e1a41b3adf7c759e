#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"
#include "engine/physics/BoundingBox.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionLayer.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

// The base of every collider. A collider under a Rigidbody (on its object or a child)
// is part of that body; without one it is static level geometry. A trigger collider
// pushes nothing and reports what enters and leaves it. Colliders join the physics
// world while they are enabled on an active object.
class Collider : public Component {
public:
    // Read when the collider joins the world; from code use the setters.
    bool isTrigger = false;
    // Offset of the shape in the object's local space.
    glm::vec3 center{0.0f};
    // What the collider meets (see CollisionMatrix). The colliders of one body meet what
    // any of them meets.
    CollisionLayer layer = CollisionLayer::Default;

    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& offset);
    CollisionLayer Layer() const { return layer; }
    void SetLayer(CollisionLayer newLayer);

    // World-space box around the shape.
    BoundingBox Bounds() const;
    // The own object's Rigidbody, else the nearest parent's; none for static geometry.
    Rigidbody* AttachedRigidbody() const;
    bool IsStatic() const { return AttachedRigidbody() == nullptr; }

    // Adds the surface as world-space triangles; each face's cross(b - a, c - a) points
    // out of the shape. The navigation baker reads static colliders through this.
    void AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<std::uint32_t>& indices) const;

    // Where the shape sits in the world: the object's pose moved by the scaled centre,
    // and the object's scale along the parent chain.
    struct Frame {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    Frame WorldFrame() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The surface at this scale, centred on the frame; std::monostate when there is none.
    virtual ColliderShape Shape(const glm::vec3& scale) const = 0;
    virtual BoundingBox FrameBounds(const Frame& frame) const = 0;
    virtual void AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& vertices,
                                      std::vector<std::uint32_t>& indices) const = 0;
    // Triangle meshes cannot move: they stay out of dynamic and kinematic bodies.
    virtual bool CanBePartOfBody() const { return true; }

    // For the setters of derived colliders: the shape must be built again.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    ColliderRecord* _record = nullptr;
    LogOnce _faults;
};

}  // namespace engine
