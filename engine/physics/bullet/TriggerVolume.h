#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"

namespace engine {

class BodiesByLayer;
class BulletWorld;
class Collider;
class PhysicsBody;

// A trigger collider: a volume that pushes nothing. It stays out of Bullet's world, so the
// step neither moves its bounds nor pairs it with anything; when asked what it touches,
// it asks the broadphase for the bodies whose bounds meet its own and measures only those.
class TriggerVolume {
public:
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

    // The bodies that touch the volume where they and it are now, or come within
    // `nearDistance` of it; its own body left out. A body is listed once per part, bodies
    // in the order of their ids. `bodies` is the world's, gathered after the step.
    void Touching(const BodiesByLayer& bodies, float nearDistance, std::vector<Touch>& out);

private:
    // Who the volume may meet: its role (on a body or static) and its layer, read from
    // the world's matrix as a body reads them when it enters.
    void ReadFilter();
    void FindCandidates(const BodiesByLayer& bodies, float nearDistance);

    BulletWorld& _world;
    std::uint64_t _id;
    Collider& _trigger;
    PhysicsBody* _attachedBody;
    std::unique_ptr<btCollisionShape> _shape;
    // Never added to a world: only measured against.
    std::unique_ptr<btCollisionObject> _volume;
    int _group = 0;
    int _mask = 0;
    std::vector<PhysicsBody*> _candidates;
};

}  // namespace engine
