#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/core/GameState.h"

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace game {

class FOVBuilder;
class ThrowbableObject;

// The player character: swipe input, movement, pickup, throw and death. The game manager
// makes it once at boot and keeps it for the whole run of the app.
//
// A finger held more than `swipeDelta` pixels from where it touched down runs the
// character that way on fixed world axes (screen up is world +Z); lifting it stops the
// run and throws what is carried. Movement sets the body's horizontal velocity in every
// physics step and leaves the vertical one to gravity.
class PlayerController : public engine::Component {
public:
    // Template values.
    float _baseSpeed = 12.0f;
    float swipeDelta = 50.0f;
    float _throwForce = 40.0f;
    // Weights of the throw: along the facing, and along world down (negative throws up).
    glm::vec2 _throwOffset{0.0f};

    // Read by the camera.
    bool _isDead = false;
    engine::Handle<engine::NavMeshAgent> _navAgent;
    engine::Handle<engine::Animator> _animator;

    // The first level's movement tutorial step has been started in this run.
    bool partdone = false;
    // The first level's pickup hint, and whether it has been hidden in this run.
    engine::Handle<engine::GameObject> pickupUI;
    bool pickupUIDone = false;

    // Writing true ends the level as failed (once: writing the same value does nothing).
    bool IsDead() const { return _isDead; }
    void SetIsDead(bool value);

    // Kill the player facing `position`: Die only while the revive offer is up, DieBoss
    // only during a run.
    void Die(glm::vec3 position);
    void DieBoss(glm::vec3 position);

    void HandleGameStateChange(GameState currentGameState, GameState prevGameState);
    // Back at the level start: origin, identity rotation, animations reset.
    void ResetValues();

    // The input steps, public so that the authoring tool path and tests can drive them.
    void SingleClick();
    void ComputeSwipe(glm::vec2 destination, glm::vec2 origin);
    void EndSwipe();

    bool CanMove() const { return _canMove; }
    bool IsMoving() const { return _isMoving; }
    glm::vec3 MoveDirection() const { return _moveDirection; }
    glm::vec3 HeadPoint() const { return _headPoint; }
    float RunSpeed() const { return _runSpeed; }
    bool IsCarrying() const { return _throwableInHand; }
    // The carried object, or the last one carried.
    ThrowbableObject* Throwable() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // Pickup: running into a loose object lifts it above the head.
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Kill(glm::vec3 position, GameState requiredState);
    void Throw();
    void MouseInput();
    void StartTutorialIfDue();
    void MoveTutorial();
    void ToggleOwnFOV(bool isEnabled);
    // Takes the horizontal speed out of his body; a fall goes on.
    void StopHorizontalMotion();
    void SetRunning(bool running);
    int CurrentLevelIndex() const;

    bool _isRegistered = false;
    engine::Handle<engine::CapsuleCollider> _capsuleCollider;
    glm::vec3 _headPoint{0.0f};
    engine::Handle<engine::Rigidbody> _rigidbody;
    float _runSpeed = 12.0f;
    bool _canMove = false;
    bool _isMoving = false;
    glm::vec2 _moveVector{0.0f};
    glm::vec3 _moveDirection{0.0f};
    glm::vec2 _mouseOrigin{0.0f};
    glm::vec2 _touchOrigin{0.0f};
    engine::Handle<FOVBuilder> _fovBuilder;
    bool _throwableInHand = false;
    engine::Handle<ThrowbableObject> _throwable;
    std::optional<engine::TweenId> _celebrationTurn;
    // The tutorial step still waiting to advance the overlay; it belongs to its run.
    std::optional<engine::RoutineId> _pendingTutorialStep;
};

}  // namespace game
