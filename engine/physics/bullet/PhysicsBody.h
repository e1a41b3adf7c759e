#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class BulletWorld;
class Collider;
class GameObject;
class Rigidbody;

// One collider's surface inside a body, placed relative to the body's object.
struct BodyPart {
    Collider* collider = nullptr;
    ColliderShape shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class BodyMotion { Static, Kinematic, Dynamic };

// A Bullet rigid body in the world and its link to one object: a Rigidbody's body made of
// all its colliders, or the body of one static collider. It is in the world from
// construction to destruction.
class PhysicsBody {
public:
    // What Bullet's user index says a collision object is.
    static constexpr int Kind = 1;

    PhysicsBody(BulletWorld& world, std::uint64_t id, GameObject& object, Rigidbody* rigidbody,
                BodyMotion motion, float mass);
    ~PhysicsBody();

    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // The body behind a Bullet collision object, if it is one.
    static PhysicsBody* From(const btCollisionObject* object);

    std::uint64_t Id() const { return _id; }
    // The Rigidbody's object, or the static collider's.
    GameObject& Object() const { return *_object; }
    Rigidbody* Owner() const { return _rigidbody; }
    BodyMotion Motion() const { return _motion; }
    btRigidBody& Native() { return *_body; }
    const btRigidBody& Native() const { return *_body; }

    // Replaces the shape with these parts (an empty list collides with nothing) and wakes
    // the body; velocity is kept. Bullet's contacts of the body come back in the next step.
    void SetParts(std::vector<BodyPart> parts);
    // The collider a contact or ray hit belongs to; Bullet's child index for compounds.
    Collider* PartAt(int childIndex) const;
    // Called when a part's collider leaves before the parts are rebuilt.
    void ForgetPart(const Collider& collider);
    // The world rebuilds the parts of a marked body before the next step.
    void MarkPartsChanged() { _partsChanged = true; }
    bool PartsChanged() const { return _partsChanged; }

    // Switching a live body: out of the world, new flags and mass, velocities cleared, back
    // in and awake. The body stays at its object's pose.
    void SetMotion(BodyMotion motion);
    void SetMass(float mass);
    void SetGravityEnabled(bool enabled);
    void SetConstraints(RigidbodyConstraints constraints);

    // Velocities as the Rigidbody reads and sets them; setting one keeps frozen axes still
    // and wakes the body, as every push does.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    glm::vec3 CentreOfMass() const;
    void Wake();
    bool IsSleeping() const;
    // `mass` turns an acceleration into a force and a velocity change at a point into an
    // impulse.
    void Push(const glm::vec3& force, ForceMode mode, float mass);
    void PushAt(const glm::vec3& force, const glm::vec3& position, ForceMode mode, float mass);

    // Puts the body at a pose at once (static bodies: the world gives the collider's pose).
    void Teleport(const btTransform& pose);
    void Teleport(const glm::vec3& position, const glm::quat& rotation);
    // Transform sync. Place puts the body on its object's pose at once. Follow runs before
    // each step: a kinematic body aims at its object (Bullet derives its velocity from the
    // move), a dynamic one jumps there when code moved the object. Write runs after the
    // step and gives a dynamic body's pose to its object.
    void PlaceAtObject();
    void FollowObject();
    void WriteToObject();

    // Drag as velocity *= 1 / (1 + drag * dt), before the step.
    void ApplyDrag(float drag, float angularDrag, float dt);
    // The velocity going into the step: what a contact found after it hit with.
    void RememberVelocity();
    glm::vec3 ImpactVelocity() const;

    // Bodies this one never collides with (its Rigidbody ancestors); false if unchanged.
    bool SameIgnored(const std::vector<PhysicsBody*>& bodies) const { return bodies == _ignored; }
    void SetIgnored(std::vector<PhysicsBody*> bodies);
    void ForgetIgnored(PhysicsBody& other);

private:
    // Where the world last left the object, to tell a move by code from our own writes.
    struct ObjectStamp {
        const GameObject* parent = nullptr;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Enter();
    void Leave();
    void ApplyMotion();
    void ApplyContinuousCollision();
    btTransform ObjectPose() const;
    void Stamp();
    bool ObjectMoved() const;
    void Ignore(PhysicsBody& other, bool ignore);

    BulletWorld& _world;
    std::uint64_t _id;
    GameObject* _object;
    Rigidbody* _rigidbody;
    BodyMotion _motion;
    float _mass;
    bool _gravityEnabled = true;
    btVector3 _linearFactor{1.0f, 1.0f, 1.0f};
    btVector3 _angularFactor{1.0f, 1.0f, 1.0f};

    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<Collider*> _partColliders;
    bool _partsChanged = true;
    std::unique_ptr<btDefaultMotionState> _motionState;
    std::unique_ptr<btRigidBody> _body;
    bool _inWorld = false;

    ObjectStamp _stamp;
    // Whether the pose of the body's first sleeping step has been written already.
    bool _sleepWritten = false;
    glm::vec3 _velocityBeforeStep{0.0f};
    std::vector<PhysicsBody*> _ignored;
};

}  // namespace engine
