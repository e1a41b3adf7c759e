#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "game/core/GameState.h"
#include "tests/game/ScriptedInput.h"

namespace game {
class CameraFollow;
class DesignManager;
class GameManager;
class PlayerController;
class SaveManager;
}  // namespace game

namespace gametest {

struct StateChange {
    game::GameState current;
    game::GameState previous;
    bool operator==(const StateChange&) const = default;
};
void PrintTo(const StateChange& change, std::ostream* out);

// One run of the whole game on a headless platform, with every engine service running, on
// a data directory that may outlive it (the next run of the app uses the same one), or without
// one: then what it stores lasts the run only. A boot
// scene laid out as the shipped one around the shipped screens, the real camera rig and
// design manager (with the shipped preview studio), a plain player, the local analytics,
// the daily reward calendar and, unless told otherwise, the local advertising service; and
// tiny levels Level1 to Level20, Level101 and TestScene, each a floor and a crate.
class GameWorld {
public:
    struct Setup {
        int totalLevels = 3;
        bool isTesting = false;
        // Replaces the design manager's fields; by default 5 player skins, 4 enemy skins
        // and 8 celebrations.
        nlohmann::json design = nlohmann::json::object();
        // The design manager records its sky colours instead of tweening them (SkyColours()).
        bool recordSkyColours = false;
        // The local advertising service runs (Ads()); without it the advert wrapper grants
        // every reward on its next frame, as it does where no adverts are offered.
        bool adverts = true;
    };

    GameWorld(const std::optional<std::filesystem::path>& dataDirectory, Setup setup);
    explicit GameWorld(const std::optional<std::filesystem::path>& dataDirectory)
        : GameWorld(dataDirectory, {}) {}
    // Unloads everything as the app does at exit, destruction hooks included.
    ~GameWorld();

    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Loads the boot scene and runs frames until the main menu is up.
    void Boot();
    // Loads the boot scene only; no frame runs.
    void LoadBootScene();

    void RunFrames(int count);
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // False when the state was not reached within `maxFrames`.
    bool RunUntilState(game::GameState state, int maxFrames = 60);
    // Asks for level `index` for play and runs until the run is on.
    void PlayLevel(int index);

    engine::Platform& GetPlatform() { return _platform; }
    engine::Runtime& Runtime() { return _platform.GetRuntime(); }
    engine::ContentLibrary& Content() { return _platform.Content(); }
    // Given to the input at the start of the next frame.
    void Input(std::function<void(engine::Input&)> action) { _input.Next(std::move(action)); }
    engine::DailyRewardCalendar& Calendar() { return _calendar; }
    // The advertising service: adverts load and stay on screen until a test ends them.
    engine::LocalAdsService& Ads() { return _ads; }

    game::GameManager& Game();
    game::SaveManager& Saves();
    game::DesignManager& Design();
    game::PlayerController& Player();
    game::CameraFollow& Rig();
    // Every sky colour the design manager was asked for, in order ("normal", "won",
    // "failed"); only with `recordSkyColours`.
    std::vector<std::string>& SkyColours();

    // Scene objects by name, hidden screens included, and what a player does with them.
    engine::GameObject& Object(const std::string& name);
    void Press(const std::string& name);
    std::string TextOf(const std::string& name);
    // Whether the main menu still offers Play.
    bool PlayOffered();

    // Every raise of the state-change event since the boot scene was loaded.
    std::vector<StateChange> states;
    // Every line of the platform log.
    std::vector<std::string> log;
    // Lines of the log that contain `text`.
    int LogLinesWith(const std::string& text) const;

    // analytics.jsonl, one object per line.
    std::vector<nlohmann::json> AnalyticsEvents() const;

private:
    bool _advertsRun;
    engine::Platform _platform{engine::Platform::Output::Headless};
    ScriptedInput _input{_platform.GetInput()};
    engine::LocalAnalyticsService _analytics{_platform.GetRuntime()};
    engine::DailyRewardCalendar _calendar;
    engine::LocalAdsService _ads{_platform.GetRuntime(), engine::LocalAdsService::Fill::Fill,
                                 engine::LocalAdsService::Ending::Manual};
    engine::Object _recorderLife;
};

}  // namespace gametest
