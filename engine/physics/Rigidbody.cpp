/*
 * Holds the settings of a body and passes changes on to the PhysicsBody that a PhysicsWorld made
 * for it. OnEnable joins the world, which fills in _world and _body; OnDisable or the destructor
 * leaves it and clears both. The setters for settings store the value even without a body, so it
 * is there when the component next joins. Velocities, forces and moves go through DynamicBody and
 * reach only a body that is live and not kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {
// Bullet reads a zero mass as "static"; a tenth of a gram is as light as a body gets.
constexpr float MinMass = 1.0e-4f;
}  // namespace

// After a normal OnDisable _world is already null, so the component does not leave twice.
Rigidbody::~Rigidbody() {
    // Scenes torn down without hooks still have to leave the world.
    if (_world != nullptr) {
        _world->Detach(*this);
    }
}

void Rigidbody::OnEnable() {
    // The field can be set without SetMass, so the limit is applied again before the world reads
    // it.
    mass = std::max(mass, MinMass);
    PhysicsWorld* world = GetRuntime().Service<PhysicsWorld>();
    if (world == nullptr) {
        if (_faults.IsFirst("no physics world")) {
            GetRuntime().GetLog().Error(
                fmt::format("Rigidbody on '{}' finds no PhysicsWorld; it stays out of physics",
                            GetGameObject().Name()));
        }
        return;
    }
    world->Attach(*this);
}

void Rigidbody::OnDisable() {
    if (_world != nullptr) {
        _world->Detach(*this);
    }
}

PhysicsBody* Rigidbody::DynamicBody() const {
    return _body != nullptr && !isKinematic ? _body : nullptr;
}

void Rigidbody::SetMass(float kilograms) {
    mass = std::max(kilograms, MinMass);
    if (_body != nullptr) {
        _body->SetMass(mass);
    }
}

// A negative drag would make the factor 1 / (1 + drag * dt) exceed 1 and speed the body up.
// Nothing is sent to the body, as the world reads the field at each step.
void Rigidbody::SetDrag(float linearDrag) {
    drag = std::max(linearDrag, 0.0f);
}

void Rigidbody::SetAngularDrag(float angular) {
    angularDrag = std::max(angular, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    if (_body != nullptr) {
        _body->SetGravityEnabled(use);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (_body != nullptr) {
        _body->SetMotion(kinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints frozen) {
    constraints = frozen;
    if (_body != nullptr) {
        _body->SetConstraints(frozen);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    return _body != nullptr ? _body->Velocity() : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (PhysicsBody* body = DynamicBody()) {
        body->SetVelocity(velocity);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _body != nullptr ? _body->AngularVelocity() : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (PhysicsBody* body = DynamicBody()) {
        body->SetAngularVelocity(velocity);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsBody* body = DynamicBody()) {
        body->Push(force, mode, mass);
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    if (PhysicsBody* body = DynamicBody()) {
        body->PushAt(force, position, mode, mass);
    }
}

void Rigidbody::AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    PhysicsBody* body = DynamicBody();
    if (body == nullptr) {
        return;
    }
    const glm::vec3 bodyCentre = body->CentreOfMass();
    const float distance = glm::distance(bodyCentre, centre);
    // A radius of 0 or less skips this test and the fall-off, so the push then reaches any
    // distance at full strength.
    if (radius > 0.0f && distance > radius) {
        return;
    }
    // With a strength of 100 and a radius of 4, a body 1 metre away gets 100 * 0.75 = 75. The
    // distance is taken from the true centre; upwardsModifier changes only the direction.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const glm::vec3 away = bodyCentre - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // A body right at the centre goes straight up.
    const glm::vec3 direction = length > 1.0e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (strength * falloff), mode);
}

void Rigidbody::WakeUp() {
    if (_body != nullptr) {
        _body->Wake();
    }
}

bool Rigidbody::IsSleeping() const {
    return _body != nullptr && _body->IsSleeping();
}

// The object is moved first, because PlaceAtObject takes the pose from it. A kinematic body needs
// no more than that, as it follows its object in the next step.
void Rigidbody::MovePosition(const glm::vec3& position) {
    GetGameObject().SetPosition(position);
    if (PhysicsBody* body = DynamicBody()) {
        body->PlaceAtObject();
        body->Wake();
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    GetGameObject().SetRotation(rotation);
    if (PhysicsBody* body = DynamicBody()) {
        body->PlaceAtObject();
        body->Wake();
    }
}

}  // namespace engine
