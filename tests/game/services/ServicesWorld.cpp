/*
 * Builds a headless game over a temporary data directory and moves it to the points the service
 * tests start from. The constructor connects log, trace, storage and content and adds the
 * services; Boot then loads the scene. Boot has to come before Game, Ads, Services and Design,
 * which dereference the managers' shared instances without a check. Waits and state changes all go
 * through RunFrames with a fixed step.
 */
#include "tests/game/services/ServicesWorld.h"

#include <fstream>
#include <stdexcept>

#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/services/AdsManager.h"
#include "game/services/ThirdPartyManager.h"

namespace gametest {

namespace {
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr const char* TraceFile = "trace.jsonl";
}  // namespace

// `_ads` takes the runtime from `_platform`, which works because the header declares `_platform`
// first.
ServicesWorld::ServicesWorld(Setup setup)
    : _ads(_platform.GetRuntime(), setup.fill, setup.ending),
      _calendar({{"Coins", 100},
                 {"Coins", 300},
                 {"Coins", 500},
                 {"Coins", 1000},
                 {"Coins", 1500},
                 {"Coins", 2000},
                 {"Gems", 25}}) {
    engine::Runtime& runtime = Runtime();
    runtime.GetLog().SetEchoToStandardError(false);
    // Added before the rest of the setup so that its lines are caught too. The view is copied into
    // a string of the world's own.
    runtime.GetLog().AddListener([this](std::string_view line) { log.emplace_back(line); });
    runtime.GetTrace().Open((_data.Path() / TraceFile).string());
    runtime.SetEditor(setup.editor);
    engine::GetStorage(runtime).Open(_data.Path());
    game::RegisterGameComponents(_platform.Registry());
    content::SoundLibrary::AddTo(_platform.Content());
    content::RegisterProceduralTextures(_platform.GetRenderer().Textures());
    content::IconSet::AddTo(_platform.Ui().Sprites());
    _platform.Content().Scan(TOSSFALL_CONTENT_DIR);
    runtime.AddService(_ads);
    // A fixed date, set before the calendar opens, keeps the claims independent of the machine's
    // clock.
    _calendar.SetToday(std::chrono::sys_days{std::chrono::year{2026} / 12 / 20});
    _calendar.Open(runtime);
    runtime.AddService(_calendar);
}

ServicesWorld::~ServicesWorld() {
    // Scenes go first, while the services are still registered for components that are being torn
    // down. The services are members of this world, so they must leave the runtime before they are
    // destroyed.
    Scenes(Runtime()).UnloadAll();
    Runtime().RemoveService(_calendar);
    Runtime().RemoveService(_ads);
    Runtime().GetTrace().Close();
}

void ServicesWorld::Boot() {
    Scenes(Runtime()).LoadPermanentScene("_boot");
    // Game() needs the loaded scene, so changes made during the load itself are not in `states`.
    Game().OnGameStateChange.Subscribe(_recorderLife, Runtime().GetLog(),
                                       [this](game::GameState current, game::GameState previous) {
                                           states.push_back({current, previous});
                                       });
    // The menu and the first loads of both adverts.
    RunSeconds(1.5);
    if (Game()._currentGameState != game::GameState::MAINMENU) {
        throw std::runtime_error("the game did not reach the main menu");
    }
}

void ServicesWorld::ReachReviveOffer() {
    Game().LoadNextLevel(true, 1);
    // Gives the level up to 600 frames, or 10 s, and stops at the first frame in which the run is
    // on.
    for (int i = 0; i < 600 && Game()._currentGameState != game::GameState::RUNGAME; ++i) {
        RunFrames(1);
    }
    if (Game()._currentGameState != game::GameState::RUNGAME) {
        throw std::runtime_error("level 1 did not start");
    }
    // As a catch with an offer enters it.
    Game()._nextGameState = game::GameState::PREEND;
    Game().UpdateState();
    RunFrames(1);
}

void ServicesWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Runtime().RunFrame(FrameSeconds);
    }
}

void ServicesWorld::RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame. The float step is slightly more than 1/60, so 0.5 s
    // comes to 29.999998 frames, which a plain cast would cut to 29 instead of 30.
    RunFrames(static_cast<int>(seconds / FrameSeconds + 0.5));
}

game::GameManager& ServicesWorld::Game() {
    return *game::GameManager::Instance();
}

game::AdsManager& ServicesWorld::Ads() {
    return *game::AdsManager::myAdsManager.Get();
}

game::ThirdPartyManager& ServicesWorld::Services() {
    return *game::ThirdPartyManager::Instance.Get();
}

game::DesignManager& ServicesWorld::Design() {
    return *game::DesignManager::Instance();
}

std::vector<nlohmann::json> ServicesWorld::Trace() {
    // Closing writes out what is still buffered; without it the last lines could be absent from
    // the file.
    Runtime().GetTrace().Close();
    std::vector<nlohmann::json> lines;
    std::ifstream file(_data.Path() / TraceFile);
    for (std::string line; std::getline(file, line);) {
        // A malformed line makes parse throw, which fails the test that asked for the trace.
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

}  // namespace gametest
