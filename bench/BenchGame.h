#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalAnalyticsService.h"

namespace game {
class GameManager;
}

namespace bench {

// The whole game as the tossfall program sets it up, in this process: the platform, the
// game's components, the shipped content, the local services and a fresh, empty data
// directory (a first boot). Headless unless a GL context is current and Window is asked
// for. Nothing is drawn headless; everything else runs as in the game.
class BenchGame {
public:
    explicit BenchGame(engine::Platform::Output output = engine::Platform::Output::Headless);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Loads the shipped boot scene and runs headless frames until the main menu is up;
    // false when it is not up within `maxFrames`.
    bool BootToMainMenu(int maxFrames = 1200);
    void RunFrame(float seconds) { Runtime().RunFrame(seconds); }

    engine::Platform& Platform() { return *_platform; }
    engine::Runtime& Runtime() { return _platform->GetRuntime(); }
    game::GameManager* Game() const;

private:
    std::filesystem::path _dataDirectory;
    std::unique_ptr<engine::Platform> _platform;
    std::unique_ptr<engine::LocalAnalyticsService> _analytics;
    std::unique_ptr<engine::LocalAdsService> _ads;
    std::unique_ptr<engine::DailyRewardCalendar> _calendar;
};

// The shipped content folder.
std::filesystem::path ContentFolder();
// Resident and peak resident memory of this process, in MiB (Linux /proc).
double ResidentMiB();
double PeakResidentMiB();

}  // namespace bench
