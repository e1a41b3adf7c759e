/*
 * Boots a small game built from in-memory content and checks what the state observer reports about
 * it, through direct queries and through the events written to a trace file. The fixture registers
 * the components, templates and scenes, Boot loads the permanent scene, and two frames bring the
 * game to its main menu. The tests then drive the GameManager directly and compare the observer's
 * answers, or the events read back, with what they did. Reading the trace closes it, so that comes
 * last in a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation/GameStateObserver.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/CoinBalance.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;

// The boot scene and one level, as the shipped content has them, run headless with the
// trace going to a file.
class GameStateObserverTest : public ::testing::Test {
protected:
    GameStateObserverTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tossfall-observer-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer. The folder it
        // creates is unique, so test processes running side by side do not share files.
        _folder = ::mkdtemp(pattern.data());
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.AddService(_storage);
        _storage.Open(_folder / "data");
        // Opened before any scene is loaded, so the state changes of the boot are in the file too.
        _runtime.GetTrace().Open((_folder / "trace.jsonl").string());
        _runtime.AddService(_observer);
        game::RegisterGameComponents(_registry);
        // The GameManager entry of the boot scene refers to both templates by name, so the names
        // here and there must match.
        _content.AddTemplate("SaveManager",
                             {{"components", json::array({{{"type", "SaveManager"}}})}});
        _content.AddTemplate(
            "Player",
            {{"name", "Player"}, {"components", json::array({{{"type", "PlayerController"}}})}});
        _content.AddScene(
            "_boot",
            {{"objects",
              json::array(
                  {{{"name", "GameManager"},
                    {"components",
                     json::array({{{"type", "GameManager"},
                                   {"SystemPrefabs", json::array({{{"template", "SaveManager"}}})},
                                   {"PlayerPrefab", {{"template", "Player"}}}}})}}})}});
        // A bare level is enough: the tests need one to be loaded, and the probe expects no
        // enemies or boss in it.
        _content.AddScene("Level1", {{"objects", json::array({{{"name", "Ground"}}})}});
    }
    ~GameStateObserverTest() override {
        // The scenes go first, while the services their components may use are still registered.
        // The services then leave the runtime before the members behind them are destroyed.
        Scenes(_runtime).UnloadAll();
        _runtime.RemoveService(_observer);
        _runtime.RemoveService(_storage);
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not end the test program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // The GameManager exists when this returns, but it enters its first state only in the frames
    // that follow.
    void Boot() {
        Scenes(_runtime).SetPermanentScene(Scenes(_runtime).LoadSceneImmediately("_boot"));
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            _runtime.RunFrame(1.0f / 60.0f);
        }
    }
    // The fields after t, frame and ev of every traced event named `name`.
    std::vector<json> Traced(const std::string& name) {
        // Closing puts everything written so far into the file before it is read. The tests call
        // this once, at their end.
        _runtime.GetTrace().Close();
        std::vector<json> events;
        std::ifstream file(_folder / "trace.jsonl");
        for (std::string line; std::getline(file, line);) {
            json event = json::parse(line);
            if (event["ev"] == name) {
                // Times and frame numbers are dropped so that the tests can compare whole events
                // exactly.
                event.erase("t");
                event.erase("frame");
                event.erase("ev");
                events.push_back(event);
            }
        }
        return events;
    }
    // Dereferences the singleton, so it may be used only after Boot has created the GameManager.
    game::GameManager& Game() { return *game::GameManager::Instance(); }

    std::filesystem::path _folder;
    engine::Runtime _runtime;
    // The members below are built from the ones above them, so their order matters.
    engine::Storage _storage{_runtime};
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
    engine::SceneManager _scenes{_runtime, _content};
    app::GameStateObserver _observer{_runtime};
};

TEST_F(GameStateObserverTest, EveryStateChangeIsTracedAndWaitSeesOnlyEnteredStates) {
    Boot();
    // The game manager exists but has entered nothing yet.
    EXPECT_EQ(_observer.StateName(), std::nullopt);
    RunFrames(2);
    EXPECT_EQ(_observer.StateName(), "MAINMENU");

    Game().StartGame();
    Game().EndGame(false);

    // The first event names MAINMENU as the previous state although StateName was still empty
    // before it. A prev value is therefore no proof that the state was ever entered.
    EXPECT_THAT(Traced("state"), ElementsAre(json{{"cur", "BOOT"}, {"prev", "MAINMENU"}},
                                             json{{"cur", "MAINMENU"}, {"prev", "BOOT"}},
                                             json{{"cur", "RUNGAME"}, {"prev", "MAINMENU"}},
                                             json{{"cur", "ENDGAME"}, {"prev", "RUNGAME"}}));
}

TEST_F(GameStateObserverTest, CoinsAreTracedOnceAFrameWhenTheBalanceChanged) {
    Boot();
    RunFrames(2);
    gametest::SetCoinBalance(Game(), 10);
    // No frame runs between the two changes, so 10 is replaced unseen. The three frames that
    // follow give one event for 25, not three.
    gametest::SetCoinBalance(Game(), 25);
    RunFrames(3);
    gametest::SetCoinBalance(Game(), 15);
    RunFrames(1);
    EXPECT_THAT(Traced("coins"), ElementsAre(json{{"value", 25}}, json{{"value", 15}}));
}

TEST_F(GameStateObserverTest, EveryEndGameCountsAsAnEndedLevel) {
    Boot();
    RunFrames(2);
    EXPECT_EQ(_observer.LevelsEnded(), 0);
    // Both values of the flag count: one EndGame(true) and one EndGame(false) make 2.
    Game().StartGame();
    Game().EndGame(true);
    Game().LoadNextLevel(true, 1);
    RunFrames(1);
    Game().EndGame(false);
    // Entering ENDGAME by other means ends no level.
    Game().StatechangedtoEndGame();
    EXPECT_EQ(_observer.LevelsEnded(), 2);
}

TEST_F(GameStateObserverTest, ProbeAndEndReadTheGame) {
    Boot();
    RunFrames(2);
    gametest::SetCoinBalance(Game(), 42);
    Game().Player()->GetGameObject().SetPosition({1.0f, 0.0f, -2.5f});
    Game().Player()->GetGameObject().SetEulerAngles({0.0f, 90.0f, 0.0f});

    // No frame runs after the changes above, so the probe has to read the game at the moment of
    // the call.
    const json probe = _observer.Probe();
    EXPECT_EQ(probe["state"], "MAINMENU");
    EXPECT_EQ(probe["level"], "Level1");
    EXPECT_EQ(probe["coins"], 42);
    // These values are exact in float, so they equal the JSON doubles without a tolerance.
    EXPECT_EQ(probe["player"]["pos"], json({1.0, 0.0, -2.5}));
    EXPECT_EQ(probe["player"]["yaw"], 90.0);
    EXPECT_EQ(probe["player"]["carrying"], false);
    EXPECT_EQ(probe["player"]["dead"], false);
    // The test level has no enemies and no boss.
    EXPECT_EQ(probe["enemies"], (json{{"alive", 0}, {"dead", 0}}));
    // The probe is const, and a const json must not be indexed with a missing key, so "boss" has
    // to be present and hold null.
    EXPECT_EQ(probe["boss"], nullptr);
    EXPECT_EQ(json(_observer.EndFields()),
              (json{{"state", "MAINMENU"}, {"coins", 42}, {"level", "Level1"}}));
}

}  // namespace
