#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"

namespace engine {

class BulletWorld;
class Collider;
class PhysicsBody;

// A trigger collider in the world: a ghost object that pushes nothing. Bullet's list of
// what overlaps it only compares bounding boxes; Touching confirms each with the contact
// points the step found.
class TriggerVolume {
public:
    static constexpr int Kind = 2;

    struct Touch {
        PhysicsBody* body;
        // The body's collider that touches, when Bullet says which.
        Collider* part;
        // False when the body is only within `nearDistance`.
        bool touching;
    };

    // `attachedBody` is the body of the trigger's Rigidbody, none for a static trigger.
    TriggerVolume(BulletWorld& world, std::uint64_t id, Collider& trigger,
                  const ColliderShape& shape, PhysicsBody* attachedBody, const glm::vec3& position,
                  const glm::quat& rotation);
    ~TriggerVolume();

    TriggerVolume(const TriggerVolume&) = delete;
    TriggerVolume& operator=(const TriggerVolume&) = delete;

    std::uint64_t Id() const { return _id; }
    Collider& Trigger() const { return _trigger; }
    PhysicsBody* AttachedBody() const { return _attachedBody; }

    void SetAttachedBody(PhysicsBody* body);
    void SetShape(const ColliderShape& shape);
    void SetPose(const glm::vec3& position, const glm::quat& rotation);

    // The bodies that really touch the volume after the last step, or come within
    // `nearDistance` of it; its own body left out. A body may be listed once per part.
    void Touching(float nearDistance, std::vector<Touch>& out);

private:
    void Enter();
    void Leave();

    BulletWorld& _world;
    std::uint64_t _id;
    Collider& _trigger;
    PhysicsBody* _attachedBody;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btPairCachingGhostObject> _ghost;
    btManifoldArray _manifolds;
    bool _inWorld = false;
};

}  // namespace engine
