#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

namespace game {

// An object that the player can pick up, carry and throw; also the base of every enemy.
// A level change destroys every one of them, wherever it is (a carried one belongs to
// the boot scene).
//
// Subclasses extend the creation step (Awake) and the first-contact step
// (OnCollisionEnter); each override runs the base version first. Carrying, throwing and
// dropping are the same for all of them.
class ThrowbableObject : public engine::Component {
public:
    // The player may pick the object up.
    bool CanPickUp() const { return _canPickUp; }
    // Thrown and not yet back on a "Ground" object: what enemies test on contact.
    bool IsThrown() const { return _isThrown; }

    // The player holds it now (the player parents it afterwards): frozen in place.
    void PickedUp();
    // Released from the player's hand with a velocity change of direction × multiplier,
    // whatever the mass.
    void Thrown(glm::vec3 throwDirection, float forceMultiplier);
    // Released without a push (a level ends while it is carried); the flight flag stays.
    void Drop();
    // Squared speed of the body (no square root); zero without a body.
    float GetSpeed() const;

    // Creation step: takes the rigid body of its own object.
    void Awake() override;
    // First-contact step: a flight ends on an object named "...Ground..."; any other
    // contact in flight sounds. Both bounce the object off what it hit.
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void SetCanPickUp(bool canPickUp) { _canPickUp = canPickUp; }
    void SetIsThrown(bool isThrown) { _isThrown = isThrown; }

    bool _canPickUp = true;
    engine::Handle<engine::Rigidbody> _rigidbody;
    bool _isThrown = false;

private:
    // Leaves the hand: no parent, no constraints, dynamic and awake.
    void Release();
    void PlayCollisionSound();
};

}  // namespace game
