/*
 * Claims daily rewards over eight consecutive days in one world and checks the coins, their saved
 * copy and the running reward total after each attempt.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "tests/game/services/ServicesWorld.h"

namespace gametest {

namespace {

using namespace std::chrono;

TEST(DailyRewardClaimTest, ClaimsPayTheDayAndGrowTheRewardTotal) {
    ServicesWorld world({});
    world.Boot();
    engine::DailyRewardCalendar& calendar = world.Calendar();
    engine::Preferences& prefs = engine::Prefs(world.Runtime());
    const sys_days first = sys_days{2026y / December / 20};
    struct Step {
        int dayOffset;
        bool claimed;
        int coins;
        int rewardTotal;
    };
    // Coins and "MY_REWARD_KEY" after each attempt; day 7 pays gems, no coins.
    const Step steps[] = {
        {0, true, 100, 100},   {0, false, 100, 100},  {1, true, 400, 400},
        {2, true, 900, 900},   {3, true, 1900, 1900}, {4, true, 3400, 3400},
        {5, true, 5400, 5400}, {6, true, 5400, 5425}, {7, true, 5500, 5525},
    };
    // The rows are running totals because the world is shared: offset 3 adds 1000 to 900 and gives
    // 1900. The second row repeats offset 0, so it is refused and pays nothing. Offset 6 adds its
    // 25 to the reward total alone, and offset 7 starts the seven rewards again with 100.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dayOffset);
        calendar.SetToday(first + days{step.dayOffset});
        EXPECT_EQ(calendar.ClaimToday(), step.claimed);
        EXPECT_EQ(world.Game().Coins(), step.coins);
        EXPECT_EQ(prefs.GetInt("Coin", 0), step.coins);
        EXPECT_EQ(prefs.GetInt("MY_REWARD_KEY", 0), step.rewardTotal);
    }
}

}  // namespace

}  // namespace gametest
