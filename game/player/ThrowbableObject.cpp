/*
 * Moves an object between three conditions: loose, held and in flight. Holding takes the body away
 * from physics, and Release gives it back for both a throw and a drop. Only a throw sets
 * _isThrown, which a later contact with the ground clears. The player calls these steps, while
 * contacts arrive from the physics side.
 */
#include "game/player/ThrowbableObject.h"

#include <glm/geometric.hpp>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The bounce off whatever a flying object hits.
constexpr float kBounceStrength = 2.0f;
constexpr float kBounceRadius = 1.0f;

}  // namespace

void ThrowbableObject::Awake() {
    _rigidbody =
        engine::Handle<engine::Rigidbody>(GetGameObject().GetComponent<engine::Rigidbody>());
    if (!_rigidbody) {
        GetRuntime().GetLog().Error("[ThrowbableObject] '" + GetGameObject().Name() +
                                    "' has no Rigidbody");
    }
}

void ThrowbableObject::PickedUp() {
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) {
        return;
    }
    // A kinematic body is not moved by forces or gravity, so the object can follow the player it
    // is parented to.
    body->SetKinematic(true);
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                         engine::RigidbodyConstraints::FreezePositionZ);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
}

void ThrowbableObject::Thrown(glm::vec3 throwDirection, float forceMultiplier) {
    // Must come before the impulse, which would not move a body that is still kinematic.
    Release();
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        // An impulse is divided by the mass, so multiplying by it first cancels it. With mass 2,
        // multiplier 40 and a unit direction, the impulse is 80 and the speed gained 40.
        body->AddForce(throwDirection * (body->Mass() * forceMultiplier),
                       engine::ForceMode::Impulse);
    }
    _isThrown = true;
}

void ThrowbableObject::Drop() {
    Release();
}

float ThrowbableObject::GetSpeed() const {
    const engine::Rigidbody* body = _rigidbody.Get();
    if (!body) {
        return 0.0f;
    }
    const glm::vec3 velocity = body->Velocity();
    // Velocity (3, 0, 4) gives 25, not 5, so limits compared with this must be squared too.
    return glm::dot(velocity, velocity);
}

void ThrowbableObject::OnCollisionEnter(const engine::Collision& collision) {
    if (!_isThrown) {
        return;
    }
    // The match is case-sensitive and may be anywhere in the name: "Ground_02" ends the flight,
    // "ground" does not.
    if (collision.other && collision.other->Name().find("Ground") != std::string::npos) {
        _isThrown = false;
    } else {
        PlayCollisionSound();
    }
    engine::Rigidbody* body = _rigidbody.Get();
    // Only the first contact point is used; without contacts there is no bounce.
    if (body && !collision.contacts.empty()) {
        body->AddExplosionForce(kBounceStrength, collision.contacts.front().point, kBounceRadius,
                                0.0f, engine::ForceMode::Force);
    }
}

void ThrowbableObject::Release() {
    GetGameObject().SetParent(nullptr, true);
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) {
        return;
    }
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->SetKinematic(false);
    body->WakeUp();
}

void ThrowbableObject::PlayCollisionSound() {
    // The UI manager owns the collision clip; without one (a level run alone) it is silent.
    if (UIManager* ui = UIManager::Instance()) {
        ui->PlayCollisionSound();
    }
}

}  // namespace game
