/*
 * Checks how the advert facade hands out a reward when no video plays, either for lack of fill or
 * in the editor. ShowRewardedAd records the completion, and the grant follows in the next frame,
 * so the tests look at the state on both sides of a single RunFrames(1). The design manager's
 * lists show which item was granted.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/cosmetics/DesignManager.h"
#include "game/services/ThirdPartyManager.h"
#include "tests/game/services/ServicesWorld.h"

namespace gametest {

namespace {

using Fill = engine::LocalAdsService::Fill;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(ThirdPartyManagerTest, WithNoVideoReadyTheLevelRewardIsGrantedOnTheNextFrame) {
    ServicesWorld world({.fill = Fill::NoFill});
    world.Boot();
    game::DesignManager& design = world.Design();
    ASSERT_FALSE(design._remainingCelebrations.empty());
    // Copied by value before the grant, since unlocking takes the item out of the remaining list.
    const int item = design._remainingCelebrations.back();
    // Type and ID together name the item; with type 3 the grant lands in the celebration list.
    design.rewardAdType = 3;
    design.rewardAdID = item;

    world.Services().ShowRewardedAd(game::RewardReason::LevelReward);
    EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 0.0f);
    // Completion is noted during the call, but the item stays locked and time stands still until a
    // frame has run.
    EXPECT_TRUE(world.Services().adComplete);
    EXPECT_FALSE(Contains(design._unlockedCelebrations, item));
    world.RunFrames(1);
    EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Contains(design._unlockedCelebrations, item));
    EXPECT_EQ(world.Services().adReason, 0);
}

TEST(ThirdPartyManagerTest, InTheAuthoringToolTheCelebrationUnlocksWithoutStoppingTime) {
    ServicesWorld world({.editor = true});
    world.Boot();
    game::DesignManager& design = world.Design();
    ASSERT_FALSE(design._remainingCelebrations.empty());
    const int item = design._remainingCelebrations.back();
    // A celebration reward takes its item from this field, not from the `rewardAdID` a level
    // reward uses.
    design.requestedUnlockID = item;

    world.Services().ShowRewardedAd(game::RewardReason::Celebration);
    EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(world.AdsService().IsShowing());
    world.RunFrames(1);
    EXPECT_TRUE(Contains(design._unlockedCelebrations, item));
    EXPECT_FALSE(Contains(design._remainingCelebrations, item));
}

TEST(ThirdPartyManagerTest, ASecondFacadeRemovesItselfAndTheFirstKeepsGranting) {
    ServicesWorld world({.fill = Fill::NoFill});
    world.Boot();
    game::ThirdPartyManager& first = world.Services();
    engine::GameObject& copy = world.Runtime().CreateObject("ThirdPartyManager (level)");
    copy.AddComponent<game::ThirdPartyManager>();
    // The removal has taken effect after this frame, so `copy` must not be used from here on.
    world.RunFrames(1);
    EXPECT_EQ(world.Runtime().FindByName("ThirdPartyManager (level)"), nullptr);
    EXPECT_EQ(game::ThirdPartyManager::Instance.Get(), &first);

    // Any grant would do here: it shows that the shared instance still works after its double has
    // gone.
    first.ShowRewardedAd(2);
    world.RunFrames(1);
    EXPECT_EQ(world.Runtime().GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(first.adReason, 0);
}

}  // namespace

}  // namespace gametest
