#include "tests/game/GameWorld.h"

#include <ostream>
#include <sstream>
#include <stdexcept>

#include "engine/scene/SceneManager.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Storage.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "tests/game/StandIns.h"

namespace gametest {

namespace {
using nlohmann::json;

json Component(const std::string& type) {
    return {{"type", type}};
}

json Manager(const std::string& name, const std::string& type) {
    return {{"name", name}, {"components", json::array({Component(type)})}};
}

json Level(const std::string& name) {
    return {
        {"objects", json::array({{{"name", "Ground"}, {"scale", {20, 1, 40}}},
                                 {{"name", name + " Crate"},
                                  {"position", {0, 0.5, 3}},
                                  {"components", json::array({Component("ThrowbableObject")})}}})}};
}
}  // namespace

void PrintTo(const StateChange& change, std::ostream* out) {
    *out << "(" << game::GameStateName(change.current) << ", "
         << game::GameStateName(change.previous) << ")";
}

GameWorld::GameWorld(const std::optional<std::filesystem::path>& dataDirectory, Setup setup)
    : _calendar({{"Coins", 100},
                 {"Coins", 300},
                 {"Coins", 500},
                 {"Coins", 1000},
                 {"Coins", 1500},
                 {"Coins", 2000},
                 {"Gems", 5}}) {
    _runtime.GetLog().SetEchoToStandardError(false);
    _runtime.GetLog().AddListener([this](std::string_view line) { log.emplace_back(line); });
    _runtime.AddService(_storage);
    if (dataDirectory) {
        _storage.Open(*dataDirectory);
    }
    _runtime.AddService(_analytics);
    _runtime.AddService(_calendar);
    _runtime.AddService(_ads);

    game::RegisterGameComponents(_registry);
    _registry.Register<RecordingDesignManager>("RecordingDesignManager");

    _content.AddTemplate("SaveManager", Manager("SaveManager", "SaveManager"));
    _content.AddTemplate("DesignManager", Manager("DesignManager", "RecordingDesignManager"));
    _content.AddTemplate("Player", {{"name", "Player"},
                                    {"tag", "Player"},
                                    {"position", {4, 0, 4}},
                                    {"components", json::array({Component("PlayerController")})}});
    _content.AddTemplate("Camera", Manager("Camera", "CameraFollow"));
    _content.AddScene(
        "_boot",
        {{"objects",
          json::array(
              {{{"name", "GameManager"},
                {"components",
                 json::array({{{"type", "GameManager"},
                               {"totalLevels", setup.totalLevels},
                               {"isTesting", setup.isTesting},
                               {"SystemPrefabs", json::array({{{"template", "SaveManager"}},
                                                              {{"template", "DesignManager"}}})},
                               {"PlayerPrefab", {{"template", "Player"}}},
                               {"CameraPrefab", {{"template", "Camera"}}}}})}},
               // The menu's Play button is all of the screens the level loading touches.
               {{"name", "UIManager"},
                {"components", json::array({{{"type", "UIManager"},
                                             {"_mainMenu", {{"object", "MainMenuCanvas"}}}}})},
                {"children",
                 json::array(
                     {{{"name", "MainMenuCanvas"},
                       {"components", json::array({{{"type", "MainMenu"},
                                                    {"_playButton", {{"object", "PlayButton"}}}}})},
                       {"children", json::array({{{"name", "PlayButton"}}})}}})}},
               Manager("ThirdPartyManager", "ThirdPartyManager"),
               Manager("AnalyticsManager", "AnalyticsManager"),
               Manager("AdsManager", "AdsManager")})}});
    for (const char* name :
         {"Level1", "Level2", "Level3", "Level4", "Level5", "Level101", "TestScene"}) {
        _content.AddScene(name, Level(name));
    }
}

GameWorld::~GameWorld() {
    _runtime.Scenes().UnloadAll();
    _runtime.RemoveService(_ads);
    _runtime.RemoveService(_calendar);
    _runtime.RemoveService(_analytics);
    _runtime.RemoveService(_storage);
}

void GameWorld::LoadBootScene() {
    engine::SceneManager& scenes = _runtime.Scenes();
    scenes.SetPermanentScene(scenes.LoadSceneImmediately("_boot"));
    // Before the first frame, so that the BOOT announcement is seen too.
    Game().OnGameStateChange.Subscribe(_recorderLife, _runtime.GetLog(),
                                       [this](game::GameState current, game::GameState previous) {
                                           states.push_back({current, previous});
                                       });
}

void GameWorld::Boot() {
    LoadBootScene();
    if (!RunUntilState(game::GameState::MAINMENU)) {
        throw std::runtime_error("the game did not reach the main menu");
    }
}

void GameWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        _runtime.RunFrame(1.0f / 60.0f);
    }
}

bool GameWorld::RunUntilState(game::GameState state, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        _runtime.RunFrame(1.0f / 60.0f);
        if (game::GameManager* gameManager = game::GameManager::Instance();
            gameManager && gameManager->_currentGameState == state) {
            return true;
        }
    }
    return false;
}

void GameWorld::PlayLevel(int index) {
    Game().LoadNextLevel(true, index);
    if (!RunUntilState(game::GameState::RUNGAME)) {
        throw std::runtime_error("level " + std::to_string(index) + " did not start");
    }
}

game::GameManager& GameWorld::Game() {
    game::GameManager* gameManager = game::GameManager::Instance();
    if (gameManager == nullptr) {
        throw std::runtime_error("there is no game manager");
    }
    return *gameManager;
}

game::SaveManager& GameWorld::Saves() {
    game::SaveManager* saves = game::SaveManager::Instance();
    if (saves == nullptr) {
        throw std::runtime_error("there is no save manager");
    }
    return *saves;
}

game::PlayerController& GameWorld::Player() {
    return *Game().Player();
}

bool GameWorld::PlayOffered() {
    engine::GameObject* play = _runtime.FindByName("PlayButton");
    return play != nullptr && play->ActiveSelf();
}

RecordingDesignManager& GameWorld::Design() {
    return dynamic_cast<RecordingDesignManager&>(*game::DesignManager::Instance());
}

int GameWorld::LogLinesWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : log) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::vector<nlohmann::json> GameWorld::AnalyticsEvents() const {
    std::vector<nlohmann::json> events;
    const std::optional<std::vector<std::string>> lines =
        engine::Files(_runtime).ReadLines(engine::LocalAnalyticsService::FileName);
    for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

}  // namespace gametest
