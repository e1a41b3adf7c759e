/*
 * Checks the daily reward calendar on a test world with real files: when a claim is paid, which
 * day of the week it pays, what is stored and what the screen shows. The helper below registers
 * storage, sets a fixed date, opens the calendar and records the days it announces. Tests then
 * move the date by hand with SetToday and claim, so they do not depend on the real clock.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/DailyRewardCalendar.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace {

using namespace std::chrono;

const sys_days FirstDay = sys_days{2026y / December / 20};

// Position 0 is day 1, so day 7 pays the 25 gems. The list length is also the length of a streak.
std::vector<engine::DailyReward> Week() {
    return {{"Coins", 100},  {"Coins", 300},  {"Coins", 500}, {"Coins", 1000},
            {"Coins", 1500}, {"Coins", 2000}, {"Gems", 25}};
}

// A data directory of its own, removed afterwards.
class DataDirectory {
public:
    DataDirectory() {
        // A random number in the name gives each instance a directory of its own.
        std::random_device seed;
        _path = std::filesystem::temp_directory_path() /
                ("tossfall-calendar-" + std::to_string(seed()));
        std::filesystem::create_directories(_path);
    }
    ~DataDirectory() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A calendar on a runtime with storage, as the app makes it; claims are written down.
class Calendar {
public:
    // Storage has to be open and registered before the calendar opens, because the calendar reads
    // its earlier claims then. A world that already has storage keeps it, and data is not used.
    Calendar(uitest::UiTestWorld& world, const DataDirectory& data) : _world(world) {
        if (world.GetRuntime().Service<engine::Storage>() == nullptr) {
            _storage = std::make_unique<engine::Storage>(world.GetRuntime());
            _storage->Open(data.Path());
            world.GetRuntime().AddService(*_storage);
        }
        calendar.SetToday(FirstDay);
        calendar.Open(world.GetRuntime());
        world.GetRuntime().AddService(calendar);
        calendar.OnClaimPrize.Subscribe([this](int day) { claims.push_back(day); });
    }
    // Undoes the constructor in reverse: the calendar leaves the runtime before the storage it
    // works with. Only storage brought by this object is removed.
    ~Calendar() {
        calendar.CloseScreen();
        _world.GetRuntime().RemoveService(calendar);
        if (_storage) {
            _world.GetRuntime().RemoveService(*_storage);
        }
    }

    uitest::UiTestWorld& _world;
    // The first calendar on a world brings its storage, as the platform would.
    std::unique_ptr<engine::Storage> _storage;
    engine::DailyRewardCalendar calendar{Week()};
    std::vector<int> claims;
};

TEST(DailyRewardCalendarTest, OneClaimADayAndTheStreakStartsOverAfterAWeekOrAMissedDay) {
    uitest::UiTestWorld world;
    DataDirectory data;
    Calendar c(world, data);
    struct Step {
        int dayOffset;
        bool claimed;
        int day;
    };
    // A claim on day offsets from the first day: the day it pays, or refused.
    const std::vector<Step> steps = {
        {0, true, 1},  {0, false, 1}, {1, true, 2}, {2, true, 3}, {3, true, 4},  {4, true, 5},
        {5, true, 6},  {6, true, 7},  {7, true, 1}, {8, true, 2}, {10, true, 1},  // a missed day
        {9, false, 1},  // the clock went back
    };
    std::vector<int> expectedClaims;
    // The steps build on each other and cannot be reordered. Offset 8 pays day 2, offset 9 is left
    // out, so offset 10 starts again at day 1. Going back to 9 is then refused, as it lies before
    // the last claim.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dayOffset);
        c.calendar.SetToday(FirstDay + days{step.dayOffset});
        // Asked before claiming, because a successful claim turns the answer to false.
        EXPECT_EQ(c.calendar.CanClaimToday(), step.claimed);
        EXPECT_EQ(c.calendar.ClaimToday(), step.claimed);
        // After a claim this still gives the day just paid, not the next one.
        EXPECT_EQ(c.calendar.TodaysDay(), step.day);
        if (step.claimed) {
            expectedClaims.push_back(step.day);
        }
    }
    // A refused claim must announce nothing, so the list holds the paid days only.
    EXPECT_EQ(c.claims, expectedClaims);
}

TEST(DailyRewardCalendarTest, ClaimsSurviveARestartInTheirOwnFile) {
    DataDirectory data;
    {
        // World and calendar are destroyed at the end of this block, which stands for the app
        // closing before the file is read.
        uitest::UiTestWorld world;
        Calendar c(world, data);
        ASSERT_TRUE(c.calendar.ClaimToday());
    }
    std::ifstream file(data.Path() / engine::DailyRewardCalendar::FileName);
    const nlohmann::json stored = nlohmann::json::parse(file);
    EXPECT_EQ(stored, (nlohmann::json{{"lastClaim", "2026-12-20"}, {"day", 1}}));

    uitest::UiTestWorld world;
    Calendar again(world, data);
    // The date is the same as before the restart, so a refusal proves that the stored claim was
    // read back.
    EXPECT_FALSE(again.calendar.ClaimToday());
    again.calendar.SetToday(FirstDay + days{1});
    EXPECT_TRUE(again.calendar.ClaimToday());
    // The list belongs to the new calendar and holds only day 2: the streak went on, and the old
    // claim was not announced again.
    EXPECT_EQ(again.claims, std::vector<int>{2});
}

TEST(DailyRewardCalendarTest, AnUnreadableFileIsKeptAsideAndTheCalendarStartsAtDayOne) {
    DataDirectory data;
    // Three ways to be unreadable: text that is not JSON, a date that does not exist, and a day
    // beyond the seven of the week.
    for (const std::string text : {"{ not json", R"({"lastClaim": "2026-02-31", "day": 3})",
                                   R"({"lastClaim": "2026-12-19", "day": 9})"}) {
        SCOPED_TRACE(text);
        // Written before the calendar is made, since its constructor opens the file. The temporary
        // stream closes at the end of the statement, so the text is on disk by then.
        std::ofstream(data.Path() / "calendar.json") << text;
        uitest::UiTestWorld world;
        Calendar c(world, data);
        EXPECT_TRUE(std::filesystem::exists(data.Path() / "calendar.json.corrupt"));
        EXPECT_EQ(c.calendar.TodaysDay(), 1);
        EXPECT_TRUE(c.calendar.ClaimToday());
        std::filesystem::remove(data.Path() / "calendar.json");
    }
}

TEST(DailyRewardCalendarTest, TheScreenClaimsTodayOnceAndCloses) {
    uitest::UiTestWorld world;
    DataDirectory data;
    Calendar c(world, data);
    c.calendar.SetToday(FirstDay);
    c.calendar.OpenScreen();
    world.RunFrames(1);
    engine::Runtime& runtime = world.GetRuntime();
    ASSERT_NE(runtime.FindByName("CalendarDay7"), nullptr);
    EXPECT_EQ(runtime.FindByName("CalendarDay7Text")->GetComponent<engine::Text>()->GetText(),
              "DAY 7\n25\nGems");

    // The press point is dereferenced straight away, so the button must be on screen, which is why
    // a frame ran after opening.
    world.Tap(*world.System().FindPressPoint("CalendarClaimButton"));
    EXPECT_EQ(c.claims, std::vector<int>{1});
    EXPECT_EQ(runtime.FindByName("CalendarDay1Text")->GetComponent<engine::Text>()->GetText(),
              "DAY 1\nCLAIMED");
    EXPECT_FALSE(
        runtime.FindByName("CalendarClaimButton")->GetComponent<engine::Button>()->interactable);
    // The button is disabled by now but still has a press point. Tapping it must not pay a second
    // time.
    world.Tap(*world.System().FindPressPoint("CalendarClaimButton"));
    EXPECT_EQ(c.claims, std::vector<int>{1});

    world.Tap(*world.System().FindPressPoint("CalendarCloseButton"));
    EXPECT_FALSE(c.calendar.IsScreenOpen());
    // Closing destroys the screen's object and does not just hide it.
    EXPECT_EQ(runtime.FindByName("DailyRewardScreen"), nullptr);
}

}  // namespace
