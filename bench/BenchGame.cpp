/*
 * Sets up the game in a process for the benchmarks and takes it down again. Construction creates
 * an empty data directory and the platform, registers components and content, opens storage and
 * adds three local services. BootToMainMenu then advances frames until the game reports its menu,
 * and destruction takes the pieces apart in a fixed order. Separate helpers read this process's
 * memory figures.
 */
#include "bench/BenchGame.h"

#include <fstream>
#include <random>
#include <sstream>

#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"

namespace bench {

namespace {
constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;

// The random number keeps runs apart, and remove_all clears any leftover directory should a number
// repeat.
std::filesystem::path FreshDataDirectory() {
    std::random_device device;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tossfall-bench-" + std::to_string(device()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// Finds the line starting with the field name and a colon, so "VmRSS: 204800 kB" gives 200. An
// unreadable file or absent field gives 0.
double StatusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            double kibibytes = 0.0;
            value >> kibibytes;
            return kibibytes / 1024.0;
        }
    }
    return 0.0;
}
}  // namespace

std::filesystem::path ContentFolder() {
    return TOSSFALL_BENCH_CONTENT;
}

double ResidentMiB() {
    return StatusMiB("VmRSS");
}

double PeakResidentMiB() {
    return StatusMiB("VmHWM");
}

BenchGame::BenchGame(engine::Platform::Output output)
    : _dataDirectory(FreshDataDirectory()), _platform(std::make_unique<engine::Platform>(output)) {
    engine::Runtime& runtime = Runtime();
    runtime.GetLog().SetEchoToStandardError(false);
    game::RegisterGameComponents(_platform->Registry());
    content::SoundLibrary::AddTo(_platform->Content());
    content::RegisterProceduralTextures(_platform->GetRenderer().Textures());
    content::IconSet::AddTo(_platform->Ui().Sprites());
    _platform->Content().Scan(ContentFolder());
    engine::GetStorage(runtime).Open(_dataDirectory);

    _analytics = std::make_unique<engine::LocalAnalyticsService>(runtime);
    _ads = std::make_unique<engine::LocalAdsService>(runtime, engine::LocalAdsService::Fill::Fill,
                                                     engine::LocalAdsService::Ending::Earn);
    _calendar = std::make_unique<engine::DailyRewardCalendar>(
        std::vector<engine::DailyReward>{{"Coins", 100},
                                         {"Coins", 300},
                                         {"Coins", 500},
                                         {"Coins", 1000},
                                         {"Coins", 1500},
                                         {"Coins", 2000},
                                         {"Gems", 25}});
    // The runtime is handed references while this object keeps ownership, so each service must be
    // removed before its pointer is destroyed.
    runtime.AddService(*_analytics);
    runtime.AddService(*_ads);
    _calendar->Open(runtime);
    runtime.AddService(*_calendar);
}

// Scenes go first, while the services are still registered. The platform is reset by hand because
// members outlive the destructor's body, and the directory must not be deleted under a running
// platform.
BenchGame::~BenchGame() {
    Scenes(Runtime()).UnloadAll();
    Runtime().RemoveService(*_calendar);
    Runtime().RemoveService(*_ads);
    Runtime().RemoveService(*_analytics);
    _platform.reset();
    // With an error code, a failed deletion doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_dataDirectory, ignored);
}

bool BenchGame::BootToMainMenu(int maxFrames) {
    Scenes(Runtime()).LoadPermanentScene("_boot");
    for (int frame = 0; frame < maxFrames; ++frame) {
        RunFrame(HeadlessFrameSeconds);
        // The menu state alone isn't enough: scene operations must have finished too.
        if (const game::GameManager* gameManager = Game();
            gameManager && gameManager->CurrentGameState() == game::GameState::MAINMENU &&
            !Scenes(Runtime()).HasPendingOperations()) {
            return true;
        }
    }
    return false;
}

game::GameManager* BenchGame::Game() const {
    return game::GameManager::Instance();
}

}  // namespace bench
