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
// step neither moves its bounds nor pairs it with anything; in each step, where Bullet
// measures its contacts, the volume looks for the bodies whose bounds meet its own and
// measures only those.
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

    // Finds the bodies that touch the volume, or come within `nearDistance` of it, where
    // the step's collision detection sees them (before the solver moves them); its own
    // body left out. `bodies` is the world's, gathered in the same step.
    void Measure(const BodiesByLayer& bodies, float nearDistance);
    // What the last Measure found: a body once per part it touches with (per triangle
    // mesh), bodies in the order of their ids.
    const std::vector<Touch>& Touches() const { return _touches; }

private:
    // Bullet's algorithm for each body the volume's bounds meet, kept from step to step as
    // the world keeps its pairs, so its contact points persist as theirs do.
    struct Pair {
        std::uint64_t bodyId;
        const btCollisionShape* shape;
        btCollisionAlgorithm* algorithm;
    };
    // Who the volume may meet: its role (on a body or static) and its layer, read from
    // the world's matrix as a body reads them when it enters.
    void ReadFilter();
    void FindCandidates(const BodiesByLayer& bodies, float nearDistance);
    void DropPair(Pair& pair);
    void AddClosest(PhysicsBody& body, const btPersistentManifold& manifold, float nearDistance);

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
    std::vector<Touch> _touches;
    // Bullet's algorithm for each body the volume's bounds meet, kept from step to step as
    // the world keeps its pairs, so its contact points persist as theirs do.
    std::vector<Pair> _pairs;
    std::vector<Pair> _keptPairs;
    btManifoldArray _manifolds;
};

}  // namespace engine
