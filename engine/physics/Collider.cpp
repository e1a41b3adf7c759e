/*
 * Keeps a collider's place in the physics world in step with its life, and works out where its
 * shape sits. OnEnable attaches it, the setters pass real changes through ShapeChanged, and
 * OnDisable or the destructor detaches it. Bounds and triangles hand WorldFrame to the derived
 * class.
 */
#include "engine/physics/Collider.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Scenes torn down without hooks still have to leave the world.
    if (_world != nullptr) {
        _world->Detach(*this);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger != trigger) {
        isTrigger = trigger;
        ShapeChanged();
    }
}

void Collider::SetCenter(const glm::vec3& offset) {
    if (center != offset) {
        center = offset;
        ShapeChanged();
    }
}

void Collider::SetLayer(CollisionLayer newLayer) {
    if (layer != newLayer) {
        layer = newLayer;
        ShapeChanged();
    }
}

BoundingBox Collider::Bounds() const {
    return FrameBounds(WorldFrame());
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* object = &GetGameObject(); object != nullptr;
         object = object->Parent()) {
        for (Rigidbody* body : object->GetComponents<Rigidbody>()) {
            // A disabled body does not end the search: the walk goes on to the parents, and the
            // collider counts as static if none has an enabled one.
            if (body->Enabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                    std::vector<std::uint32_t>& indices) const {
    AppendFrameTriangles(WorldFrame(), vertices, indices);
}

void Collider::OnEnable() {
    PhysicsWorld* world = GetRuntime().Service<PhysicsWorld>();
    if (world == nullptr) {
        if (_faults.IsFirst("no physics world")) {
            GetRuntime().GetLog().Error(
                fmt::format("Collider on '{}' finds no PhysicsWorld; it stays out of physics",
                            GetGameObject().Name()));
        }
        return;
    }
    world->Attach(*this);
}

void Collider::OnDisable() {
    if (_world != nullptr) {
        _world->Detach(*this);
    }
}

Collider::Frame Collider::WorldFrame() const {
    const GameObject& object = GetGameObject();
    Frame frame;
    for (const GameObject* link = &object; link != nullptr; link = link->Parent()) {
        // Scales multiply per component, ignoring rotations between parent and child: 2 under a
        // parent of 3 gives 6.
        frame.scale *= link->LocalScale();
    }
    frame.rotation = object.Rotation();
    // The centre is in local space, so it is scaled before it is turned: (1, 0, 0) at scale 2,
    // turned 90 degrees about y, moves the shape 2 along -z.
    frame.position = object.Position() + frame.rotation * (center * frame.scale);
    return frame;
}

void Collider::ShapeChanged() {
    // Outside a world there is nothing to mark; the new values are read when the collider joins
    // one.
    if (_world != nullptr) {
        _world->MarkChanged(*this);
    }
}

}  // namespace engine
