#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsBody;
class PhysicsWorld;

// Puts its object under physics: the colliders on the object and on its children (down to
// the next Rigidbody) make one body. A dynamic body moves its object after every physics
// step; a kinematic one follows its object instead and pushes dynamic bodies out of the
// way. Moving the object from code teleports a dynamic body (its velocity is kept).
class Rigidbody : public Component {
public:
    // Read when the body joins the world (right after Awake); from code use the setters.
    float mass = 1.0f;
    // Linear drag: every physics step the velocity is multiplied by 1 / (1 + drag * dt).
    float drag = 0.0f;
    // The same for the angular velocity.
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    ~Rigidbody() override;

    float Mass() const { return mass; }
    // Kilograms; anything below a tenth of a gram is raised to it.
    void SetMass(float kilograms);
    float Drag() const { return drag; }
    void SetDrag(float linearDrag);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float angular);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic; }
    // Any time, also on a live body: it stops where it is, or starts falling from there.
    void SetKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return constraints; }
    // Replaces every constraint at once (None clears them all).
    void SetConstraints(RigidbodyConstraints frozen);

    // Metres per second; frozen axes stay at zero. Zero while out of the world. A
    // kinematic body reports the speed of its last move and ignores the setters.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about the world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // Forces do nothing to kinematic bodies; a sleeping body wakes up.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Also turns the body when `position` (world space) is off its centre.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // A push away from `centre` of `strength` at the centre, falling off linearly to none
    // at `radius` (no fall-off when the radius is 0). The push points from the centre,
    // lowered by `upwardsModifier`, to the body's centre: a positive modifier lifts.
    void AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void WakeUp();
    bool IsSleeping() const;

    // Kinematic bodies get there during the next step, pushing what is in the way;
    // dynamic bodies are put there at once.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The body while it is in a world and can be pushed around; else none.
    PhysicsBody* DynamicBody() const;

    PhysicsWorld* _world = nullptr;
    PhysicsBody* _body = nullptr;
    LogOnce _faults;
};

}  // namespace engine
