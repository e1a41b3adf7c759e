/*
 * Turns the state of the running game into JSON fields and trace events. State changes and level
 * ends are pushed by the game manager, the coin balance is polled at the end of a frame, and the
 * rest is looked up afresh when a probe is asked for. The link to the manager is made from both
 * the scene-loaded callback and EndFrame, because the manager may not exist yet when the observer
 * is built.
 */
#include "app/automation/GameStateObserver.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "app/automation/LiveEnemies.h"
#include "app/automation/ThePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/enemies/Boss.h"
#include "game/player/PlayerController.h"

namespace app {

namespace {
// Enough for a trace that a person reads and a test compares.
double Rounded(double value) {
    // Keeps three decimals: 1.23456 becomes 1234.56, rounds to 1235 and comes back as 1.235.
    return std::round(value * 1000.0) / 1000.0;
}

std::string NameOf(game::GameState state) {
    return std::string(game::GameStateName(state));
}
}  // namespace

GameStateObserver::GameStateObserver(engine::Runtime& runtime) : _runtime(runtime) {
    _sceneLoadedSubscription = _runtime.LoadedScenes().SceneLoaded.Subscribe(
        _lifetime, [this](engine::Scene&) { WatchGameManager(); });
}

// The scene callback captures this, so it is removed before the members go; the runtime must
// therefore still be alive here.
GameStateObserver::~GameStateObserver() {
    _runtime.LoadedScenes().SceneLoaded.Unsubscribe(_sceneLoadedSubscription);
}

// Cheap to call repeatedly: a manager already watched is skipped, so its events are not reported
// twice. A different instance is subscribed to afresh, while the count of ended levels carries on.
void GameStateObserver::WatchGameManager() {
    game::GameManager* gameManager = game::GameManager::Instance();
    if (gameManager == nullptr || _watched.Get() == gameManager) {
        return;
    }
    _watched = engine::Handle<game::GameManager>(gameManager);
    gameManager->OnGameStateChange.Subscribe(
        _lifetime, _runtime.GetLog(), [this](game::GameState current, game::GameState previous) {
            _runtime.GetTrace().Emit("state",
                                     {{"cur", NameOf(current)}, {"prev", NameOf(previous)}});
        });
    gameManager->OnLevelEnded.Subscribe(_lifetime, [this](bool) { ++_levelsEnded; });
}

// _lastCoins starts at 0, so an opening balance of 0 emits nothing and an opening balance of 50
// emits one event. Several changes within a frame give one event with the final value, or none if
// they cancel out.
void GameStateObserver::EndFrame(engine::Runtime& /*runtime*/) {
    WatchGameManager();
    if (game::GameManager* gameManager = game::GameManager::Instance()) {
        if (gameManager->Coins() != _lastCoins) {
            _lastCoins = gameManager->Coins();
            _runtime.GetTrace().Emit("coins", {{"value", _lastCoins}});
        }
    }
}

std::optional<std::string> GameStateObserver::StateName() const {
    // Before its first activation the game manager holds only its initial value, not a
    // state the game has entered.
    const game::GameManager* gameManager = game::GameManager::Instance();
    if (gameManager == nullptr || !gameManager->HasStarted()) {
        return std::nullopt;
    }
    return NameOf(gameManager->CurrentGameState());
}

nlohmann::ordered_json GameStateObserver::LevelField() const {
    if (const game::GameManager* gameManager = game::GameManager::Instance()) {
        // A manager without a level name means no level, so the field is null and does not fall
        // back to the active scene.
        if (gameManager->CurrentLevelName().empty()) {
            return nullptr;
        }
        return gameManager->CurrentLevelName();
    }
    // A level opened on its own is the active scene.
    return Scenes(_runtime).ActiveScene().Name();
}

nlohmann::ordered_json GameStateObserver::PlayerField() const {
    const game::PlayerController* player = FindThePlayer(_runtime);
    if (player == nullptr) {
        return nullptr;
    }
    const engine::GameObject& object = player->GetGameObject();
    const glm::vec3 position = object.Position();
    // The JSON library makes an object of a list of pairs that start with a string, and an array
    // of other lists, so pos is written as [x, y, z].
    return {{"pos", {Rounded(position.x), Rounded(position.y), Rounded(position.z)}},
            {"yaw", Rounded(object.EulerAngles().y)},
            {"carrying", player->IsCarrying()},
            {"dead", player->IsDead()}};
}

nlohmann::ordered_json GameStateObserver::EnemiesField() const {
    const LiveEnemies count = LiveEnemies::Count(_runtime);
    return {{"alive", count.alive}, {"dead", count.dead}};
}

nlohmann::ordered_json GameStateObserver::BossField() const {
    const game::Boss* boss = _runtime.FindComponent<game::Boss>(true);
    return boss ? nlohmann::ordered_json{{"health", boss->health}}
                : nlohmann::ordered_json(nullptr);
}

// Keys are written in the order they are assigned here. Before the manager's first activation
// state is null although coins already has a value.
nlohmann::ordered_json GameStateObserver::Probe() const {
    nlohmann::ordered_json probe;
    probe["state"] = StateName() ? nlohmann::ordered_json(*StateName()) : nullptr;
    probe["level"] = LevelField();
    const game::GameManager* gameManager = game::GameManager::Instance();
    probe["coins"] = gameManager ? nlohmann::ordered_json(gameManager->Coins()) : nullptr;
    probe["player"] = PlayerField();
    probe["enemies"] = EnemiesField();
    probe["boss"] = BossField();
    return probe;
}

nlohmann::ordered_json GameStateObserver::EndFields() const {
    // A const JSON object cannot gain a key through operator[], so the three keys read below must
    // be ones that Probe sets.
    const nlohmann::ordered_json probe = Probe();
    return {{"state", probe["state"]}, {"coins", probe["coins"]}, {"level", probe["level"]}};
}

}  // namespace app
