/*
 * Builds a small headless game for the enemy tests: a boot scene with the managers and a player,
 * then arenas or shipped levels loaded on top of it. The constructor must finish first, because
 * the accessors dereference the managers' instances that the boot scene creates. Time moves only
 * through the run methods, in fixed steps of a sixtieth of a second, so a test decides exactly how
 * much of the game has passed. Tests set states and positions directly and then run frames to see
 * the effect.
 */
#include "tests/game/enemies/EnemyArena.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/RemoveAfterDelay.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"

namespace gametest {

namespace {
using nlohmann::json;

constexpr float Frame = 1.0f / 60.0f;
// What the player's throw gives a thrown object.
constexpr float ThrowForce = 14.0f;

json Vec(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

// The shipped player template, as it is.
json ShippedPlayer() {
    // If the file cannot be opened, the parser sees empty input and throws, so a wrong content
    // path fails at once.
    std::ifstream file(std::string(TOSSFALL_CONTENT_DIR) + "/templates/Player.json");
    return json::parse(file);
}
}  // namespace

// The name doubles as the id, which is how GroupAt's member references find the enemy.
json EnemyAt(const std::string& name, const glm::vec3& position) {
    return {{"template", "Enemy"}, {"name", name}, {"id", name}, {"position", Vec(position)}};
}

// Members are given by id and must be among the objects of the same arena. The trigger's centre is
// 1 m up, so a height of 2 reaches from the ground to 2 m.
json GroupAt(const std::string& name, const glm::vec3& position, const glm::vec3& size,
             const std::vector<std::string>& members) {
    json references = json::array();
    for (const std::string& member : members) {
        references.push_back({{"object", member}});
    }
    return {
        {"name", name},
        {"position", Vec(position)},
        {"components", json::array({{{"type", "BoxCollider"},
                                     {"isTrigger", true},
                                     {"center", {0, 1, 0}},
                                     {"size", Vec(size)}},
                                    {{"type", "EnemyGroupBehavior"}, {"_enemies", references}}})}};
}

EnemyArena::EnemyArena(PlayerBody body) {
    engine::Runtime& runtime = Runtime();
    runtime.GetLog().SetEchoToStandardError(false);
    game::RegisterGameComponents(_platform.Registry());
    _platform.Content().Scan(TOSSFALL_CONTENT_DIR);

    // A bare player with just a body, a collider and the controller. The capsule is 1.8 m high
    // with its centre at 0.9, so the object's position is at its feet.
    _platform.Content().AddTemplate(
        "ArenaPlayer",
        {{"name", "Player"},
         {"tag", "Player"},
         {"components",
          json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                       {{"type", "CapsuleCollider"},
                        {"layer", "Player"},
                        {"center", {0, 0.9, 0}},
                        {"radius", 0.4},
                        {"height", 1.8}},
                       {{"type", "PlayerController"}}})}});
    _platform.Content().AddTemplate("ShippedPlayer", ShippedPlayer());
    // Both templates are registered either way; the name chosen here decides which one the
    // GameManager gets as its PlayerPrefab.
    const std::string player = body == PlayerBody::Shipped ? "ShippedPlayer" : "ArenaPlayer";
    _platform.Content().AddScene(
        "ArenaBoot",
        {{"objects",
          json::array(
              {{{"name", "GameManager"},
                {"components", json::array({{{"type", "GameManager"},
                                             {"PlayerPrefab", {{"template", player}}}}})}},
               {{"name", "UIManager"}, {"components", json::array({{{"type", "UIManager"}}})}},
               {{"name", "EnemyManager"},
                {"components", json::array({{{"type", "EnemyManager"}}})}}})}});
    engine::SceneManager& scenes = Scenes(runtime);
    // The managers' scene is made permanent, and arenas are loaded after it without managers of
    // their own.
    scenes.SetPermanentScene(scenes.LoadSceneImmediately("ArenaBoot"));
    RunFrames(2);
}

// The scenes are unloaded here, while the platform still exists, as members are destroyed only
// after this body has run.
EnemyArena::~EnemyArena() {
    Scenes(Runtime()).UnloadAll();
}

// The list is taken by value, so adding the ground leaves the caller's copy alone. The ground is 1
// m thick with its centre at -0.5, which puts its top at height 0, and it reaches 20 m each way
// from the origin.
void EnemyArena::LoadArena(json objects) {
    objects.push_back(
        {{"name", "Ground"},
         {"position", {0, -0.5, 0}},
         {"components", json::array({{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}})}});
    // The counter gives each arena its own scene name, so one test can load several.
    const std::string name = "Arena" + std::to_string(++_arenas);
    _platform.Content().AddScene(name, {{"objects", std::move(objects)}});
    engine::Scene& arena = Scenes(Runtime()).LoadSceneImmediately(name);
    Scenes(Runtime()).SetActiveScene(arena);
    RunFrames(1);
}

void EnemyArena::LoadLevel(const std::string& name) {
    engine::Scene& level = Scenes(Runtime()).LoadSceneImmediately(name);
    Scenes(Runtime()).SetActiveScene(level);
    RunFrames(1);
}

// Writes the next state straight into the manager and applies it at once, which lets a test enter
// a state such as PREEND without playing up to it.
void EnemyArena::EnterState(game::GameState state) {
    Game()._nextGameState = state;
    Game().UpdateState();
}

void EnemyArena::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Runtime().RunFrame(Frame);
    }
}

void EnemyArena::RunSeconds(float seconds) {
    // Rounding keeps a float quotient just under a whole number from losing a frame: 0.55 s is 33
    // frames.
    RunFrames(static_cast<int>(std::lround(seconds / Frame)));
}

// A frame runs before each check, so even a condition that already holds costs one frame. With
// zero seconds nothing runs and the result is false.
bool EnemyArena::RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += Frame) {
        Runtime().RunFrame(Frame);
        if (done()) {
            return true;
        }
    }
    return false;
}

// The boulder starts unrotated at the given point and is thrown at once. The runtime keeps the
// object, so the reference is good only until the object is destroyed.
game::ThrowbableObject& EnemyArena::Throw(const glm::vec3& from, const glm::vec3& direction) {
    engine::TemplateRef boulder = _platform.Content().FindTemplate("Boulder");
    engine::GameObject& object = boulder->Instantiate(from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto& throwable = *object.GetComponent<game::ThrowbableObject>();
    throwable.Thrown(direction, ThrowForce);
    return throwable;
}

void EnemyArena::PutPlayer(const glm::vec3& position) {
    Player().GetGameObject().SetPosition(position);
}

// Effects are counted by their RemoveAfterDelay component, so anything else that carries one would
// count too.
int EnemyArena::CoinEffects() {
    return static_cast<int>(Runtime().FindComponents<game::RemoveAfterDelay>(true).size());
}

game::GameManager& EnemyArena::Game() {
    return *game::GameManager::Instance();
}

game::EnemyManager& EnemyArena::Enemies() {
    return *game::EnemyManager::Instance();
}

game::PlayerController& EnemyArena::Player() {
    return *Game().Player();
}

// The search goes through components, so an object is found by way of one it carries, and the
// first match wins. A missing name throws, so the returned pointer is never null.
engine::GameObject* EnemyArena::FindInactive(const std::string& name) {
    for (auto* component : Runtime().FindComponents<engine::Component>(true)) {
        if (component->GetGameObject().Name() == name) {
            return &component->GetGameObject();
        }
    }
    throw std::runtime_error("no object named " + name);
}

}  // namespace gametest
