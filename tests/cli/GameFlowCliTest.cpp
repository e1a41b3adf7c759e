#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {

using nlohmann::json;
using testsupport::GameRun;

// A data directory that several runs of the game share, removed afterwards.
class DataDirectory {
public:
    DataDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tossfall-flow-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~DataDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    bool Exists(const std::string& file) const { return std::filesystem::exists(_path / file); }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(_path / file) << text;
    }
    std::string Read(const std::string& file) const {
        std::ifstream stream(_path / file);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path _path;
};

// The real executable, headless, its trace on standard output.
GameRun RunGame(const DataDirectory& data, const std::string& arguments) {
    return testsupport::RunGame(TOSSFALL_EXECUTABLE, data.Path(), arguments);
}

int LogLinesWith(const GameRun& run, const std::string& text) {
    int lines = 0;
    for (const json& event : run.Events("log")) {
        lines += event["text"].get<std::string>().find(text) != std::string::npos;
    }
    return lines;
}

std::string Script(const DataDirectory& data, const std::string& text) {
    const std::filesystem::path file =
        data.Path() / ".." / (data.Path().filename().string() + ".script");
    std::ofstream(file) << text;
    return "--script '" + file.string() + "'";
}

TEST(GameFlowCli, FirstStartBootsAndOpensTheMenuOverLevelOne) {
    DataDirectory data;
    const GameRun run = RunGame(data, "--max-seconds 5");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<json> flow;
    for (const json& event : run.trace) {
        if (event["ev"] == "state" || (event["ev"] == "scene" && event["name"] != "_boot")) {
            json fields = GameRun::Fields(event);
            fields["ev"] = event["ev"];
            flow.push_back(fields);
        }
    }
    const std::vector<json> expected = {
        {{"cur", "BOOT"}, {"prev", "MAINMENU"}, {"ev", "state"}},
        {{"action", "load"}, {"name", "Level1"}, {"ev", "scene"}},
        {{"action", "loaded"}, {"name", "Level1"}, {"ev", "scene"}},
        {{"cur", "MAINMENU"}, {"prev", "BOOT"}, {"ev", "state"}},
    };
    EXPECT_EQ(flow, expected);
    EXPECT_EQ(GameRun::Fields(run.trace.back()),
              (json{{"state", "MAINMENU"}, {"coins", 0}, {"level", "Level1"}}));
    // Nothing changed, so nothing was written.
    EXPECT_TRUE(run.Events("save").empty());
    EXPECT_FALSE(data.Exists("data.save"));
}

TEST(GameFlowCli, ProbeDescribesTheGameAtTheMenu) {
    DataDirectory data;
    data.Write("prefs.json", R"({"Coin": 700})");
    const GameRun run = RunGame(data, Script(data, "wait MAINMENU 5\nprobe\npause\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::vector<json> probes = run.Events("probe");
    ASSERT_EQ(probes.size(), 1u);
    const json expected = {
        {"state", "MAINMENU"},
        {"level", "Level1"},
        {"coins", 700},
        {"player", {{"pos", {0, 0, 0}}, {"yaw", 0}, {"carrying", false}, {"dead", false}}},
        // The tutorial's one small group, still asleep.
        {"enemies", {{"alive", 3}, {"dead", 0}}},
        {"boss", nullptr}};
    EXPECT_EQ(GameRun::Fields(probes[0]), expected);
    // The balance loaded at boot is a change from nothing.
    const std::vector<json> coins = run.Events("coins");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["value"], 700);
    // Loading is no change: the pause writes nothing.
    EXPECT_TRUE(run.Events("save").empty());
}

TEST(GameFlowCli, SavedProgressOpensTheMenuOverTheNextLevel) {
    struct Case {
        int completed;
        const char* level;
    };
    // Twenty ordinary levels; after the last one the celebration level comes back.
    for (const Case c :
         {Case{2, "Level3"}, Case{19, "Level20"}, Case{20, "Level101"}, Case{27, "Level101"}}) {
        SCOPED_TRACE(c.completed);
        DataDirectory data;
        data.Write("data.save", json{{"lastCompletedLevel", c.completed}}.dump());
        const GameRun run = RunGame(data, Script(data, "wait MAINMENU 5\n"));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.trace.back()["level"], c.level);
        EXPECT_TRUE(run.Events("save").empty());
    }
}

// The first boss chases from the start of the run: a player who presses Play and does
// nothing more is caught, killed without a revive offer, and the level fails.
TEST(GameFlowCli, TheFirstBossCatchesAPlayerWhoOnlyPressesPlay) {
    DataDirectory data;
    data.Write("data.save", json{{"lastCompletedLevel", 8}}.dump());
    // The menu takes presses once the loading screen has gone.
    const GameRun run =
        RunGame(data, Script(data,
                             "wait MAINMENU 5\n+2.5 press PlayButton\nwait RUNGAME 1\n"
                             "wait ENDGAME 30\nprobe\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    EXPECT_EQ(run.Progression(), (std::vector<std::string>{"start Level9", "fail Level9"}));
    const std::vector<json> probes = run.Events("probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]["level"], "Level9");
    EXPECT_EQ(probes[0]["player"]["dead"], true);
    EXPECT_EQ(probes[0]["boss"]["health"], 100);
}

TEST(GameFlowCli, AnUnreadableSaveIsKeptAsideAndTheGameStartsOver) {
    DataDirectory data;
    data.Write("data.save", "{\"lastCompletedLevel\": 2");
    const GameRun run = RunGame(data, Script(data, "wait MAINMENU 5\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    EXPECT_EQ(run.trace.back()["level"], "Level1");
    EXPECT_EQ(data.Read("data.save.corrupt"), "{\"lastCompletedLevel\": 2");
    EXPECT_EQ(LogLinesWith(run, "data.save.corrupt"), 1);

    // A second bad file gets a copy of its own; the first one stays as it was.
    data.Write("data.save", "{\"lastCompletedLevel\": 5");
    const GameRun again = RunGame(data, Script(data, "wait MAINMENU 5\n"));
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(data.Read("data.save.corrupt"), "{\"lastCompletedLevel\": 2");
    EXPECT_EQ(data.Read("data.save.corrupt.2"), "{\"lastCompletedLevel\": 5");
    EXPECT_EQ(LogLinesWith(again, (data.Path() / "data.save.corrupt.2").string()), 1);
}

// Whatever stands where a data file should be, the game starts, opens the menu over the
// first level and keeps the thing aside for a look by hand: a pipe is never waited on, and
// a count of completions with no next level is no save.
TEST(GameFlowCli, WhatCannotBeUsedAsADataFileIsKeptAsideAndTheMenuOpens) {
    struct Case {
        const char* file;
        const char* text;  // none: a named pipe
    };
    for (const Case c : {Case{"data.save", nullptr}, Case{"prefs.json", nullptr},
                         Case{"data.save", R"({"lastCompletedLevel":2147483647})"}}) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.text ? c.text : "pipe"));
        DataDirectory data;
        const std::filesystem::path path = data.Path() / c.file;
        if (c.text != nullptr) {
            data.Write(c.file, c.text);
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        const GameRun run = RunGame(data, Script(data, "wait MAINMENU 5\n"));
        ASSERT_EQ(run.exitCode, 0) << run.errors;

        EXPECT_EQ(run.trace.back()["state"], "MAINMENU");
        EXPECT_EQ(run.trace.back()["level"], "Level1");
        const std::filesystem::path aside = data.Path() / (std::string(c.file) + ".corrupt");
        if (c.text != nullptr) {
            EXPECT_EQ(data.Read(std::string(c.file) + ".corrupt"), c.text);
        } else {
            EXPECT_TRUE(std::filesystem::is_fifo(aside));
        }
        // One line says what was wrong and where the thing went.
        EXPECT_EQ(LogLinesWith(run, path.string()), 1);
        EXPECT_EQ(LogLinesWith(run, aside.string()), 1);
    }
}

// Read as 0 and saved over, the balance would be gone without a word.
TEST(GameFlowCli, APreferenceOfTheWrongTypeIsKeptAsideAndTheOthersKeepTheirValues) {
    DataDirectory data;
    const std::string original = R"({"Coin":"1200","MY_REWARD_KEY":7})";
    data.Write("prefs.json", original);
    const GameRun run = RunGame(data, Script(data, "wait MAINMENU 5\npause\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    EXPECT_EQ(data.Read("prefs.json.corrupt"), original);
    EXPECT_EQ(json::parse(data.Read("prefs.json")), (json{{"MY_REWARD_KEY", 7}}));
    EXPECT_EQ(LogLinesWith(run, (data.Path() / "prefs.json.corrupt").string()), 1);
}

TEST(GameFlowCli, ALevelOpenedOnItsOwnRunsWithoutTheManagers) {
    DataDirectory data;
    const GameRun run = RunGame(data, "--scene Level2 " + Script(data, "+0.5 probe\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    EXPECT_TRUE(run.Events("state").empty());
    const std::vector<json> probes = run.Events("probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]["state"], nullptr);
    EXPECT_EQ(probes[0]["level"], "Level2");
    EXPECT_EQ(probes[0]["coins"], nullptr);
    EXPECT_EQ(probes[0]["player"]["pos"], json({0, 0, 0}));
    EXPECT_EQ(GameRun::Fields(run.trace.back()),
              (json{{"state", nullptr}, {"coins", nullptr}, {"level", "Level2"}}));
}

// A first start plays the tutorial; the player runs up into its group and is caught, and
// the next play, from Retry or from Home and Play, shows the move hint, its path and the
// hand again. A press finds only a visible element, so each press below checks one.
TEST(GameFlowCli, TheTutorialPlayedAgainAfterACatchShowsItsMoveHint) {
    struct Case {
        const char* name;
        const char* playAgain;
    };
    const Case cases[] = {
        {"retry", "+0.5 press EndNextButton\n"},
        {"home and play", "+0.5 press EndHomeButton\nwait MAINMENU 10\n+0.5 press PlayButton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDirectory data;
        const std::string script = std::string(
                                       "wait MAINMENU 5\n"
                                       "+2.2 press PlayButton\n"
                                       "wait RUNGAME 5\n"
                                       "press TutorialMove\n"
                                       "press TutorialPath\n"
                                       "+0.2 swipe 360 300 360 700 0.2\n"
                                       "wait ENDGAME 20\n"
                                       "up\n"
                                       "probe\n") +
                                   c.playAgain +
                                   "wait RUNGAME 10\n"
                                   "+0.5 press TutorialMove\n"
                                   "press TutorialPath\n"
                                   "press TutorialHand\n"
                                   "probe\n";
        const GameRun run = RunGame(data, Script(data, script));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(run.Events("error").empty());

        const std::vector<json> probes = run.Events("probe");
        ASSERT_EQ(probes.size(), 2u);
        // Caught, after the 3 seconds in which the first swipe's step hid the hint.
        EXPECT_EQ(probes[0]["state"], "ENDGAME");
        EXPECT_EQ(probes[0]["player"]["dead"], true);
        EXPECT_EQ(probes[1]["state"], "RUNGAME");
        EXPECT_EQ(probes[1]["level"], "Level1");
        const std::vector<std::string> expected = {"start Level1", "fail Level1", "start Level1"};
        EXPECT_EQ(run.Progression(), expected);
    }
}

TEST(GameFlowCli, ValidateNamesALevelThatTheProgressionReachesButThatDoesNotExist) {
    DataDirectory data;
    const GameRun run =
        RunGame(data, "--validate --content '" + std::string(TOSSFALL_TEST_FIXTURES) +
                          "/content/missing-level'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("Level4"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("totalLevels"), std::string::npos) << run.errors;
}

}  // namespace

namespace {

// The calendar opens from the main menu; one claim a day, the next one the day after.
TEST(GameFlowCli, TheMenuOpensTheCalendarAndItPaysOnceADay) {
    DataDirectory data;
    const std::string claim =
        "wait MAINMENU 5\n+2.5 press DailyRewardsButton\n+0.3 press CalendarClaimButton\n+0.3 "
        "probe\n";
    GameRun first = RunGame(data, "--date 2026-12-22 " + Script(data, claim));
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.Events("probe").size(), 1u);
    EXPECT_EQ(first.Events("probe")[0]["coins"], 100);

    // Today's reward is taken: the claim button no longer takes taps, and says so.
    GameRun sameDay = RunGame(data, "--date 2026-12-22 " + Script(data, claim));
    EXPECT_EQ(sameDay.exitCode, 3);
    EXPECT_NE(sameDay.errors.find("press CalendarClaimButton: it does not take taps yet"),
              std::string::npos)
        << sameDay.errors;
    ASSERT_EQ(sameDay.Events("end").size(), 1u) << sameDay.errors;
    EXPECT_EQ(sameDay.Events("end")[0]["coins"], 100);

    GameRun nextDay = RunGame(data, "--date 2026-12-23 " + Script(data, claim));
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.errors;
    EXPECT_EQ(nextDay.Events("probe")[0]["coins"], 400);
}

}  // namespace
