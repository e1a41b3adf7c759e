#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/automation/GameObserver.h"
#include "engine/core/FrameService.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class Runtime;
}

namespace game {
class GameManager;
}

namespace app {

// Reads the running game for automation, through the game manager and friends: the state
// that `wait` waits for, the `probe` and `end` fields, the `state` and `coins` trace
// events, and how many levels have ended. Without a game manager (a level opened on its
// own) the state and coins read null.
class GameStateObserver : public GameObserver, public engine::FrameService {
public:
    explicit GameStateObserver(engine::Runtime& runtime);
    ~GameStateObserver() override;

    GameStateObserver(const GameStateObserver&) = delete;
    GameStateObserver& operator=(const GameStateObserver&) = delete;

    std::optional<std::string> StateName() const override;
    nlohmann::ordered_json Probe() const override;
    nlohmann::ordered_json EndFields() const override;

    // Every EndGame so far, completed or failed.
    int LevelsEnded() const { return _levelsEnded; }

    // The coin balance is compared once a frame, when the frame is over.
    void EndFrame(engine::Runtime& runtime) override;

private:
    // Starts listening to the game manager once there is one; it announces BOOT in its
    // first activation, so this must happen as soon as its scene is built.
    void WatchGameManager();
    nlohmann::ordered_json LevelField() const;
    nlohmann::ordered_json PlayerField() const;
    nlohmann::ordered_json EnemiesField() const;
    nlohmann::ordered_json BossField() const;

    engine::Runtime& _runtime;
    // Our subscriptions end with us.
    engine::Object _lifetime;
    std::uint64_t _sceneLoadedSubscription = 0;
    engine::Handle<game::GameManager> _watched;
    int _lastCoins = 0;
    int _levelsEnded = 0;
};

}  // namespace app
