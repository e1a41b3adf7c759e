#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/FrameService.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/core/GameState.h"
#include "tests/support/TempDirectory.h"

namespace game {
class GameManager;
class PlayerController;
class ThrowbableObject;
}  // namespace game

namespace gametest {

// A headless game with the shipped player template on a 60 × 60 m floor named "Ground":
// a game manager makes the player at boot as in the real game, and the tests move it
// between states by hand. Real physics, real input.
class PlayerWorld {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    PlayerWorld();
    ~PlayerWorld();

    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    engine::Runtime& Runtime() { return _platform.GetRuntime(); }
    engine::Input& Input() { return _platform.GetInput(); }
    engine::ContentLibrary& Content() { return _platform.Content(); }
    game::GameManager& Game();
    game::PlayerController& Player();
    engine::GameObject& PlayerObject();

    // Runs the state change as the game manager does.
    void Enter(game::GameState state);
    // A fresh run of level `level` (1 is the tutorial).
    void StartRun(int level = 2);
    void RunFrames(int count);
    void RunSeconds(float seconds);

    // A loose box prop with a body and a throwable, `size` metres across.
    engine::GameObject& AddProp(const std::string& name, glm::vec3 position, float mass = 5.0f,
                                float size = 0.8f);
    // A static box collider without a body (a wall, a crate top, a floor).
    engine::GameObject& AddBlock(const std::string& name, glm::vec3 position, glm::vec3 size);

    // Finger events, delivered at the start of the next frame as a screen delivers them.
    void FingerDown(int finger, glm::vec2 position);
    void FingerMove(int finger, glm::vec2 position);
    void FingerUp(int finger, glm::vec2 position);
    // Any other input event (the mouse), delivered the same way.
    void Queue(std::function<void(engine::Input&)> event) { _feeder.Queue(std::move(event)); }

    // One finger: down at `from`, dragged to `to` over a frame, held.
    void Swipe(glm::vec2 from, glm::vec2 to);
    // Swipes up from the middle of the screen and runs until `prop` is carried.
    bool RunInto(engine::GameObject& prop, int maxFrames = 60);

    std::vector<std::string> log;

private:
    // Runs the queued finger events as the platform's input source.
    class FingerFeeder : public engine::FrameService {
    public:
        explicit FingerFeeder(engine::Input& input) : _input(input) {}
        void Queue(std::function<void(engine::Input&)> event) {
            _queued.push_back(std::move(event));
        }
        void PollPlatformEvents(engine::Runtime& runtime) override;

    private:
        engine::Input& _input;
        std::vector<std::function<void(engine::Input&)>> _queued;
    };

    testsupport::TempDirectory _data;
    engine::Platform _platform{engine::Platform::Output::Headless};
    FingerFeeder _feeder{_platform.GetInput()};
};

}  // namespace gametest
