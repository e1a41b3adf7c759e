/*
 * Plays the rewarded video and the rewarded interstitial in a booted game and checks what each way
 * of ending does to game time, the stored reason and the game state. A test builds its own
 * ServicesWorld, whose Setup decides whether adverts fill and whether a showing waits for
 * EndShowing, and calls Boot before it touches a manager. Time moves on through RunFrames and
 * RunSeconds, so waits are counted in steps of 1/60 s. Results are read from the service's call
 * list, the log, the trace and the recorded state changes.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/services/RewardedVideoAd.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/OrlenbyAdsID.h"
#include "game/services/ThirdPartyManager.h"
#include "game/ui/PreEndGameUI.h"
#include "tests/game/services/ServicesWorld.h"

namespace gametest {

namespace {

using Fill = engine::LocalAdsService::Fill;
using Ending = engine::LocalAdsService::Ending;
using game::GameState;

// Compared with whole log lines, so it has to match the logged text character for character.
constexpr const char* EarnedLine = "HandleRewardedAdRewarded event received for 1 Reward";

// Position in the trace of the first line matching, or -1.
int IndexOf(const std::vector<nlohmann::json>& trace, const nlohmann::json& match) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        bool all = true;
        for (const auto& [key, value] : match.items()) {
            // Keys absent from `match` are ignored, so a line with further fields still counts.
            // `contains` has to come first: reading a missing key of a const json object with []
            // is undefined.
            all = all && trace[i].contains(key) && trace[i][key] == value;
        }
        if (all) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(AdsManagerTest, FirstActivationRequestsTheInterstitialThenInitialisesThenMakesTheVideo) {
    ServicesWorld world({});
    world.Boot();
    // The whole list is compared, so a repeated request during boot would fail here just as a
    // wrong order would.
    EXPECT_EQ(world.AdsService().calls,
              (std::vector<std::string>{"load interstitial", "initialise", "create video"}));
    // Trace closes the trace file in order to read it, so it is taken after Boot has run the
    // loads.
    const std::vector<nlohmann::json> trace = world.Trace();
    EXPECT_LT(IndexOf(trace, {{"ev", "ad"}, {"format", "interstitial"}, {"action", "load"}}),
              IndexOf(trace, {{"ev", "ad"}, {"format", "video"}, {"action", "load"}}));
    EXPECT_TRUE(world.Ads().rewardedAd->IsLoaded());
    EXPECT_NE(world.Ads().rewardedInterstitialAd, nullptr);
}

TEST(AdsManagerTest, TheAdUnitsComeFromTheContent) {
    ServicesWorld world({});
    world.Boot();
    for (const std::string& unit :
         {world.Ads().rewardedVideoUnitId, world.Ads().rewardedInterstitialUnitId,
          game::OrlenbyAdsID::iosTestRewarded, game::OrlenbyAdsID::iosRealRewarded,
          game::OrlenbyAdsID::androidTestRewarded, game::OrlenbyAdsID::androidRealRewarded,
          game::OrlenbyAdsID::androidTestRewardedIntertitial}) {
        // The service's prefix, a 16-digit publisher, a slash and a 10-digit unit.
        ASSERT_EQ(unit.size(), 38u) << unit;
        // Searching backwards from position 0 can match nowhere but at the start, which makes this
        // a prefix test.
        EXPECT_EQ(unit.rfind("ca-app-pub-", 0), 0u) << unit;
        // The prefix has 11 characters and the publisher 16, so the slash sits at index 27, and 27
        // + 1 + 10 gives the 38 checked above. That assertion also keeps this index in range.
        EXPECT_EQ(unit[27], '/') << unit;
    }
}

TEST(AdsManagerTest, AnEarnedVideoLogsThenRaisesTrueAndOnlyThenRestoresTime) {
    ServicesWorld world({});
    world.Boot();
    engine::Object listener;
    struct Seen {
        bool watched;
        float timeScale;
        bool logged;
    };
    std::vector<Seen> seen;
    game::AdsManager::RewardedVideoEarnedRewawrd.Subscribe(listener, [&](bool watched) {
        const bool logged =
            std::find(world.log.begin(), world.log.end(), EarnedLine) != world.log.end();
        // Time scale and log are sampled inside the callback, because by the end of the wait time
        // runs again and the order could no longer be told.
        seen.push_back({watched, world.Runtime().GetTime().TimeScale(), logged});
    });

    world.Services().ShowRewardedAd(1);
    EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 0.0f);
    // 5.2 s is 312 frames. The video runs to its end although the time scale is 0, so its length
    // cannot depend on scaled game time.
    world.RunSeconds(5.2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].watched);
    EXPECT_EQ(seen[0].timeScale, 0.0f);
    EXPECT_TRUE(seen[0].logged);
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), EarnedLine), 1);
    EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 1.0f);
    // Reason 1 is the design manager's own business: it is only cleared.
    EXPECT_EQ(world.Services().adReason, 0);
    EXPECT_FALSE(world.Services().adComplete);
}

TEST(AdsManagerTest, AVideoClosedEarlyGrantsNothingRestoresTimeAndLoadsAFreshOne) {
    ServicesWorld world({.ending = Ending::Manual});
    world.Boot();
    engine::Object listener;
    int completions = 0;
    game::AdsManager::RewardedVideoEarnedRewawrd.Subscribe(listener, [&](bool) { ++completions; });
    // Holding the old advert keeps its address in use, so the inequality below proves that a new
    // object was made.
    const std::shared_ptr<engine::RewardedVideoAd> shown = world.Ads().rewardedAd;

    world.Services().ShowRewardedAd(game::RewardReason::LevelReward);
    world.RunSeconds(2.0);
    // Passing false ends the showing without a reward.
    ASSERT_TRUE(world.AdsService().EndShowing(false));
    world.RunFrames(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 1.0f);
    // The reason is still set after an early close, whereas the earned video above brings it back
    // to 0.
    EXPECT_EQ(world.Services().adReason, game::RewardReason::LevelReward);
    EXPECT_NE(world.Ads().rewardedAd, shown);
    // The replacement exists before it has loaded; the 66 frames that follow are enough for the
    // load.
    EXPECT_FALSE(world.Ads().rewardedAd->IsLoaded());
    world.RunSeconds(1.1);
    EXPECT_TRUE(world.Ads().rewardedAd->IsLoaded());
}

TEST(AdsManagerTest, FailuresAreLoggedWithTheServiceMessageAndResumeGameTime) {
    struct Case {
        Fill fill;
        std::string line;
    };
    for (const Case& c :
         {Case{Fill::LoadFail,
               "HandleRewardedAdFailedToLoad event received with message: Network error"},
          Case{Fill::ShowFail,
               "HandleRewardedAdFailedToShow event received with message: The "
               "advert could not be shown"}}) {
        // Fill is fixed when the world is built, so each case needs a world of its own.
        ServicesWorld world({.fill = c.fill});
        world.Boot();
        // Show is called straight on the advert, past ShowRewardedAd, so time is stopped by hand;
        // otherwise a scale of 1 at the end would prove nothing. No frame runs in between, so time
        // has to resume within the call.
        world.Runtime().GetTime().SetTimeScale(0.0f);
        world.Ads().rewardedAd->Show();
        EXPECT_NE(std::find(world.log.begin(), world.log.end(), c.line), world.log.end()) << c.line;
        EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 1.0f);
    }
}

TEST(AdsManagerTest, TheInterstitialRewardRevivesIntoTheRunAndTheDismissalThenDoesNothing) {
    ServicesWorld world({});
    world.Boot();
    world.ReachReviveOffer();
    const auto shown = world.Ads().rewardedInterstitialAd;
    // Drops the changes made on the way to the offer, so that front() is the first one the advert
    // causes.
    world.states.clear();

    world.Ads().ShowRewardedInterstitialAd();
    // The next one is asked for at once; until it loads we still name the one on screen.
    EXPECT_EQ(world.Ads().rewardedInterstitialAd, shown);
    EXPECT_FALSE(world.Ads().Rewarded);
    world.RunSeconds(5.1);
    EXPECT_TRUE(world.Ads().Rewarded);
    EXPECT_TRUE(world.Game()._Revivedpos);
    ASSERT_FALSE(world.states.empty());
    EXPECT_EQ(world.states.front().current, GameState::RUNGAME);
    EXPECT_EQ(world.states.front().previous, GameState::PREEND);
    EXPECT_NE(world.Ads().rewardedInterstitialAd, shown);

    // Longer than the 0.2 s after which an unrewarded dismissal declines the revive, so a wrong
    // decline would show up as a second state change.
    world.RunSeconds(0.5);
    EXPECT_EQ(world.Game()._currentGameState, GameState::RUNGAME);
    EXPECT_EQ(world.states.size(), 1u);
}

TEST(AdsManagerTest, WithoutFillTheReviveOfferStaysUpUntilDeclined) {
    ServicesWorld world({.fill = Fill::NoFill});
    world.Boot();
    world.ReachReviveOffer();
    EXPECT_EQ(world.Ads().rewardedInterstitialAd, nullptr);
    world.Ads().ShowRewardedInterstitialAd();
    EXPECT_FALSE(world.AdsService().IsShowing());
    // 180 frames, far more than the delay of a decline, so an offer that closed itself would be
    // noticed.
    world.RunSeconds(3.0);
    EXPECT_EQ(world.Game()._currentGameState, GameState::PREEND);
}

}  // namespace

}  // namespace gametest

namespace gametest {
namespace {

TEST(AdsManagerTest, AnInterstitialClosedWithoutRewardDeclinesTheRevive0_2SecondsLater) {
    ServicesWorld world({.ending = engine::LocalAdsService::Ending::Manual});
    world.Boot();
    if (game::PreEndGameUI::instance.Get() == nullptr) {
        // The revive screen, bare, where the shipped boot scene has none yet.
        world.Runtime()
            .PermanentScene()
            .CreateObject("RevivePanel")
            .AddComponent<game::PreEndGameUI>();
    }
    world.ReachReviveOffer();
    world.Ads().ShowRewardedInterstitialAd();
    world.RunSeconds(1.0);
    ASSERT_TRUE(world.AdsService().EndShowing(false));
    EXPECT_FALSE(world.Ads().Rewarded);
    // 0.15 s is 9 frames, short of the 12 that make 0.2 s, so the offer must still be up. The next
    // 18 frames bring the total to 27, well past the delay.
    world.RunSeconds(0.15);
    EXPECT_EQ(world.Game()._currentGameState, game::GameState::PREEND);
    world.RunSeconds(0.3);
    EXPECT_EQ(world.Game()._currentGameState, game::GameState::ENDGAME);
    // A declined revive ends the run as a failed one.
    EXPECT_FALSE(world.Game().LevelCompleted());
}

}  // namespace
}  // namespace gametest
