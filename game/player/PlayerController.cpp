/*
 * Turns a held drag into a run on the ground plane and its release into a stop and a throw, while
 * the game state decides when input counts. Input read in Update leaves _isMoving and
 * _moveDirection behind, and FixedUpdate turns those two into body velocity in each physics step.
 * Running into a loose object parents it above the head, where it stays until a release, a death
 * or the end of the level empties the hand. Awake has to run before Start, which already uses the
 * component handles. A death passes through Kill and SetIsDead to the game manager, whose state
 * change then comes back to HandleGameStateChange.
 */
#include "game/player/PlayerController.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "game/core/BootScene.h"
#include "game/core/GameManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/player/FOVBuilder.h"
#include "game/player/LookRotation.h"
#include "game/player/ThrowbableObject.h"
#include "game/ui/TutorialUI.h"

namespace game {

namespace {

// The hold point sits this far above the top of the capsule.
constexpr float kHeadClearance = 0.35f;
// Seconds between the first held input on the tutorial level and the overlay's next step.
constexpr float kTutorialDelay = 3.0f;
constexpr float kCelebrationTurnSeconds = 0.25f;
constexpr float kCelebrationYaw = 135.0f;
// Must differ from the 0 that CurrentLevelIndex gives without a game manager, or a level started
// on its own would count as the tutorial level.
constexpr int kTutorialLevel = 1;

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

}  // namespace

ThrowbableObject* PlayerController::Throwable() const {
    return _throwable.Get();
}

void PlayerController::Awake() {
    engine::GameObject& self = GetGameObject();
    // The components are looked up once and kept as handles. Later code tests each handle before
    // use, so a character without, say, an animator still moves and throws.
    _capsuleCollider =
        engine::Handle<engine::CapsuleCollider>(self.GetComponent<engine::CapsuleCollider>());
    _rigidbody = engine::Handle<engine::Rigidbody>(self.GetComponent<engine::Rigidbody>());
    _fovBuilder = engine::Handle<FOVBuilder>(self.GetComponentInChildren<FOVBuilder>(true));
    _navAgent = engine::Handle<engine::NavMeshAgent>(self.GetComponent<engine::NavMeshAgent>());
    _animator =
        engine::Handle<engine::Animator>(self.GetComponentInChildren<engine::Animator>(true));
    KeepAcrossLevelLoads(self);
}

void PlayerController::Start() {
    partdone = false;
    pickupUIDone = false;
    // Read once, while the character still stands where the game manager made it.
    if (engine::CapsuleCollider* capsule = _capsuleCollider.Get()) {
        // Used later as a local position under the player. With the capsule's top at y = 2.0 the
        // carried object sits at (0, 2.35, 0).
        _headPoint = glm::vec3(0.0f, capsule->Bounds().max.y + kHeadClearance, 0.0f);
    }
    _runSpeed = _baseSpeed;
    ToggleOwnFOV(false);
    SetRunning(false);

    if (GameManager* gameManager = GameManager::Instance()) {
        // Applies the state the game is already in, since no change event will come for it. TEST
        // as the previous state is not PREEND, so a start straight into RUNGAME also resets the
        // character. This first call subscribes to later changes too.
        HandleGameStateChange(gameManager->CurrentGameState(), GameState::TEST);
    } else {
        // A level scene started on its own: play at once.
        _canMove = true;
        HandleGameStateChange(GameState::RUNGAME, GameState::TEST);
    }
}

void PlayerController::HandleGameStateChange(GameState currentGameState, GameState prevGameState) {
    switch (currentGameState) {
        case GameState::MAINMENU:
            ResetValues();
            _isMoving = false;
            _moveDirection = glm::vec3(0.0f);
            break;
        case GameState::RUNGAME:
            _isDead = false;
            _canMove = true;
            ToggleOwnFOV(true);
            // A run resumed after the revive offer goes on where the character stood.
            if (prevGameState != GameState::PREEND) {
                // Clears _isDead again and puts the character back at the origin, which is why the
                // revive path has to skip it.
                ResetValues();
            }
            break;
        case GameState::REVIVED:
            _canMove = true;
            break;
        case GameState::PREEND:
            _canMove = false;
            // With _canMove false, Update reads no input, so no EndSwipe will come to clear this
            // flag.
            _isMoving = false;
            // Caught: he stands where he was caught (the physics steps no longer set his
            // velocity, and nothing else would take the run out of his body).
            StopHorizontalMotion();
            break;
        case GameState::ENDGAME:
            // Both tutorial flags are cleared here so that the next play of the tutorial level
            // shows its steps again.
            pickupUIDone = false;
            partdone = false;
            // A step left waiting would advance the next play's overlay.
            if (_pendingTutorialStep) {
                StopRoutine(*_pendingTutorialStep);
                _pendingTutorialStep.reset();
            }
            _canMove = false;
            _isMoving = false;
            _moveDirection = glm::vec3(0.0f);
            // Dropped rather than thrown: the object gets no push and is not marked as in flight.
            // After a death the hand is already empty, because Kill destroys what was carried.
            if (_throwableInHand) {
                if (ThrowbableObject* throwable = _throwable.Get()) {
                    throwable->Drop();
                }
                _throwableInHand = false;
            }
            // Only a survivor celebrates. This relies on SetIsDead storing the flag before it asks
            // for the end of the game.
            if (!_isDead) {
                if (engine::Animator* animator = _animator.Get()) {
                    if (DesignManager* design = DesignManager::Instance()) {
                        // Set before the trigger, so the chosen celebration is in place when the
                        // animator reacts to it.
                        animator->SetFloat("celebrationID", design->CelebrationID());
                    }
                    animator->SetTrigger("celebrate");
                }
                // The id is kept so that ResetValues can stop the turn if the next run begins
                // before it is over.
                _celebrationTurn =
                    engine::Tweens(GetRuntime())
                        .Rotate(GetGameObject(), glm::vec3(0.0f, kCelebrationYaw, 0.0f),
                                kCelebrationTurnSeconds)
                        .SetEase(engine::Ease::Linear)
                        .Id();
            }
            ToggleOwnFOV(false);
            break;
        case GameState::BOOT:
        case GameState::PAUSE:
        case GameState::TEST:
            break;
    }

    // Subscribes once, at the end of the first handled call; a second subscription would handle
    // every change twice. Without a game manager the flag stays false, and a later call tries
    // again.
    if (!_isRegistered) {
        if (GameManager* gameManager = GameManager::Instance()) {
            gameManager->OnGameStateChange.Subscribe(*this,
                                                     [this](GameState current, GameState previous) {
                                                         HandleGameStateChange(current, previous);
                                                     });
            _isRegistered = true;
        }
    }
}

void PlayerController::ResetValues() {
    // A celebration still turning must not undo the reset.
    if (_celebrationTurn) {
        engine::Tweens(GetRuntime()).Kill(*_celebrationTurn);
        _celebrationTurn.reset();
    }
    engine::NavMeshAgent* agent = _navAgent.Get();
    if (agent) {
        // The agent is off while the object jumps to the origin and is switched on again only at
        // the new place. It ends up enabled whatever its state was before.
        agent->SetEnabled(false);
    }
    _isDead = false;
    GetGameObject().SetPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    GetGameObject().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Animator* animator = _animator.Get()) {
        animator->Rebind();
    }
    if (agent) {
        agent->SetEnabled(true);
    }
}

void PlayerController::Update() {
    if (_isDead || !_canMove) {
        return;
    }
    // Only the swipe vector is cleared each frame. _isMoving and _moveDirection persist, so a run
    // goes on between input events until EndSwipe or a state change stops it.
    _moveVector = glm::vec2(0.0f);
    if (GetRuntime().IsEditor()) {
        MouseInput();
        return;
    }
    const engine::Input* input = GetRuntime().Service<engine::Input>();
    // No finger, or two (the camera's pinch): no input this frame.
    if (input && input->TouchCount() == 1) {
        SingleClick();
    }
}

void PlayerController::SingleClick() {
    const engine::Input* input = GetRuntime().Service<engine::Input>();
    // Repeats part of Update's test because this method is public and can be called directly;
    // GetTouch(0) needs at least one touch.
    if (!input || input->TouchCount() < 1) {
        return;
    }
    const engine::Touch touch = input->GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            // Only the starting point is stored here. Later phases of the same touch are measured
            // against it, not against the previous frame.
            _touchOrigin = touch.position;
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            EndSwipe();
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            ComputeSwipe(touch.position, _touchOrigin);
            // Due as soon as a finger is held, even if it has not yet moved far enough to start a
            // run.
            StartTutorialIfDue();
            break;
    }
}

void PlayerController::MouseInput() {
    const engine::Input* input = GetRuntime().Service<engine::Input>();
    if (!input) {
        return;
    }
    if (input->GetMouseButtonDown(engine::Input::LeftButton)) {
        _mouseOrigin = input->MousePosition();
    } else if (input->GetMouseButton(engine::Input::LeftButton)) {
        const GameManager* gameManager = GameManager::Instance();
        if (gameManager && gameManager->CurrentGameState() == GameState::RUNGAME) {
            StartTutorialIfDue();
        }
        ComputeSwipe(input->MousePosition(), _mouseOrigin);
    } else {
        // Reached in every frame without the button, not only on release. Throw empties the hand,
        // so the repeats throw nothing.
        EndSwipe();
    }
}

void PlayerController::ComputeSwipe(glm::vec2 destination, glm::vec2 origin) {
    const glm::vec2 swipe = destination - origin;
    // A drag of exactly swipeDelta still counts as too short. Returning here changes nothing, so a
    // finger brought back near its origin keeps the character running in the last direction. The
    // test also keeps a zero-length vector away from normalize.
    if (glm::length(swipe) <= swipeDelta) {
        return;
    }
    // Only the direction of the drag matters, not its length. From (100, 100) to (160, 180) the
    // swipe is (60, 80), 100 long, which gives (0.6, 0.8) and a move direction of (0.6, 0, 0.8).
    _moveVector = glm::normalize(swipe);
    // Fixed world axes: screen right is +X, screen up is +Z, whatever the camera does.
    _moveDirection = glm::vec3(_moveVector.x, 0.0f, _moveVector.y);
    if (auto facing = LookRotation(_moveDirection, kWorldUp)) {
        GetGameObject().SetRotation(*facing);
    }
    _isMoving = true;
    SetRunning(true);
}

void PlayerController::EndSwipe() {
    // The body itself is stopped by the next FixedUpdate, which sees the flag cleared.
    _isMoving = false;
    if (_throwableInHand) {
        Throw();
    }
    SetRunning(false);
}

void PlayerController::Throw() {
    // The sum is not normalized, so the weights also scale the strength. Facing +Z with offset (1,
    // -0.5) gives (0, 0.5, 1), and a force of 40 then adds a velocity of (0, 20, 40).
    const glm::vec3 direction =
        GetGameObject().Forward() * _throwOffset.x + glm::vec3(0.0f, -1.0f, 0.0f) * _throwOffset.y;
    if (ThrowbableObject* throwable = _throwable.Get()) {
        throwable->Thrown(direction, _throwForce);
    }
    // _throwable keeps pointing at the thrown object; this flag alone tells whether something is
    // carried.
    _throwableInHand = false;
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("throw");
    }
}

void PlayerController::StopHorizontalMotion() {
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f, body->Velocity().y, 0.0f));
    }
}

void PlayerController::FixedUpdate() {
    if (_isDead || !_canMove) {
        return;
    }
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) {
        return;
    }
    // Read back and written unchanged, so that the speed gravity has built up survives the
    // overwrite below.
    const float fall = body->Velocity().y;
    if (_isMoving) {
        // _moveDirection has unit length, so the horizontal speed is _runSpeed: at 12, a direction
        // of (0.6, 0, 0.8) gives 7.2 on X and 9.6 on Z.
        body->SetVelocity(
            glm::vec3(_moveDirection.x * _runSpeed, fall, _moveDirection.z * _runSpeed));
    } else {
        body->SetVelocity(glm::vec3(0.0f, fall, 0.0f));
    }
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
    // One object at a time, and only while running: something that bumps into a standing player is
    // not picked up.
    if (_throwableInHand || !_isMoving || _isDead || !collision.other) {
        return;
    }
    engine::GameObject& other = *collision.other;
    ThrowbableObject* candidate = nullptr;
    if (other.CompareTag("Enemy")) {
        // Only an ordinary enemy can be carried (once dead); bosses and minions cannot.
        candidate = other.GetComponent<EnemyBehavior>();
    } else {
        candidate = other.GetComponent<ThrowbableObject>();
    }
    if (!candidate || !candidate->CanPickUp()) {
        return;
    }

    // The hint is hidden at the first pickup. The flag is set only when a hint was found, so
    // otherwise the next pickup looks again.
    if (CurrentLevelIndex() == kTutorialLevel && !pickupUIDone) {
        if (engine::GameObject* hint = GetRuntime().FindWithTag("Pickup")) {
            pickupUI = engine::Handle<engine::GameObject>(hint);
            hint->SetActive(false);
            pickupUIDone = true;
        }
    }

    _throwable = engine::Handle<ThrowbableObject>(candidate);
    // Physics lets go of the object before it is moved into place. The local pose comes after the
    // parenting because it is measured from the player.
    candidate->PickedUp();
    engine::GameObject& carried = candidate->GetGameObject();
    carried.SetParent(&GetGameObject(), true);
    carried.SetLocalPosition(_headPoint);
    carried.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _throwableInHand = true;
}

void PlayerController::SetIsDead(bool value) {
    if (value == _isDead) {
        return;
    }
    // Stored first, so that the ENDGAME reactions already see a dead player.
    _isDead = value;
    // Only the change to true ends the level; a change back to false just stores the flag.
    if (value) {
        if (GameManager* gameManager = GameManager::Instance()) {
            gameManager->EndGame(false);
        }
    }
}

void PlayerController::Die(glm::vec3 position) {
    Kill(position, GameState::PREEND);
}

void PlayerController::DieBoss(glm::vec3 position) {
    Kill(position, GameState::RUNGAME);
}

void PlayerController::Kill(glm::vec3 position, GameState requiredState) {
    const GameManager* gameManager = GameManager::Instance();
    // The state test also drops calls that come too late: once the game has left the required
    // state, a further hit does nothing.
    if (!gameManager || gameManager->CurrentGameState() != requiredState) {
        return;
    }
    engine::GameObject& self = GetGameObject();
    // The killer's height counts, so a higher killer tilts the character; at the own
    // position the facing stays.
    if (auto facing = LookRotation(position - self.Position(), kWorldUp)) {
        self.SetRotation(*facing);
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("dead");
    }
    // The carried object is destroyed and the flag cleared before SetIsDead, so the ENDGAME
    // handling finds an empty hand and has nothing to drop.
    if (_throwableInHand) {
        if (ThrowbableObject* throwable = _throwable.Get()) {
            GetRuntime().Destroy(throwable->GetGameObject());
        }
        _throwableInHand = false;
    }
    SetIsDead(true);
}

void PlayerController::StartTutorialIfDue() {
    // Called in each frame of a held input; partdone lets only the first call through until
    // ENDGAME clears it.
    if (CurrentLevelIndex() == kTutorialLevel && !partdone) {
        MoveTutorial();
    }
}

void PlayerController::MoveTutorial() {
    // Set now, in the frame the routine starts, so it starts once per run.
    partdone = true;
    // The overlay is looked up when the wait ends, not captured now, so a step whose overlay is
    // gone by then does nothing.
    _pendingTutorialStep = StartRoutine(engine::Routine().Wait(kTutorialDelay).Then([] {
        if (TutorialUI* tutorial = TutorialUI::instance.Get()) {
            tutorial->UI();
        }
    }));
}

void PlayerController::ToggleOwnFOV(bool isEnabled) {
    if (FOVBuilder* fov = _fovBuilder.Get()) {
        fov->ToggleFOV(isEnabled);
    }
}

void PlayerController::SetRunning(bool running) {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool("isRunning", running);
    }
}

int PlayerController::CurrentLevelIndex() const {
    // Without a game manager no level counts as the first one.
    const GameManager* gameManager = GameManager::Instance();
    return gameManager ? gameManager->CurrentLevelIndex() : 0;
}

}  // namespace game
