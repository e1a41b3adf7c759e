#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/storage/Storage.h"
#include "game/core/GameState.h"

namespace game {
class GameManager;
class PlayerController;
class SaveManager;
}  // namespace game

namespace gametest {

class RecordingDesignManager;

struct StateChange {
    game::GameState current;
    game::GameState previous;
    bool operator==(const StateChange&) const = default;
};
void PrintTo(const StateChange& change, std::ostream* out);

// One run of the game, headless, on a data directory that may outlive it (the next run
// of the app uses the same one), or without one: then what it stores lasts the run only. The
// content is small and made in code: a boot scene laid out as the shipped one (the design manager
// records the game manager's calls to it; the menu is only its Play button), the local advertising
// service, and tiny levels Level1 to Level5, Level101 and TestScene, each a floor and a crate.
class GameWorld {
public:
    struct Setup {
        int totalLevels = 3;
        bool isTesting = false;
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
    // False when the state was not reached within `maxFrames`.
    bool RunUntilState(game::GameState state, int maxFrames = 30);
    // Asks for level `index` for play and runs until the run is on.
    void PlayLevel(int index);

    engine::Runtime& Runtime() { return _runtime; }
    engine::ContentLibrary& Content() { return _content; }
    engine::DailyRewardCalendar& Calendar() { return _calendar; }
    game::GameManager& Game();
    game::SaveManager& Saves();
    game::PlayerController& Player();
    // Whether the main menu still offers Play.
    bool PlayOffered();
    RecordingDesignManager& Design();
    // The advertising service: adverts load and stay on screen until a test ends them.
    engine::LocalAdsService& Ads() { return _ads; }

    // Every raise of the state-change event since the boot scene was loaded.
    std::vector<StateChange> states;
    // Every line of the platform log.
    std::vector<std::string> log;
    // Lines of the log that contain `text`.
    int LogLinesWith(const std::string& text) const;

    // analytics.jsonl, one object per line.
    std::vector<nlohmann::json> AnalyticsEvents() const;

private:
    engine::Runtime _runtime;
    engine::Storage _storage{_runtime};
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
    engine::LocalAnalyticsService _analytics{_runtime};
    engine::DailyRewardCalendar _calendar;
    engine::LocalAdsService _ads{_runtime, engine::LocalAdsService::Fill::Fill,
                                 engine::LocalAdsService::Ending::Manual};
    engine::Object _recorderLife;
};

}  // namespace gametest
