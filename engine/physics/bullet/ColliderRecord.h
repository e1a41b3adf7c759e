#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/bullet/PhysicsBody.h"
#include "engine/physics/bullet/TriggerVolume.h"

namespace engine {

class Collider;

// What a collider is in the world right now: part of a Rigidbody's body, a static body of
// its own, a trigger volume, or nothing yet. The world checks it against the scene before
// each step and changes it when the hierarchy, the scale or the collider changed.
struct ColliderRecord {
    enum class Role { None, Part, Static, Trigger };

    explicit ColliderRecord(Collider& owner) : collider(owner) {}

    Collider& collider;
    Role role = Role::None;
    // The body it belongs to (Part) or moves with (Trigger); none for static ones.
    PhysicsBody* body = nullptr;
    std::unique_ptr<PhysicsBody> staticBody;
    std::unique_ptr<TriggerVolume> trigger;

    // What the current shape was built from.
    bool shapeChanged = true;
    glm::vec3 scale{1.0f};
    // Static and trigger: the pose last given to Bullet. Part on a child object: the pose
    // relative to the body's object.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool reportedImmovable = false;
};

}  // namespace engine
