/*
 * Follows level events to the two places they end up: the analytics file in the data folder and
 * the runtime's trace. All tests but the last boot a GameWorld on the fixture's temporary folder,
 * drive levels through the game manager and compare the parsed events in order. The last one
 * builds a bare Runtime instead, because it needs an analytics manager with no service registered
 * beside it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ThirdPartyManager.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;
using nlohmann::json;
using ::testing::ElementsAre;

json Event(const char* status, const char* level) {
    return {{"status", status}, {"progression", level}};
}

class AnalyticsTest : public ::testing::Test {
protected:
    GameWorld& Booted() {
        _world = std::make_unique<GameWorld>(_data.Path());
        _world->Boot();
        return *_world;
    }

    // Declared before the world, so it is destroyed after it: the folder still exists while the
    // world shuts down.
    testsupport::TempDirectory _data;
    std::unique_ptr<GameWorld> _world;
};

TEST_F(AnalyticsTest, EveryLevelStartCompletionAndFailureIsOneLineAndOneTraceEvent) {
    testsupport::TempDirectory traceFolder;
    const std::filesystem::path tracePath = traceFolder.Path() / "trace.jsonl";
    GameWorld& world = Booted();
    ASSERT_TRUE(world.Runtime().GetTrace().Open(tracePath.string()));

    world.PlayLevel(2);
    world.Game().EndGame(true);
    // With -1 in place of an index the run moves on from the level just completed, here from 2 to
    // 3, as the expected events show.
    world.Game().LoadNextLevel(true, -1);
    ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));
    world.Game().EndGame(false);
    // Closed before the file is read back, so that no line is still waiting in a buffer.
    world.Runtime().GetTrace().Close();

    const std::vector<json> expected = {Event("start", "Level2"), Event("complete", "Level2"),
                                        Event("start", "Level3"), Event("fail", "Level3")};
    EXPECT_EQ(world.AnalyticsEvents(), expected);
    std::vector<json> traced;
    std::ifstream trace(tracePath);
    for (std::string line; std::getline(trace, line);) {
        json event = json::parse(line);
        // The trace may hold other kinds of events. Those tagged "analytics" are cut down to the
        // two fields that Event() builds, so both lists compare directly.
        if (event["ev"] == "analytics") {
            traced.push_back({{"status", event["status"]}, {"progression", event["progression"]}});
        }
    }
    EXPECT_EQ(traced, expected);
}

TEST_F(AnalyticsTest, LinesOfEarlierRunsAreKept) {
    {
        // The block destroys the first world before the second opens the same folder. The game
        // manager is reached through a static Instance(), so the two must not be alive together.
        GameWorld first(_data.Path());
        first.Boot();
        first.PlayLevel(1);
    }
    GameWorld& second = Booted();
    second.PlayLevel(3);
    EXPECT_THAT(second.AnalyticsEvents(),
                ElementsAre(Event("start", "Level1"), Event("start", "Level3")));
}

TEST_F(AnalyticsTest, AnUnreadableFileIsKeptAsideAndANewOneStarted) {
    // A directory in the file's place cannot be read as lines, whatever permissions the test runs
    // with.
    std::filesystem::create_directory(_data.Path() / "analytics.jsonl");
    GameWorld& world = Booted();
    world.PlayLevel(2);

    EXPECT_TRUE(std::filesystem::is_directory(_data.Path() / "analytics.jsonl.corrupt"));
    EXPECT_THAT(world.AnalyticsEvents(), ElementsAre(Event("start", "Level2")));
    EXPECT_EQ(world.LogLinesWith("analytics.jsonl.corrupt"), 1);
}

TEST_F(AnalyticsTest, ASecondFacadeOrAnalyticsManagerRemovesItsOwnObject) {
    GameWorld& world = Booted();
    world.Content().AddScene(
        "Extras",
        {{"objects",
          json::array({{{"name", "Facade Copy"},
                        {"components", json::array({{{"type", "ThirdPartyManager"}}})}},
                       {{"name", "Analytics Copy"},
                        {"components", json::array({{{"type", "AnalyticsManager"}}})}}})}});
    // The addresses are taken before the copies load, so the checks below show that the first
    // instances stayed, not merely that some instance exists.
    game::ThirdPartyManager* facade = game::ThirdPartyManager::Instance.Get();
    game::AnalyticsManager* analytics = game::AnalyticsManager::myAnalyticsManager.Get();

    Scenes(world.Runtime()).LoadSceneAsync("Extras");
    // Time for the asynchronous load to finish and for the copies to remove themselves.
    world.RunFrames(2);

    EXPECT_EQ(world.Runtime().FindByName("Facade Copy"), nullptr);
    EXPECT_EQ(world.Runtime().FindByName("Analytics Copy"), nullptr);
    EXPECT_EQ(game::ThirdPartyManager::Instance.Get(), facade);
    EXPECT_EQ(game::AnalyticsManager::myAnalyticsManager.Get(), analytics);
    // A surviving copy could report the start a second time; exactly one line is expected.
    world.PlayLevel(2);
    EXPECT_THAT(world.AnalyticsEvents(), ElementsAre(Event("start", "Level2")));
}

TEST_F(AnalyticsTest, WithoutAnAnalyticsServiceEventsAreDroppedAfterOneWarning) {
    engine::Runtime runtime;
    std::vector<std::string> log;
    runtime.GetLog().SetEchoToStandardError(false);
    runtime.GetLog().AddListener([&](std::string_view line) { log.emplace_back(line); });
    game::AnalyticsManager& analytics =
        runtime.CreateObject("Analytics").AddComponent<game::AnalyticsManager>();

    // Two events are sent but one log line is expected: the second is dropped silently.
    analytics.LevelStart("Level1");
    analytics.LevelOver("Level1");

    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no analytics service"), std::string::npos);
}

}  // namespace
}  // namespace gametest
