/*
 * Drives the local advertising service frame by frame on a test UI world and checks which
 * notifications arrive, in what order and after how long. A test builds the service with a fill
 * mode and an ending, loads an advert, lets about a second of frames pass, shows it, and compares
 * the recorded events with the expected sequence. The service is registered with the runtime of
 * the world, so it has to be taken out of there while it still exists; the tests that go through
 * several modes do this between two builds.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/LocalAdsService.h"
#include "engine/services/RewardedInterstitialAd.h"
#include "engine/services/RewardedVideoAd.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace {

using Fill = engine::LocalAdsService::Fill;
using Ending = engine::LocalAdsService::Ending;

// Turns seconds into frames for the waits: a load gets 60 + 2 = 62 frames and a five second advert
// 5 * 60 + 2 = 302, the two extra frames being a margin past the exact moment.
constexpr int FramesPerSecond = 60;

// The local advertising service on the real input and UI, with one rewarded video whose
// notifications are written down in order.
class LocalAdsServiceTest : public ::testing::Test {
protected:
    // Assigning to _ads destroys the service of an earlier call, so a test that calls this twice
    // must call TearDown first, while the old one can still be removed from the runtime. It must
    // clear events too, as the new video writes into the same vector.
    void Make(Fill fill, Ending ending) {
        _ads = std::make_unique<engine::LocalAdsService>(world.GetRuntime(), fill, ending);
        world.GetRuntime().AddService(*_ads);
        video = _ads->CreateRewardedVideo("ca-app-pub-0000000000000000/0000000000");
        // Each handler adds one string, with the message or reward type in it, so a single vector
        // comparison checks the kind, the text and the order of the notifications.
        video->OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
        video->OnAdFailedToLoad.Subscribe(
            [this](std::string message) { events.push_back("failed to load: " + message); });
        video->OnAdOpening.Subscribe([this] { events.push_back("opening"); });
        video->OnAdFailedToShow.Subscribe(
            [this](std::string message) { events.push_back("failed to show: " + message); });
        video->OnUserEarnedReward.Subscribe(
            [this](engine::AdReward reward) { events.push_back("reward " + reward.type); });
        video->OnAdClosed.Subscribe([this] { events.push_back("closed"); });
    }
    void TearDown() override {
        // Null when Make has not run yet, as on the first pass of the tests that call TearDown
        // inside a loop.
        if (_ads) {
            world.GetRuntime().RemoveService(*_ads);
        }
    }

    // Needs a fill mode that loads, which is Fill or ShowFail. The events are cleared at the end,
    // so the expected sequences of the tests start with the show and leave out "loaded". A failed
    // assertion here leaves only this helper; the test itself goes on.
    void LoadVideo() {
        video->LoadAd(engine::AdRequest{});
        world.RunFrames(FramesPerSecond + 2);
        ASSERT_TRUE(video->IsLoaded());
        events.clear();
    }
    // Gives an empty string when the countdown object does not exist, so a missing screen shows up
    // as a failed comparison and not as a null access.
    std::string Countdown() {
        engine::GameObject* object = world.GetRuntime().FindByName("AdCountdown");
        return object ? object->GetComponent<engine::Text>()->GetText() : "";
    }
    bool ScreenUp() { return world.GetRuntime().FindByName("AdScreen") != nullptr; }

    // Declared before the service, so it is destroyed after it: the service was built on the
    // runtime that lives in here.
    uitest::UiTestWorld world;
    std::unique_ptr<engine::LocalAdsService> _ads;
    std::shared_ptr<engine::RewardedVideoAd> video;
    std::vector<std::string> events;
};

TEST_F(LocalAdsServiceTest, LoadingTakesAboutASecondOfUnscaledTimeAndFollowsTheFillMode) {
    struct Case {
        Fill fill;
        bool loaded;
        std::string event;
    };
    for (const Case& c : {Case{Fill::Fill, true, "loaded"}, Case{Fill::ShowFail, true, "loaded"},
                          Case{Fill::NoFill, false, "failed to load: No fill"},
                          Case{Fill::LoadFail, false, "failed to load: Network error"}}) {
        // Takes the service of the previous pass out of the runtime before Make destroys it.
        TearDown();
        events.clear();
        Make(c.fill, Ending::Earn);
        // Game time is stopped under a rewarded video; the load goes on regardless.
        world.GetRuntime().GetTime().SetTimeScale(0.0f);
        video->LoadAd(engine::AdRequest{});
        // Nothing may arrive in the first 55 frames, and the outcome must be there after 65, which
        // puts the end of the load within five frames of one second.
        world.RunFrames(FramesPerSecond - 5);
        EXPECT_TRUE(events.empty());
        world.RunFrames(10);
        EXPECT_EQ(video->IsLoaded(), c.loaded);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
    }
}

TEST_F(LocalAdsServiceTest, WatchedToTheEndTheRewardComesBeforeTheClose) {
    Make(Fill::Fill, Ending::Earn);
    LoadVideo();
    world.GetRuntime().GetTime().SetTimeScale(0.0f);
    video->Show();
    // No frame has run since Show: the opening is announced inside the call, and the load is used
    // up at the same moment.
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    EXPECT_FALSE(video->IsLoaded());
    world.RunFrames(2);
    EXPECT_TRUE(ScreenUp());
    // The countdown rounds up. After 2 frames about 4.97 seconds are left, which reads 5; after
    // 182 frames about 1.97 are left, which reads 2. It runs although the time scale is zero.
    EXPECT_EQ(Countdown(), "Reward in 5");
    world.RunFrames(3 * FramesPerSecond);
    EXPECT_EQ(Countdown(), "Reward in 2");
    // Brings the total to 304 frames, just past the 300 of a five second advert.
    world.RunFrames(2 * FramesPerSecond + 2);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward Reward", "closed"}));
    world.RunFrames(1);
    EXPECT_FALSE(ScreenUp());
}

TEST_F(LocalAdsServiceTest, TheCloseButtonEndsTheAdvertWithoutReward) {
    Make(Fill::Fill, Ending::Manual);
    LoadVideo();
    video->Show();
    // Two seconds are well short of the five the reward takes, so closing now must earn nothing.
    world.RunFrames(2 * FramesPerSecond);
    const std::optional<glm::vec2> close = world.System().FindPressPoint("AdCloseButton");
    ASSERT_TRUE(close.has_value());
    world.Tap(*close);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(ScreenUp());
}

TEST_F(LocalAdsServiceTest, LeftToThePlayerTheRewardIsEarnedAndTheScreenWaitsForTheClose) {
    Make(Fill::Fill, Ending::Manual);
    LoadVideo();
    video->Show();
    // Six seconds pass the end of the countdown. With the manual ending the reward is given then,
    // but the advert keeps showing and "closed" waits for the tap.
    world.RunFrames(6 * FramesPerSecond);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward Reward"}));
    EXPECT_EQ(Countdown(), "Reward earned");
    EXPECT_TRUE(_ads->IsShowing());
    world.Tap(*world.System().FindPressPoint("AdCloseButton"));
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward Reward", "closed"}));
}

TEST_F(LocalAdsServiceTest, EndingFromOutsideEarnsOrCloses) {
    for (const bool watched : {true, false}) {
        TearDown();
        events.clear();
        Make(Fill::Fill, Ending::Manual);
        // With no advert on screen there is nothing to end, and the call says so by returning
        // false.
        EXPECT_FALSE(_ads->EndShowing(watched));
        LoadVideo();
        video->Show();
        // The reward and the close are both raised inside this call; no frame runs before the
        // events are compared.
        EXPECT_TRUE(_ads->EndShowing(watched));
        const std::vector<std::string> expected =
            watched ? std::vector<std::string>{"opening", "reward Reward", "closed"}
                    : std::vector<std::string>{"opening", "closed"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(LocalAdsServiceTest, ShowingFailsWhenNotLoadedAndInShowFailMode) {
    Make(Fill::ShowFail, Ending::Earn);
    video->Show();
    EXPECT_EQ(events, std::vector<std::string>{"failed to show: The advert is not loaded"});
    // In this mode the load succeeds and the refusal comes at Show. LoadVideo also clears the
    // first failure, so the next comparison sees only the second, with its own message and no
    // "opening".
    LoadVideo();
    video->Show();
    EXPECT_EQ(events, std::vector<std::string>{"failed to show: The advert could not be shown"});
    EXPECT_FALSE(_ads->IsShowing());
}

TEST_F(LocalAdsServiceTest, ARewardedInterstitialRewardsThenDismissesAndShowsOnce) {
    Make(Fill::Fill, Ending::Earn);
    std::shared_ptr<engine::RewardedInterstitialAd> advert;
    std::optional<std::string> error;
    // The callback writes to locals by reference. It runs during the frames below, while they are
    // still alive.
    _ads->LoadRewardedInterstitial("unit", engine::AdRequest{},
                                   [&](std::shared_ptr<engine::RewardedInterstitialAd> loaded,
                                       std::optional<std::string> failure) {
                                       advert = std::move(loaded);
                                       error = std::move(failure);
                                   });
    world.RunFrames(FramesPerSecond + 2);
    ASSERT_NE(advert, nullptr);
    EXPECT_FALSE(error.has_value());
    // The advert object comes out of the load, so its handlers can be attached only now, before
    // the show.
    advert->OnAdDismissedFullScreenContent.Subscribe([this] { events.push_back("dismissed"); });
    advert->OnAdFailedToPresentFullScreenContent.Subscribe(
        [this](std::string message) { events.push_back("failed to present: " + message); });

    advert->Show([this](const engine::AdReward&) { events.push_back("reward"); });
    world.RunFrames(5 * FramesPerSecond + 2);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "dismissed"}));
    // The second show fails inside the call, without a frame. An advert object serves one show,
    // and another needs a new load.
    advert->Show([this](const engine::AdReward&) { events.push_back("reward"); });
    EXPECT_EQ(events.back(), "failed to present: The advert was shown already");
}

TEST_F(LocalAdsServiceTest, WithoutFillAnInterstitialLoadGivesAnError) {
    Make(Fill::NoFill, Ending::Earn);
    // The expectations inside the callback would pass unnoticed if it never ran; this flag rules
    // that out.
    bool called = false;
    _ads->LoadRewardedInterstitial("unit", engine::AdRequest{},
                                   [&](std::shared_ptr<engine::RewardedInterstitialAd> loaded,
                                       std::optional<std::string> failure) {
                                       called = true;
                                       EXPECT_EQ(loaded, nullptr);
                                       EXPECT_EQ(failure, std::optional<std::string>("No fill"));
                                   });
    world.RunFrames(FramesPerSecond + 2);
    EXPECT_TRUE(called);
}

}  // namespace
