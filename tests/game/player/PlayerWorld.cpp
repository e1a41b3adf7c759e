/*
 * Builds the world shared by the player tests: a platform with real game components, a scene
 * holding a game manager and a floor, and an input source that tests can script. Finger calls do
 * not act at once; they are queued in the feeder and replayed into the engine's input when a frame
 * polls it. State changes made through Enter take effect immediately, without a frame. Time passes
 * only through RunFrames, in fixed steps, and the other helpers that need it build on that.
 */
#include "tests/game/player/PlayerWorld.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"

namespace gametest {

namespace {
using nlohmann::json;

constexpr int kFinger = 1;
const glm::vec2 kScreenMiddle{360.0f, 640.0f};
}  // namespace

// The order matters: component types are registered and the content scanned before the scene is
// loaded, since the scene names components by type and refers to the Player template. The feeder
// is attached before the first frame.
PlayerWorld::PlayerWorld() {
    _platform.AddInputSource(_feeder);
    engine::Runtime& runtime = Runtime();
    runtime.GetLog().SetEchoToStandardError(false);
    runtime.GetLog().AddListener([this](std::string_view line) { log.emplace_back(line); });
    engine::GetStorage(runtime).Open(_data.Path());
    game::RegisterGameComponents(_platform.Registry());
    engine::ContentLibrary& content = _platform.Content();
    content.Scan(TOSSFALL_CONTENT_DIR);
    content.AddScene(
        "PlayerTest",
        {{"objects", json::array({{{"name", "GameManager"},
                                   {"components",
                                    json::array({{{"type", "GameManager"},
                                                  {"PlayerPrefab", {{"template", "Player"}}}}})}},
                                  {{"name", "Ground"},
                                   {"position", {0, -0.5, 0}},
                                   {"scale", {60, 1, 60}},
                                   {"components", json::array({{{"type", "BoxCollider"}}})}}})}});
    engine::SceneManager& scenes = Scenes(runtime);
    scenes.SetPermanentScene(scenes.LoadSceneImmediately("PlayerTest"));
    // First activations: the game manager boots and makes the player.
    RunFrames(1);
}

// Scenes are unloaded while the members are still alive, and the platform lets go of the feeder
// before that member is destroyed.
PlayerWorld::~PlayerWorld() {
    Scenes(Runtime()).UnloadAll();
    _platform.RemoveInputSource(_feeder);
}

void PlayerWorld::FingerFeeder::PollPlatformEvents(engine::Runtime& /*runtime*/) {
    std::vector<std::function<void(engine::Input&)>> now;
    // The queue is emptied by a swap before the events run, so one that is queued during the
    // replay waits for the next poll and does not disturb the loop.
    now.swap(_queued);
    for (auto& event : now) {
        event(_input);
    }
}

void PlayerWorld::FingerDown(int finger, glm::vec2 position) {
    // Finger and position are captured by copy, because the event runs in a later frame when the
    // arguments no longer exist.
    _feeder.Queue([=](engine::Input& input) { input.FingerDown(finger, position); });
}

void PlayerWorld::FingerMove(int finger, glm::vec2 position) {
    _feeder.Queue([=](engine::Input& input) { input.FingerMove(finger, position); });
}

void PlayerWorld::FingerUp(int finger, glm::vec2 position) {
    _feeder.Queue([=](engine::Input& input) { input.FingerUp(finger, position); });
}

game::GameManager& PlayerWorld::Game() {
    return *game::GameManager::Instance();
}

game::PlayerController& PlayerWorld::Player() {
    // Valid only while the game manager has a player; a test that doubts it checks Game().Player()
    // first.
    return *Game().Player();
}

engine::GameObject& PlayerWorld::PlayerObject() {
    return Player().GetGameObject();
}

void PlayerWorld::Enter(game::GameState state) {
    // The target state has to be stored first, as UpdateState takes no argument and moves to what
    // it finds there.
    Game()._nextGameState = state;
    Game().UpdateState();
}

void PlayerWorld::StartRun(int level) {
    // The level index is set before the state changes so that the run starts with the right level.
    Game()._currentLevelIndex = level;
    Enter(game::GameState::RUNGAME);
    // Let the body settle on the floor.
    RunFrames(5);
}

void PlayerWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Runtime().RunFrame(FrameSeconds);
    }
}

void PlayerWorld::RunSeconds(float seconds) {
    // Rounds up to whole frames, so at least the requested time passes, and any positive time runs
    // one frame or more.
    RunFrames(static_cast<int>(std::ceil(seconds / FrameSeconds)));
}

engine::GameObject& PlayerWorld::AddProp(const std::string& name, glm::vec3 position, float mass,
                                         float size) {
    engine::GameObject& prop = Runtime().CreateObject(name);
    prop.SetPosition(position);
    prop.AddComponent<engine::BoxCollider>().size = glm::vec3(size);
    engine::Rigidbody& body = prop.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    // Added after the collider and the body, so both are already on the object when this component
    // arrives.
    prop.AddComponent<game::ThrowbableObject>();
    return prop;
}

engine::GameObject& PlayerWorld::AddBlock(const std::string& name, glm::vec3 position,
                                          glm::vec3 size) {
    engine::GameObject& block = Runtime().CreateObject(name);
    block.SetPosition(position);
    // A block gets no rigidbody, so it stays where it is put and serves as fixed ground or an
    // obstacle.
    block.AddComponent<engine::BoxCollider>().size = size;
    return block;
}

void PlayerWorld::Swipe(glm::vec2 from, glm::vec2 to) {
    FingerDown(kFinger, from);
    // The press and the move go into separate frames, so the player sees where the touch began
    // before it moves. The finger stays down afterwards, and the caller has to lift it.
    RunFrames(1);
    FingerMove(kFinger, to);
    RunFrames(1);
}

// Swipes up, which runs along +z, so the prop has to stand in that lane and a run must have
// started. It checks before each frame and gives up with false after maxFrames. On success the
// finger is still down and the player still running.
bool PlayerWorld::RunInto(engine::GameObject& prop, int maxFrames) {
    Swipe(kScreenMiddle, kScreenMiddle + glm::vec2(0.0f, 200.0f));
    game::ThrowbableObject* throwable = prop.GetComponent<game::ThrowbableObject>();
    for (int i = 0; i < maxFrames; ++i) {
        // The identity check matters when several props are about: carrying a different one is not
        // a success.
        if (Player().IsCarrying() && Player().Throwable() == throwable) {
            return true;
        }
        RunFrames(1);
    }
    return false;
}

}  // namespace gametest
