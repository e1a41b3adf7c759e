#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "support/TempDirectory.h"

namespace {

using nlohmann::json;
using testsupport::GameRun;
using testsupport::TempDirectory;

// The game's content with the small autoplay levels in place of the real ones: three
// levels (the third a boss fight) and the celebration level.
class AutoplayContent {
public:
    AutoplayContent() {
        const std::filesystem::path root = _folder.Path();
        std::filesystem::copy(TOSSFALL_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(TOSSFALL_TEST_FIXTURES) / "autoplay" / "scenes",
                              root / "scenes",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const std::filesystem::path boot = root / "scenes" / "_boot.json";
        json scene = json::parse(std::ifstream(boot));
        for (json& object : scene["objects"]) {
            if (object.contains("components")) {
                for (json& component : object["components"]) {
                    if (component["type"] == "GameManager") {
                        component["totalLevels"] = 3;
                    }
                }
            }
        }
        std::ofstream(boot) << scene.dump(2);
    }

    std::string Argument() const { return "--content '" + _folder.Path().string() + "'"; }

private:
    TempDirectory _folder;
};

// The real executable, headless, its trace on standard output.
GameRun RunGame(const TempDirectory& data, const std::string& arguments) {
    return testsupport::RunGame(TOSSFALL_EXECUTABLE, data.Path(), arguments);
}

TEST(AutoplayCli, WinPlaysEveryLevelThroughToTheCelebrationLevel) {
    const AutoplayContent content;
    TempDirectory data;
    const GameRun run = RunGame(
        data, content.Argument() + " --autoplay win --stop-after-levels 4 --max-seconds 400");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::vector<std::string> expected = {
        "start Level1", "complete Level1", "start Level2",   "complete Level2",
        "start Level3", "complete Level3", "start Level101", "complete Level101"};
    EXPECT_EQ(run.Progression(), expected);
    EXPECT_EQ(run.trace.back()["state"], "ENDGAME");
}

// The revive cycle seen from outside: the first catch offers the revive, its advert is
// watched and the run goes on; the next three catches each end the level, and every time
// the end screen's retry starts it again.
TEST(AutoplayCli, LoseOnLevelTwoIsOfferedARevivedThenCaughtThreeTimesMore) {
    const AutoplayContent content;
    TempDirectory data;
    data.Write("data.save", json{{"lastCompletedLevel", 1}}.dump());
    const GameRun run = RunGame(
        data, content.Argument() + " --autoplay lose --stop-after-levels 3 --max-seconds 200");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> states;
    for (const json& event : run.Events("state")) {
        if (event["cur"] != event["prev"]) {
            states.push_back(event["prev"].get<std::string>() + ">" +
                             event["cur"].get<std::string>());
        }
    }
    const std::vector<std::string> expectedStates = {
        "MAINMENU>BOOT",   "BOOT>MAINMENU",   "MAINMENU>RUNGAME", "RUNGAME>PREEND",
        "PREEND>RUNGAME",  "RUNGAME>ENDGAME", "ENDGAME>RUNGAME",  "RUNGAME>ENDGAME",
        "ENDGAME>RUNGAME", "RUNGAME>ENDGAME"};
    EXPECT_EQ(states, expectedStates);
    const std::vector<std::string> expectedProgression = {
        "start Level2", "start Level2", "fail Level2", "start Level2",
        "fail Level2",  "start Level2", "fail Level2"};
    EXPECT_EQ(run.Progression(), expectedProgression);
    int rewards = 0;
    for (const json& event : run.Events("ad")) {
        rewards += event["format"] == "interstitial" && event["action"] == "reward";
    }
    EXPECT_EQ(rewards, 1);
}

// The revive offer waited out: the countdown's display reads down to 0, never below, and
// is wound back to 5 once the advert is up.
TEST(AutoplayCli, TheReviveCountdownReadsDownToZero) {
    const AutoplayContent content;
    TempDirectory data;
    data.Write("data.save", json{{"lastCompletedLevel", 1}}.dump());
    const GameRun run = RunGame(
        data, content.Argument() + " --autoplay lose --stop-after-levels 1 --max-seconds 100");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> shown;
    for (const json& event : run.Events("text")) {
        if (event["object"] == "ReviveTimerText") {
            shown.push_back(event["text"]);
        }
    }
    const std::vector<std::string> expected = {"4", "3", "2", "1", "0", "5"};
    EXPECT_EQ(shown, expected);
}

TEST(AutoplayCli, AutoplayAndAScriptTogetherAreRefused) {
    TempDirectory data;
    data.Write("play.script", "wait MAINMENU 5\n");
    const GameRun run =
        RunGame(data, "--autoplay win --script '" + (data.Path() / "play.script").string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--autoplay and --script cannot be used together"), std::string::npos)
        << run.errors;
    EXPECT_TRUE(run.Events("state").empty());
}

}  // namespace
