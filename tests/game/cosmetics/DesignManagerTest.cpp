/*
 * Boots the whole game on a temporary save directory and drives its DesignManager through shop
 * previews, unlocking, level rewards and sky colours. Where a test needs saved choices, it writes
 * data.save before calling Boot, because the saved indices are read during Boot. The tests then
 * step, select or draw on the design object and compare its index lists with the material textures
 * and with what the save manager reports. Unlocks and sky changes happen over frames, so those
 * tests run frames between the action and the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/DesignManager.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using nlohmann::json;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Nothing here ties the selected index to the unlocked list or to the number of skins, so a test
// can store an index such as 42. The enemy side is fixed at skin 0, selected and owned.
std::string SaveFile(int playerSkin, std::vector<int> playerSkins, int celebration = 0,
                     std::vector<int> celebrations = {0}) {
    return json{{"lastCompletedLevel", 0},
                {"player_selectedSkin", playerSkin},
                {"player_unlockedSkins", playerSkins},
                {"selectedCelebration", celebration},
                {"unlockedCelebrations", celebrations},
                {"enemy_selectedSkin", 0},
                {"enemy_unlockedSkins", {0}}}
        .dump();
}

// With five skins and skin 4 applied, a step of +1 wraps to 0 and the next -1 wraps back to 4. The
// return value tells whether the previewed skin is owned, so 3 and 2 give false.
TEST(DesignManagerTest, PreviewStepsWrapAroundAndStepZeroShowsTheAppliedSkin) {
    testsupport::TempDirectory data;
    data.Write("data.save", SaveFile(4, {0, 4}));
    GameWorld game(data.Path(), {.totalLevels = 20, .adverts = false});
    game.Boot();
    game::DesignManager& design = game.Design();
    ASSERT_EQ(design._selectedPlayerTexture, 4);
    EXPECT_EQ(design._playerMaterial->MainTexture(), "skin_camo");

    struct Step {
        int step;
        int previewed;
        const char* texture;
        bool owned;
    };
    // The order matters, as each step starts from the preview the one before it left. Step 0 comes
    // when the preview is at 2 and must jump back to the applied skin 4.
    const Step steps[] = {
        {+1, 0, "skin_hero", true},   {-1, 4, "skin_camo", true}, {-1, 3, "skin_polka", false},
        {-1, 2, "skin_zebra", false}, {0, 4, "skin_camo", true},  {+1, 0, "skin_hero", true},
        {-1, 4, "skin_camo", true},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(design.ChangeTexture(true, s.step, false), s.owned) << "step " << s.step;
        EXPECT_EQ(design._shopSelectedPlayerTextureId, s.previewed);
        EXPECT_EQ(design._dummyMaterial->MainTexture(), s.texture);
    }
    // A preview never changes what the player wears.
    EXPECT_EQ(design._playerMaterial->MainTexture(), "skin_camo");
}

// The blend value is the index divided by the last index. With eight celebrations, index 2 gives
// 2/7 and index 7 gives exactly 1.
TEST(DesignManagerTest, CelebrationBlendValuesSpreadEvenlyAndFollowThePreview) {
    testsupport::TempDirectory data;
    data.Write("data.save", SaveFile(0, {0}, 2, {0, 2}));
    GameWorld game(data.Path(), {.totalLevels = 20, .adverts = false});
    game.Boot();
    game::DesignManager& design = game.Design();
    EXPECT_FLOAT_EQ(design.CelebrationID(), 2.0f / 7.0f);

    // With true as second argument the number is the celebration itself; with false, as further
    // down, it is a step.
    const std::pair<int, float> cases[] = {{0, 0.0f}, {3, 3.0f / 7.0f}, {7, 1.0f}};
    for (const auto& [index, blend] : cases) {
        design.ChangeAnimation(index, true);
        EXPECT_FLOAT_EQ(design.CelebrationID(), blend) << "celebration " << index;
    }
    // Stepping previews too, and a locked preview is what the next win plays.
    EXPECT_FALSE(design.ChangeAnimation(+1, false));
    // The result is one past the saved celebration 2, although 7 was shown last. Calls that name a
    // celebration change the blend value but not the index that stepping starts from.
    EXPECT_EQ(design._shopSelectedCelebrationId, 3);
    EXPECT_FLOAT_EQ(design.CelebrationID(), 3.0f / 7.0f);
    // Only the preview moved; the applied celebration is still the saved one.
    EXPECT_EQ(design._selectedCelebration, 2);
}

// No save file is written here, so the game starts with skin 0 applied and skin 1 locked.
TEST(DesignManagerTest, LockedSkinUnlocksOnTheNextFrameWithTheCoinSound) {
    testsupport::TempDirectory data;
    GameWorld game(data.Path(), {.totalLevels = 20, .adverts = false});
    game.Boot();
    game::DesignManager& design = game.Design();
    auto* chime = design.GetGameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(chime, nullptr);
    // The sound must be silent before the unlock, or the later check that it plays would prove
    // nothing.
    EXPECT_FALSE(chime->IsPlaying());

    design.ChangeTexture(true, +1, false);
    // Selecting a locked skin returns false and changes neither the manager's list nor the save
    // yet; both follow in the next frame.
    EXPECT_FALSE(design.SelectTexture(true));
    EXPECT_FALSE(Contains(design._unlockedPlayerTextures, 1));
    EXPECT_FALSE(Contains(game.Saves().GetUnlockedPlayerSkins(), 1));

    game.RunFrames(1);
    EXPECT_TRUE(Contains(design._unlockedPlayerTextures, 1));
    EXPECT_TRUE(Contains(game.Saves().GetUnlockedPlayerSkins(), 1));
    EXPECT_EQ(design._remainingPlayerTextures, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(chime->IsPlaying());
    // Unlocking does not put the skin on. The player keeps skin 0 until a second select finds skin
    // 1 owned.
    EXPECT_EQ(design._selectedPlayerTexture, 0);
    EXPECT_EQ(design._playerMaterial->MainTexture(), "skin_hero");

    // A further select applies it and stores the choice.
    EXPECT_TRUE(design.SelectTexture(true));
    EXPECT_EQ(design._selectedPlayerTexture, 1);
    EXPECT_EQ(game.Saves().GetSelectedPlayerSkin(), 1);
    EXPECT_EQ(design._playerMaterial->MainTexture(), "skin_tiger");
}

// The draw picks a family first and then an item in it. One locked player skin against twenty
// enemy skins should therefore come up in half of the draws; an even draw over all 21 items would
// give it about 5%.
TEST(DesignManagerTest, LevelRewardDrawsEachFamilyThatIsStillLockedEvenly) {
    testsupport::TempDirectory data;
    // One locked player skin, twenty locked enemy skins, no locked celebration.
    std::vector<std::string> enemies(21, "skin_lava");
    GameWorld game(data.Path(), {.totalLevels = 20,
                                 .design = {{"_playerTextures", {"skin_hero", "skin_tiger"}},
                                            {"_enemyTextures", enemies},
                                            {"_celebrationAnimations", {"C0", "C1"}}},
                                 .adverts = false});
    // The directory was handed to GameWorld above, but writing the save here is still in time,
    // since Boot has not run. It owns both celebrations, which is why type 3 must not appear.
    data.Write("data.save", SaveFile(0, {0}, 0, {0, 1}));
    game.Boot();
    game::DesignManager& design = game.Design();
    // A fixed seed makes the count below the same in each run.
    design.SeedRandom(7);

    int players = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        ASSERT_TRUE(design.GetRandomStuff());
        ASSERT_NE(design.rewardAdType, 3);
        players += design.rewardAdType == 1 ? 1 : 0;
    }
    // Drawing unlocks nothing, so all 2000 draws start from the same lists. The standard deviation
    // of the share is about 0.011, so 0.05 leaves more than four of them on either side.
    EXPECT_NEAR(players / static_cast<double>(draws), 0.5, 0.05);
}

TEST(DesignManagerTest, LevelRewardWithOnlyCelebrationsLockedOffersACelebration) {
    testsupport::TempDirectory data;
    data.Write("data.save", SaveFile(0, {0, 1, 2, 3, 4}, 0, {0, 1, 2, 3, 4, 5}));
    // The enemy list is cut down to the one skin the save already owns, which leaves celebrations
    // 6 and 7 as the only locked items.
    GameWorld game(
        data.Path(),
        {.totalLevels = 20, .design = {{"_enemyTextures", {"skin_lava"}}}, .adverts = false});
    game.Boot();
    game::DesignManager& design = game.Design();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(design.GetRandomStuff());
        EXPECT_EQ(design.rewardAdType, 3);
        EXPECT_TRUE(design.rewardAdID >= 6 && design.rewardAdID <= 7);
        // The drawn celebration is previewed at once: a reward of 6 makes the blend value 6/7.
        EXPECT_FLOAT_EQ(design.CelebrationID(), design.rewardAdID / 7.0f);
    }
}

TEST(DesignManagerTest, ClaimedLevelRewardIsAppliedAtOnceAndNothingLockedDrawsNothing) {
    testsupport::TempDirectory data;
    data.Write("data.save", SaveFile(0, {0}, 0, {0, 1}));
    GameWorld game(data.Path(), {.totalLevels = 20,
                                 .design = {{"_playerTextures", {"skin_hero", "skin_gold"}},
                                            {"_enemyTextures", {"skin_lava"}},
                                            {"_celebrationAnimations", {"C0", "C1"}}},
                                 .adverts = false});
    game.Boot();
    game::DesignManager& design = game.Design();

    // Player skin 1 is the only locked item, so the draw has a single possible result and needs no
    // seed.
    ASSERT_TRUE(design.GetRandomStuff());
    EXPECT_EQ(design.rewardAdType, 1);
    EXPECT_EQ(design.rewardAdID, 1);
    EXPECT_EQ(design._dummyMaterial->MainTexture(), "skin_gold");
    // Unlike the first select in the shop, claiming a reward unlocks, applies and saves the skin
    // within the call, with no frame in between.
    design.UnlockLevelRewardedItem();
    EXPECT_EQ(design._playerMaterial->MainTexture(), "skin_gold");
    EXPECT_EQ(game.Saves().GetSelectedPlayerSkin(), 1);
    EXPECT_TRUE(Contains(game.Saves().GetUnlockedPlayerSkins(), 1));

    // With nothing left to draw the call returns false and leaves the last reward's index in
    // place, so only the return value tells that there is no new reward.
    EXPECT_FALSE(design.GetRandomStuff());
    EXPECT_EQ(design.rewardAdID, 1);
}

// Of five skins, 42 cannot be selected and falls back to 0, and 99 is dropped from the unlocked
// list. The valid entries 0 and 3 stay, which leaves 1, 2 and 4 to unlock.
TEST(DesignManagerTest, SavedIndicesOutsideTheListsFallBackWithALogLine) {
    testsupport::TempDirectory data;
    data.Write("data.save", SaveFile(42, {0, 99, 3}));
    GameWorld game(data.Path(), {.totalLevels = 20, .adverts = false});
    game.Boot();
    game::DesignManager& design = game.Design();
    EXPECT_EQ(design._selectedPlayerTexture, 0);
    EXPECT_EQ(design._unlockedPlayerTextures, (std::vector<int>{0, 3}));
    EXPECT_EQ(design._remainingPlayerTextures, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(game.LogLinesWith("saved player skin 42 does not exist"), 1);
    EXPECT_EQ(game.LogLinesWith("saved unlocked items do not exist"), 1);
}

TEST(DesignManagerTest, SkyTurnsToTheOutcomeColoursWithinAFifthOfASecond) {
    testsupport::TempDirectory data;
    GameWorld game(data.Path(), {.totalLevels = 20, .adverts = false});
    game.Boot();
    game.RunFrames(13);
    game::DesignManager& design = game.Design();
    const auto& sky = design._skyboxMaterial;
    EXPECT_EQ(sky->GetColor("_SkyColor2"), design.horizonColors[0]);
    EXPECT_EQ(sky->GetColor("_SkyColor3"), design.bottomColors[0]);

    // Colour index 0 belongs to play, 1 to a win and 2 to a loss. The second pass starts from the
    // win colours, so it also shows that a new level brings back index 0.
    for (const auto& [won, k] : {std::pair{true, 1}, std::pair{false, 2}}) {
        game.PlayLevel(2);
        game.RunFrames(13);
        EXPECT_EQ(sky->GetColor("_SkyColor2"), design.horizonColors[0]);
        game.Game().EndGame(won);
        game.RunFrames(6);
        // Six frames must not be enough and thirteen must be. The later comparison is exact, so
        // the fade has to end on the target colour itself and not just near it.
        EXPECT_NE(sky->GetColor("_SkyColor2"), design.horizonColors[k]);
        game.RunFrames(7);
        EXPECT_EQ(sky->GetColor("_SkyColor2"), design.horizonColors[k]) << "won " << won;
        EXPECT_EQ(sky->GetColor("_SkyColor3"), design.bottomColors[k]) << "won " << won;
    }
}

}  // namespace
}  // namespace gametest
