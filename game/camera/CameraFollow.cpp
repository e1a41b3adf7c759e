/*
 * Positions the camera rig in two ways: LateUpdate places it relative to the player while _follow
 * is set, and game state changes switch that flag and start tweens between the two views. Awake
 * finds the camera; Start finds the player and handles the current state once, which also
 * subscribes the rig to later changes. The player and camera are held by handles that are tested
 * at each use.
 */
#include "game/camera/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/core/BootScene.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

void CameraFollow::Awake() {
    _cam = engine::Handle<engine::Camera>(
        GetGameObject().GetComponentInChildren<engine::Camera>(true));
    KeepAcrossLevelLoads(GetGameObject());
}

void CameraFollow::Start() {
    GameManager* game = GameManager::Instance();
    // The runtime is searched only when there is no manager; a manager without a player leaves
    // both handles empty, and LateUpdate then does nothing.
    PlayerController* player =
        game != nullptr ? game->Player() : GetRuntime().FindComponent<PlayerController>();
    _player = engine::Handle<PlayerController>(player);
    _playerTransform =
        engine::Handle<engine::GameObject>(player != nullptr ? &player->GetGameObject() : nullptr);
    if (game != nullptr) {
        // TEST as the previous state cannot match the ENDGAME test, so the current state alone
        // decides.
        HandleGameStateChange(game->CurrentGameState(), GameState::TEST);
    }
}

void CameraFollow::LateUpdate() {
    engine::GameObject* target = _playerTransform.Get();
    if (_follow && target != nullptr) {
        // A player at (2, 0, 5) with an offset of (0, 8, -6) puts the rig at (2, 8, -1).
        GetGameObject().SetPosition(target->Position() + _nOffset);
    }
}

bool CameraFollow::PlayerIsDead() const {
    const PlayerController* player = _player.Get();
    GameManager* game = GameManager::Instance();
    const bool lost = game != nullptr && !game->LevelCompleted();
    return player != nullptr ? player->IsDead() : lost;
}

void CameraFollow::TweenTo(const glm::vec3& offset, const glm::vec3& rotation, float fieldOfView,
                           bool followWhenTurned) {
    engine::GameObject* target = _playerTransform.Get();
    // Read once, so the move aims at where the player stood when the tween began; without a player
    // it aims at the offset from the origin.
    const glm::vec3 base = target != nullptr ? target->Position() : glm::vec3(0.0f);
    engine::TweenManager& tweens = engine::Tweens(GetRuntime());
    tweens.Move(GetGameObject(), base + offset, _cameraTweenDuration)
        .SetEase(engine::Ease::InOutSine);
    engine::Tween& turn = tweens.Rotate(GetGameObject(), rotation, _cameraTweenDuration)
                              .SetEase(engine::Ease::InOutSine);
    if (followWhenTurned) {
        // The callback runs later, when the rig may be gone, so it captures a handle instead of
        // this.
        engine::Handle<CameraFollow> self(this);
        turn.OnComplete([self] {
            if (CameraFollow* rig = self.Get()) {
                rig->_follow = true;
            }
        });
    }
    if (engine::Camera* cam = _cam.Get()) {
        engine::Handle<engine::Camera> camHandle(cam);
        tweens
            .Float(
                *cam,
                [camHandle] { return camHandle.Get() ? camHandle.Get()->FieldOfView() : 0.0f; },
                [camHandle](float value) {
                    if (engine::Camera* c = camHandle.Get()) {
                        c->SetFieldOfView(value);
                    }
                },
                fieldOfView, _cameraTweenDuration)
            .SetEase(engine::Ease::InOutSine);
    }
}

void CameraFollow::HandleGameStateChange(GameState curState, GameState prevState) {
    // _celebrated limits the way back to levels that showed the celebration view: going from
    // ENDGAME to RUNGAME after a loss starts no tween.
    if (curState == GameState::MAINMENU || (prevState == GameState::ENDGAME && _celebrated)) {
        TweenTo(_nOffset, _nRotation, NormalFieldOfView, true);
        _celebrated = false;
    }
    switch (curState) {
        case GameState::ENDGAME:
            // Cleared first, since LateUpdate would otherwise overwrite the celebration move with
            // the follow position.
            _follow = false;
            if (!PlayerIsDead()) {
                TweenTo(_cOffset, _cRotation, CelebrationFieldOfView, false);
                _celebrated = true;
            }
            break;
        case GameState::PREEND:
            _follow = false;
            break;
        case GameState::RUNGAME:
            _follow = true;
            break;
        default:
            break;
    }
    // The flag keeps this to one subscription; a second would handle each change twice. Without a
    // manager it stays false, so a later call tries again.
    if (!_isRegistered) {
        if (GameManager* game = GameManager::Instance()) {
            game->OnGameStateChange.Subscribe(
                *this, [this](GameState cur, GameState prev) { HandleGameStateChange(cur, prev); });
            _isRegistered = true;
        }
    }
}

}  // namespace game
