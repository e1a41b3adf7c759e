#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "game/core/GameState.h"
#include "tests/game/ui/ScriptedInput.h"

namespace game {
class CameraFollow;
class DesignManager;
class GameManager;
class SaveManager;
}  // namespace game

namespace gametest {

// The whole game on a headless platform, with every engine service running: a boot scene
// laid out as the shipped one around the real camera rig and design manager, a plain
// player, and tiny levels Level1 to Level9, Level17 and Level101 (a floor each). The design
// manager carries the shipped preview studio.
// `design` replaces the design manager's fields; by default 5 player skins, 4 enemy skins
// and 8 celebrations.
class PlatformGame {
public:
    explicit PlatformGame(const std::filesystem::path& dataDirectory,
                          nlohmann::json design = nlohmann::json::object());
    ~PlatformGame();
    PlatformGame(const PlatformGame&) = delete;
    PlatformGame& operator=(const PlatformGame&) = delete;

    // Loads the boot scene and runs frames until the main menu is up.
    void Boot();
    void RunFrames(int count);
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool RunUntilState(game::GameState state, int maxFrames = 60);
    // Asks for level `index` for play and runs until the run is on.
    void PlayLevel(int index);

    engine::Platform& GetPlatform() { return _platform; }
    // Given to the input at the start of the next frame.
    void Input(std::function<void(engine::Input&)> action) { _input.Next(std::move(action)); }
    engine::Runtime& Runtime() { return _platform.GetRuntime(); }
    game::GameManager& Game();
    game::SaveManager& Saves();
    game::DesignManager& Design();
    game::CameraFollow& Rig();
    // Scene objects by name, and what a player does with them.
    engine::GameObject& Object(const std::string& name);
    void Press(const std::string& name);
    std::string TextOf(const std::string& name);
    // Lines of the platform log that contain `text`.
    int LogLinesWith(const std::string& text) const;

    std::vector<std::string> log;

private:
    engine::Platform _platform{engine::Platform::Output::Headless};
    ScriptedInput _input{_platform.GetInput()};
};

}  // namespace gametest
