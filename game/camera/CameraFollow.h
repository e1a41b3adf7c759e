#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class PlayerController;

// The camera rig: keeps the camera at a fixed offset from the player during play, and
// tweens between the normal view (menu and play) and the celebration view (a won level).
// The game manager makes it at boot; it stays across level loads.
class CameraFollow : public engine::Component {
public:
    static constexpr float NormalFieldOfView = 100.0f;
    static constexpr float CelebrationFieldOfView = 75.0f;

    // Authored.
    glm::vec3 _nOffset{0.0f};
    glm::vec3 _nRotation{0.0f};
    glm::vec3 _cOffset{0.0f};
    glm::vec3 _cRotation{0.0f};
    float _cameraTweenDuration = 1.0f;

    void HandleGameStateChange(GameState curState, GameState prevState);

    bool Following() const { return _follow; }
    bool Celebrated() const { return _celebrated; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void TweenTo(const glm::vec3& offset, const glm::vec3& rotation, float fieldOfView,
                 bool followWhenTurned);
    // Dead players do not celebrate; until the player can tell, a failed level says so.
    bool PlayerIsDead() const;

    engine::Handle<engine::Camera> _cam;
    bool _isRegistered = false;
    bool _follow = true;
    engine::Handle<PlayerController> _player;
    engine::Handle<engine::GameObject> _playerTransform;
    bool _celebrated = false;
};

}  // namespace game
