#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/RunningGame.h"
#include "support/TempDirectory.h"

namespace {

using nlohmann::json;
using testsupport::GameRun;
using testsupport::RunningGame;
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
    const std::filesystem::path& Root() const { return _folder.Path(); }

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

// Killed after two completed levels, with nothing run at the end: both are in data.save
// and the coins they paid in the preferences, each written once, in the frame it ended.
TEST(AutoplayCli, AKilledRunKeepsTheLevelsItCompleted) {
    const AutoplayContent content;
    TempDirectory data;
    RunningGame run(
        TOSSFALL_EXECUTABLE, data.Path(),
        {"--content", content.Root().string(), "--autoplay", "win", "--max-seconds", "400"});
    int completed = 0;
    int coins = 0;
    for (json event = run.NextEvent(); !event.is_null(); event = run.NextEvent()) {
        if (event["ev"] == "coins") {
            coins = event["value"];
        }
        completed += event["ev"] == "analytics" && event["status"] == "complete";
        if (completed == 2 && event["ev"] == "analytics" && event["status"] == "start") {
            break;  // the third level has begun
        }
    }
    ASSERT_EQ(completed, 2);
    ASSERT_TRUE(run.Kill());

    ASSERT_TRUE(data.Exists("data.save"));
    EXPECT_EQ(json::parse(data.Read("data.save"))["lastCompletedLevel"], 2);
    EXPECT_GE(coins, 1000 + 500);
    EXPECT_EQ(json::parse(data.Read("prefs.json"))["Coin"], coins);

    std::vector<int> completions;
    std::vector<int> saves;
    for (const json& event : run.trace) {
        if (event["ev"] == "analytics" && event["status"] == "complete") {
            completions.push_back(event["frame"]);
        } else if (event["ev"] == "save" && event["file"] == "data.save") {
            saves.push_back(event["frame"]);
        }
    }
    EXPECT_EQ(saves, completions);
}

// A script that plays would fight the built-in player over the same finger.
TEST(AutoplayCli, AutoplayAndAScriptThatPlaysAreRefused) {
    for (const std::string line : {"down 360 640", "press PlayButton", "pause", "ad earn"}) {
        TempDirectory data;
        data.Write("play.script", "wait MAINMENU 5\n" + line + "\n");
        const GameRun run = RunGame(
            data, "--autoplay win --script '" + (data.Path() / "play.script").string() + "'");
        EXPECT_EQ(run.exitCode, 2) << line;
        EXPECT_NE(run.errors.find("--autoplay and --script cannot be used together"),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("play.script:2: '" + line + "' plays"), std::string::npos)
            << run.errors;
        EXPECT_TRUE(run.Events("state").empty()) << line;
    }
}

// A slow window: frames of up to a tenth of a second, during which the player keeps
// running as last steered and the enemies keep coming. The built-in player reads the
// frame lengths from a script that only paces the run, and still wins the level,
// the boss levels included. (Level17's fast boss still beats it in frames of 0.05 s
// and longer: in a corner, its slide along a wall and its retreat run do not yet look
// at what the next frame lets the boss close.)
TEST(AutoplayCli, WinCompletesLevelsInLongFrames) {
    struct Case {
        int level;
        const char* frameSeconds;
    };
    for (const Case& run : {Case{9, "0.1"}, Case{17, "0.0333333"}}) {
        const std::string level = "Level" + std::to_string(run.level);
        SCOPED_TRACE(level + " in frames of " + run.frameSeconds + " s");
        TempDirectory data;
        data.Write("data.save", json{{"lastCompletedLevel", run.level - 1}}.dump());
        std::string script;
        for (int line = 0; line < 40; ++line) {
            script += "frametimes";
            for (int frame = 0; frame < 100; ++frame) {
                script += std::string(" ") + run.frameSeconds;
            }
            script += "\n";
        }
        script += "frames 4000\n";
        data.Write("slow.script", script);
        const GameRun game = RunGame(data, "--autoplay win --stop-after-levels 1 --script '" +
                                               (data.Path() / "slow.script").string() + "'");
        ASSERT_EQ(game.exitCode, 0) << game.errors;
        const std::vector<std::string> expected = {"start " + level, "complete " + level};
        EXPECT_EQ(game.Progression(), expected);
    }
}

}  // namespace
