#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "game/core/GameState.h"

namespace game {
class GameManager;
class EnemyManager;
class PlayerController;
class ThrowbableObject;
}  // namespace game

namespace gametest {

// The whole engine headless (real physics, real navigation) with the shipped enemy
// templates, a small boot scene (game manager, the UI manager, the enemy
// manager, a player) and arenas made in code: a floor named "Ground" and whatever
// objects a test puts on it, or a shipped level.
class EnemyArena {
public:
    enum class PlayerBody {
        // A bare kinematic capsule that goes wherever a test puts it.
        Kinematic,
        // The shipped player (dynamic body, navigation agent, controller): what enemies
        // really chase.
        Shipped,
    };

    explicit EnemyArena(PlayerBody body = PlayerBody::Kinematic);
    ~EnemyArena();
    EnemyArena(const EnemyArena&) = delete;
    EnemyArena& operator=(const EnemyArena&) = delete;

    // Loads an arena of the given objects beside the floor and runs one frame.
    void LoadArena(nlohmann::json objects);
    // Loads a shipped level scene instead of an arena and runs one frame.
    void LoadLevel(const std::string& name);
    // RUNGAME entered from the current state.
    void EnterState(game::GameState state);

    void RunFrames(int count);
    void RunSeconds(float seconds);
    // False when `done` did not hold within `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds);

    // A boulder at `from`, thrown along `direction` as the player throws.
    game::ThrowbableObject& Throw(const glm::vec3& from, const glm::vec3& direction);
    // The player goes there; the physics sees it from the next step.
    void PutPlayer(const glm::vec3& position);

    template <class T>
    T& Find(const std::string& name) {
        engine::GameObject* object = Runtime().FindByName(name);
        if (object == nullptr) {
            object = FindInactive(name);
        }
        return *object->GetComponent<T>();
    }
    // Coin effects not yet removed.
    int CoinEffects();

    engine::Runtime& Runtime() { return _platform.GetRuntime(); }
    game::GameManager& Game();
    game::EnemyManager& Enemies();
    game::PlayerController& Player();

private:
    engine::GameObject* FindInactive(const std::string& name);

    engine::Platform _platform{engine::Platform::Output::Headless};
    int _arenas = 0;
};

// Scene descriptions for arenas.
nlohmann::json EnemyAt(const std::string& name, const glm::vec3& position);
// A group volume of `size` around `position` waking the named members.
nlohmann::json GroupAt(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                       const std::vector<std::string>& members);

}  // namespace gametest
