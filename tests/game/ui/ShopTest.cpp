/*
 * Presses its way through the shop and checks prices, coin charges, unlocks and previews against
 * the design manager's lists. The fixture boots a game with a catalogue long enough for the price
 * table, and Preview opens a page and steps to an item. Buying runs in stages: the press takes the
 * coins, the unlock comes a frame later or once a rewarded video ends, and a further press applies
 * the item. Stepping counts from item 0, so tests that visit several pages close the shop in
 * between, which resets the previews.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/LocalAdsService.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/core/Save.h"
#include "game/cosmetics/DesignManager.h"
#include "game/ui/MainMenu.h"
#include "tests/game/CoinBalance.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using nlohmann::json;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Enough items for every priced row: 20 player skins, 11 enemy skins, 10 celebrations.
json FullCatalogue() {
    // The entries repeat one name per list, because these tests tell items apart by index; the
    // list lengths are what matters.
    std::vector<std::string> players(20, "skin_hero");
    std::vector<std::string> enemies(11, "skin_lava");
    std::vector<std::string> celebrations(10, "C");
    return {{"_playerTextures", players},
            {"_enemyTextures", enemies},
            {"_celebrationAnimations", celebrations}};
}

class ShopTest : public ::testing::Test {
protected:
    // Waits out the two-second loading screen so that the menu's shop button can be pressed.
    void SetUp() override {
        game.Boot();
        game.RunSeconds(2.1f);
    }

    game::DesignManager& Design() { return game.Design(); }
    int Coins() { return game.Game().Coins(); }
    void SetCoins(int balance) { gametest::SetCoinBalance(game.Game(), balance); }
    std::string Price() { return game.TextOf("ShopPriceText"); }

    // Opens page `code` and steps to item `index` from the applied item 0.
    void Preview(int code, int index) {
        game.Press("ShopButton");
        // The empty first entry lets the page code index the array directly: 1 for player skins, 2
        // for enemy skins, 3 for celebrations. Code 0 has no button.
        const char* pages[] = {"", "ShopPlayerSkinsButton", "ShopEnemySkinsButton",
                               "ShopCelebrationsButton"};
        game.Press(pages[code]);
        // Next moves one item at a time, so Preview(1, 12) presses it twelve times. If the preview
        // doesn't start at 0, this ends on a different item.
        for (int i = 0; i < index; ++i) {
            game.Press("ShopNextButton");
        }
    }

    // Declared before the game so that it is destroyed after it; the game uses this directory
    // while it lives.
    testsupport::TempDirectory data;
    GameWorld game{data.Path(), {.totalLevels = 20, .design = FullCatalogue(), .adverts = false}};
};

TEST_F(ShopTest, BuyingAPlayerSkinChargesUnlocksNextFrameAndAppliesOnSecondSelect) {
    Preview(1, 0);
    EXPECT_EQ(Price(), "SELECTED");
    EXPECT_FALSE(game.Object("ShopAdImage").ActiveSelf());

    game.Press("ShopNextButton");
    EXPECT_EQ(Price(), "1000");
    EXPECT_TRUE(game.Object("ShopAdImage").ActiveSelf());

    // One coin short of the price of 1000: the press must take nothing, and the extra frame shows
    // that no late unlock follows either.
    SetCoins(999);
    game.Press("ShopSelectButton");
    game.RunFrames(1);
    EXPECT_EQ(Coins(), 999);
    EXPECT_FALSE(Contains(Design()._unlockedPlayerTextures, 1));

    // 1500 less the price of 1000 leaves 500, both in the game and in the stored preference,
    // before a frame has run.
    SetCoins(1500);
    auto* chime = Design().GetGameObject().GetComponent<engine::AudioSource>();
    game.Press("ShopSelectButton");
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(engine::Prefs(game.Runtime()).GetInt("Coin", 0), 500);
    // The coins are gone but the skin isn't owned yet; the unlock, its chime and the new label
    // arrive with the next frame.
    EXPECT_FALSE(Contains(Design()._unlockedPlayerTextures, 1));
    game.RunFrames(1);
    EXPECT_TRUE(Contains(Design()._unlockedPlayerTextures, 1));
    EXPECT_TRUE(chime->IsPlaying());
    EXPECT_EQ(Price(), "PURCHASED");

    // The item is now owned, so this second press applies it and the balance stays at 500.
    game.Press("ShopSelectButton");
    EXPECT_EQ(Price(), "SELECTED");
    EXPECT_EQ(Design()._selectedPlayerTexture, 1);
    EXPECT_EQ(Coins(), 500);
}

// Bought, the skin and the coins it cost are on disk at the end of the frame it unlocks.
TEST_F(ShopTest, ABoughtSkinAndItsPriceAreOnDiskOnceItUnlocks) {
    Preview(1, 1);
    SetCoins(1500);
    game.Press("ShopSelectButton");
    game.RunFrames(1);
    ASSERT_TRUE(Contains(Design()._unlockedPlayerTextures, 1));

    std::string problem;
    // Parsed from the file on disk and not taken from the live game, so it shows what a restart
    // would load.
    const std::optional<game::Save> saved = game::Save::FromJson(data.Read("data.save"), problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(saved->player_unlockedSkins, (std::vector<int>{0, 1}));
    EXPECT_EQ(engine::Preferences(engine::Files(game.Runtime())).GetInt("Coin", 0), 500);
}

TEST_F(ShopTest, PricesComeFromTheTableByItemIndex) {
    // A purchase is described by the balance before it and the balance left after it; the price is
    // the difference.
    struct Case {
        int page;
        int index;
        int coins;
        int left;
    };
    // Player skin 12 costs 60000 - 10000 = 50000, and skin 8 costs 20000 on both skin pages. Skin
    // 19 takes the full 150000, so a balance equal to the price is enough. With 3999 coins skin 3
    // is refused and the balance stays as it was.
    const Case cases[] = {
        {1, 12, 60000, 10000}, {1, 19, 150000, 0},  {1, 8, 25000, 5000},
        {2, 8, 25000, 5000},   {2, 9, 30000, 5000}, {1, 3, 3999, 3999},
    };
    for (const Case& c : cases) {
        Preview(c.page, c.index);
        SetCoins(c.coins);
        game.Press("ShopSelectButton");
        EXPECT_EQ(Coins(), c.left) << "page " << c.page << " item " << c.index;
        // Lets the pending unlock finish before the shop closes; closing then puts the previews
        // back to 0, where the next Preview call must start.
        game.RunFrames(1);
        game.Press("ShopCloseButton");
    }
}

TEST_F(ShopTest, OwnedItemsAreAppliedWithoutCharge) {
    // Ownership is given directly, so no purchase comes before the press under test.
    Design()._unlockedPlayerTextures.push_back(12);
    Preview(1, 12);
    EXPECT_EQ(Price(), "PURCHASED");
    // Enough for the 50000 this skin costs when locked, so the unchanged balance is due to
    // ownership and not to a lack of coins.
    SetCoins(60000);
    game.Press("ShopSelectButton");
    EXPECT_EQ(Coins(), 60000);
    EXPECT_EQ(Price(), "SELECTED");
    EXPECT_EQ(Design()._selectedPlayerTexture, 12);
}

TEST_F(ShopTest, LockedCelebrationCostsCoinsAndARewardedVideo) {
    SetCoins(5000);
    Preview(3, 2);
    EXPECT_EQ(Price(), "2000");
    game.Press("ShopSelectButton");
    EXPECT_EQ(Coins(), 3000);
    // The press takes 2000 of the 5000 coins and records which celebration is waiting. No frame is
    // run before the unlock below, because without an advertising service the facade would grant
    // the reward by itself on its next frame.
    EXPECT_EQ(Design().requestedUnlockID, 2);
    EXPECT_FALSE(Contains(Design()._unlockedCelebrations, 2));
    // What the services facade does once the video has been watched.
    Design().UnlockAnimation();
    EXPECT_TRUE(Contains(Design()._unlockedCelebrations, 2));
    EXPECT_EQ(Price(), "PURCHASED");
}

// With the advertising service the game ships with: the video loads, plays on the
// unscaled clock while the game stands still, and its reward unlocks the celebration.
TEST(ShopRewardedVideoTest, ALockedCelebrationUnlocksOnceItsVideoIsWatched) {
    testsupport::TempDirectory data;
    GameWorld game{data.Path(), {.totalLevels = 20, .design = FullCatalogue(), .adverts = false}};
    // Set to have a video available and to let it end with the reward earned.
    engine::LocalAdsService ads(game.Runtime(), engine::LocalAdsService::Fill::Fill,
                                engine::LocalAdsService::Ending::Earn);
    // Registered before Boot so that the service is already there when the game starts.
    game.Runtime().AddService(ads);
    game.Boot();
    game.RunSeconds(2.1f);
    game::DesignManager& design = game.Design();
    gametest::SetCoinBalance(game.Game(), 5000);
    game.Press("ShopButton");
    game.Press("ShopCelebrationsButton");
    game.Press("ShopNextButton");
    game.Press("ShopNextButton");

    game.Press("ShopSelectButton");
    EXPECT_EQ(game.Game().Coins(), 3000);
    // The video starts on the frame after the press. The coins are already spent by then, while
    // the celebration stays locked until the video ends.
    game.RunFrames(1);
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(game.Runtime().GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(Contains(design._unlockedCelebrations, 2));

    // The game's time scale is 0 here, so this wait works only because the video counts unscaled
    // time; the extra half second covers its closing.
    game.RunSeconds(engine::LocalAdsService::WatchSeconds + 0.5f);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(game.Runtime().GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Contains(design._unlockedCelebrations, 2));
    // It also has to leave the list that level rewards draw from, or an owned celebration could be
    // offered again.
    EXPECT_FALSE(Contains(design._remainingCelebrations, 2));
    EXPECT_EQ(game.TextOf("ShopPriceText"), "PURCHASED");
    EXPECT_EQ(design._selectedCelebration, 0) << "applied only by a further select";
    // The service was declared after the game and is destroyed first, so it is taken out of the
    // runtime while both still exist.
    game.Runtime().RemoveService(ads);
}

TEST_F(ShopTest, TheCoinBesideTheLabelShowsOnlyWithAPrice) {
    const auto coinShown = [this] { return game.Object("ShopPriceCoin").ActiveSelf(); };
    Preview(1, 0);
    EXPECT_EQ(Price(), "SELECTED");
    EXPECT_FALSE(coinShown());
    game.Press("ShopNextButton");
    EXPECT_EQ(Price(), "1000");
    EXPECT_TRUE(coinShown());
    // Unlocked before the step to it, so the label for skin 2 is worked out with the skin already
    // owned.
    Design()._unlockedPlayerTextures.push_back(2);
    game.Press("ShopNextButton");
    EXPECT_EQ(Price(), "PURCHASED");
    EXPECT_FALSE(coinShown());
    // Closing resets the previews, so the nine steps that follow start at celebration 0.
    game.Press("ShopCloseButton");
    Preview(3, 9);
    EXPECT_EQ(Price(), "FREE");
    EXPECT_FALSE(coinShown());
}

TEST_F(ShopTest, ItemsWithoutAPriceReadFreeAndCannotBeBought) {
    // These are the last items of their lists, at index 9 of ten celebrations and index 10 of
    // eleven enemy skins.
    for (const auto& [page, index] : {std::pair{3, 9}, std::pair{2, 10}}) {
        Preview(page, index);
        EXPECT_EQ(Price(), "FREE");
        EXPECT_TRUE(game.Object("ShopAdImage").ActiveSelf());
        // A large balance rules out a lack of coins: the press must take nothing because the item
        // has no price.
        SetCoins(100000);
        game.Press("ShopSelectButton");
        game.RunFrames(1);
        EXPECT_EQ(Coins(), 100000);
        game.Press("ShopCloseButton");
    }
}

TEST_F(ShopTest, AnotherFamilysPreviewCanMatchACheaperRow) {
    Design()._unlockedPlayerTextures.push_back(2);
    // With skin 2 applied, the player preview stays at 2 while the celebrations page is stepped
    // through.
    Design().ChangeSkin(true, 2);
    game.Press("ShopButton");
    game.Press("ShopCelebrationsButton");
    for (int i = 0; i < 5; ++i) {
        game.Press("ShopNextButton");
    }
    EXPECT_EQ(Design()._shopSelectedPlayerTextureId, 2);
    EXPECT_EQ(Price(), "10000");
    SetCoins(12000);
    game.Press("ShopSelectButton");
    EXPECT_EQ(Coins(), 10000);
    EXPECT_EQ(Design().requestedUnlockID, 5);
}

TEST_F(ShopTest, OpeningAndClosingTheShopAtOnceLeavesNoPreview) {
    // Applied items other than 0 start as the previews.
    Design()._unlockedPlayerTextures.push_back(3);
    Design().ChangeSkin(true, 3);
    // Gives the preview a value other than 0, so the zero checked below must come from closing the
    // shop. It goes to 0 and not back to the applied skin 3.
    Design()._shopSelectedPlayerTextureId = 3;
    game.Press("ShopButton");
    game.Press("ShopCloseButton");
    EXPECT_EQ(Design()._shopSelectedPlayerTextureId, 0);
    EXPECT_EQ(Design()._shopSelectedEnemyTextureId, 0);
    EXPECT_EQ(Design()._shopSelectedCelebrationId, 0);
}

TEST_F(ShopTest, LeavingTheShopClearsEveryPreview) {
    Preview(1, 3);
    // Home returns to the shop's first page with the shop still open; the close button then
    // switches the canvas off.
    game.Press("ShopHomeButton");
    EXPECT_TRUE(game.Object("ShopHomePage").ActiveSelf());
    EXPECT_FALSE(game.Object("ShopMainPage").ActiveSelf());
    game.Press("ShopCloseButton");
    EXPECT_FALSE(game.Object("ShopCanvas").GetComponent<engine::Canvas>()->Enabled());
    EXPECT_EQ(Design()._shopSelectedPlayerTextureId, 0);
    EXPECT_EQ(Design()._shopSelectedEnemyTextureId, 0);
    EXPECT_EQ(Design()._shopSelectedCelebrationId, 0);
}

}  // namespace
}  // namespace gametest
