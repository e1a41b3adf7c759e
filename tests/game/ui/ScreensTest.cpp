/*
 * Plays a booted game through its menu, run, tutorial, revive and end screens and checks what the
 * player would see: texts, icons, visible panels and locked buttons. The fixture boots a GameWorld
 * over a temporary directory and lets the loading screen pass. A test then reaches a screen by
 * pressing named buttons, starting a level or forcing a state, and reads the result back by object
 * name. Some tests also set the design lists or step the tutorial directly. Two build their own
 * worlds, because they need a save in place before Boot or an untouched game per case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Save.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/PreEndGameUI.h"
#include "game/ui/RunGame.h"
#include "game/ui/TutorialUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/WaitUIscript.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;

class ScreensTest : public ::testing::Test {
protected:
    // The loading screen stays up for two seconds after Boot, so 2.1 seconds take the tests past
    // it to the menu.
    void SetUp() override {
        game.Boot();
        game.RunSeconds(2.1f);
    }
    // Sets the pending state and applies it in the same call, without the button or the catch that
    // would lead there in play. The current level and its objects stay as the test left them.
    void Enter(GameState state) {
        game.Game()._nextGameState = state;
        game.Game().UpdateState();
    }
    // Asks for activity in the whole hierarchy, so an object whose own flag is on still counts as
    // hidden while a parent is off.
    bool Shown(const std::string& name) { return game.Object(name).ActiveInHierarchy(); }
    // The component is dereferenced unchecked: the name must belong to an object that carries an
    // Image.
    engine::Image& Image(const std::string& name) {
        return *game.Object(name).GetComponent<engine::Image>();
    }
    bool Interactable(const std::string& name) {
        return game.Object(name).GetComponent<engine::Button>()->interactable;
    }
    // Level 3 won while only player skin 3 is still locked, so the level reward must offer it.
    game::DesignManager& WinWithOnlyPlayerSkinThreeLocked() {
        game::DesignManager& design = game.Design();
        // With one candidate left across the three lists, the reward is the same however it is
        // picked, so the tests can name skin 3 outright.
        design._remainingPlayerTextures = {3};
        design._remainingEnemyTextures.clear();
        design._remainingCelebrations.clear();
        game.PlayLevel(3);
        game.Game().EndGame(true);
        return design;
    }

    // Must stay declared before the game: the game takes its path when constructed, and members
    // are destroyed in reverse order, so the directory outlives the game that writes into it.
    testsupport::TempDirectory data;
    GameWorld game{data.Path(), {.totalLevels = 20, .adverts = false}};
};

TEST(MenuTest, TheControlsPanelGoesOnceTheNextLevelIsSixOrMore) {
    // The menu names the level after the last completed one: 4 completed gives level 5 and keeps
    // the panel, 5 completed gives level 6 and drops it.
    for (const auto& [completed, shown] : {std::pair{4, true}, std::pair{5, false}}) {
        testsupport::TempDirectory data;
        // Written before Boot so that the game starts from this save; the menu label below
        // confirms that it was read.
        data.Write("data.save", "{\"lastCompletedLevel\":" + std::to_string(completed) +
                                    ",\"player_selectedSkin\":0,\"player_unlockedSkins\":[0],"
                                    "\"selectedCelebration\":0,\"unlockedCelebrations\":[0],"
                                    "\"enemy_selectedSkin\":0,\"enemy_unlockedSkins\":[0]}");
        GameWorld game{data.Path(), {.totalLevels = 20, .adverts = false}};
        game.Boot();
        EXPECT_EQ(game.TextOf("MenuLevelText"), "LEVEL " + std::to_string(completed + 1));
        EXPECT_EQ(game.Object("ControlsPanel").ActiveSelf(), shown) << completed;
        EXPECT_TRUE(game.Object("PlayButton").ActiveSelf());
    }
}

TEST_F(ScreensTest, TutorialRunIsLabelledTutorialWithoutTheEnemyBar) {
    game.PlayLevel(1);
    EXPECT_EQ(game.TextOf("RunLevelText"), "Tutorial");
    EXPECT_FALSE(Shown("EnemyBar"));
    EXPECT_TRUE(Shown("TutorialCanvas"));
    EXPECT_TRUE(Shown("TutorialMove"));
    EXPECT_TRUE(Shown("TutorialHand"));
}

// One win on a fresh save gives both labels something to disagree on: the menu adds one to the
// completed count and reads 2, while the run label shows the count itself, 1.
TEST_F(ScreensTest, RunLabelCountsCompletedLevelsWhileTheMenuNamesTheNextOne) {
    game.PlayLevel(1);
    game.Game().EndGame(true);
    game.Press("EndHomeButton");
    ASSERT_TRUE(game.RunUntilState(GameState::MAINMENU));
    EXPECT_EQ(game.TextOf("MenuLevelText"), "LEVEL 2");
    game.Press("PlayButton");
    EXPECT_EQ(game.TextOf("RunLevelText"), "LEVEL 1");
    EXPECT_EQ(game.TextOf("RunEnemyPercentText"), "0%");
}

TEST_F(ScreensTest, BossLevelsHideTheEnemyBar) {
    // Level 4 comes last, so it also checks that the bar returns after two levels that hid it.
    for (const auto& [level, shown] :
         {std::pair{9, false}, std::pair{17, false}, std::pair{4, true}}) {
        game.PlayLevel(level);
        EXPECT_EQ(Shown("EnemyBar"), shown) << "level " << level;
        // The fill image has its own enabled flag, separate from the activity of the bar object,
        // and the two must change together.
        EXPECT_EQ(Image("EnemyBarFill").Enabled(), shown) << "level " << level;
    }
}

TEST_F(ScreensTest, EnemyBarShowsThePercentage) {
    game.PlayLevel(2);
    // The argument is a whole percentage while the fill is a fraction: 33 gives the text 33% and a
    // fill of 0.33. The later call with 0 checks that the bar can also go back down.
    game::UIManager::Instance()->UpdateEnemyBar(33);
    EXPECT_EQ(game.TextOf("RunEnemyPercentText"), "33%");
    EXPECT_FLOAT_EQ(Image("EnemyBarFill").fillAmount, 0.33f);
    game::UIManager::Instance()->UpdateEnemyBar(0);
    EXPECT_EQ(game.TextOf("RunEnemyPercentText"), "0%");
    EXPECT_FLOAT_EQ(Image("EnemyBarFill").fillAmount, 0.0f);
}

TEST_F(ScreensTest, TutorialStepsHideTheMoveHintThenStopTheGameUntilNext) {
    game.PlayLevel(1);
    game::TutorialUI& tutorial = *game::TutorialUI::instance.Get();
    // Calls the step function directly instead of swiping, so no waiting is needed; the first call
    // is the move step, the second the enemy step.
    tutorial.UI();
    EXPECT_FALSE(Shown("TutorialMove"));
    EXPECT_FALSE(Shown("TutorialHand"));
    EXPECT_FALSE(Shown("TutorialPath"));
    tutorial.UI();
    EXPECT_FLOAT_EQ(game.Runtime().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("TutorialKillEnemy"));
    // The button has to work while the time scale is 0, since it is what sets the game moving
    // again.
    game.Press("TutorialNextButton");
    EXPECT_FLOAT_EQ(game.Runtime().GetTime().TimeScale(), 1.0f);
}

// The overlay lives as long as the app: a play of the tutorial after a failed one starts
// at the first step again, whether the catch came after the move step or before its
// 3 seconds were up, and whether the next play comes from Retry or from Home and Play.
TEST(TutorialReplayTest, EveryPlayOfTheTutorialStartsWithTheMoveHint) {
    // The move step comes due after 3 seconds of holding, so 3.5 lands past it and 1.0 falls short
    // of it.
    struct Case {
        const char* name;
        float heldSeconds;
        bool throughTheMenu;
    };
    const Case cases[] = {
        {"caught after the move step, retry", 3.5f, false},
        {"caught after the move step, home and play", 3.5f, true},
        {"caught before the move step, retry", 1.0f, false},
        {"caught before the move step, home and play", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory and game per case keep the save and the overlay's step from carrying
        // over into the next one.
        testsupport::TempDirectory data;
        GameWorld game{data.Path(), {.totalLevels = 20, .adverts = false}};
        game.Boot();
        game.RunSeconds(2.1f);
        auto shown = [&game](const char* name) { return game.Object(name).ActiveInHierarchy(); };
        // Holds one finger still for the given time. The extra frame after the release lets the
        // game process it before the caller goes on.
        auto holdFinger = [&game](float seconds) {
            game.Input([](engine::Input& input) { input.FingerDown(0, {360.0f, 300.0f}); });
            game.RunSeconds(seconds);
            game.Input([](engine::Input& input) { input.FingerUp(0, {360.0f, 300.0f}); });
            game.RunFrames(1);
        };

        game.Press("PlayButton");
        ASSERT_TRUE(game.RunUntilState(GameState::RUNGAME));
        holdFinger(c.heldSeconds);
        // Confirms that the case is in the state its name claims: held for 1.0 the hint is still
        // up, held for 3.5 it is gone.
        EXPECT_EQ(shown("TutorialMove"), c.heldSeconds < 3.0f);
        // The tutorial's catch never offers a revive.
        game.Game().Pre_end();
        // The catch goes straight to the end screen, so no decline is needed before its buttons
        // can be pressed.
        ASSERT_EQ(game.Game().CurrentGameState(), GameState::ENDGAME);
        game.RunSeconds(0.5f);
        if (c.throughTheMenu) {
            game.Press("EndHomeButton");
            ASSERT_TRUE(game.RunUntilState(GameState::MAINMENU));
            game.Press("PlayButton");
        } else {
            // After a loss this same button is the retry button, as its RETRY label in the end
            // screen test shows.
            game.Press("EndNextButton");
        }
        ASSERT_TRUE(game.RunUntilState(GameState::RUNGAME));
        // The failed play completed nothing, so both routes lead back to level 1 and with it to
        // the tutorial.
        EXPECT_EQ(game.Game().CurrentLevelIndex(), 1);

        // Long enough for a step left over from the failed play to come due.
        game.RunSeconds(3.5f);
        EXPECT_TRUE(shown("TutorialMove"));
        EXPECT_EQ(game.TextOf("TutorialMove"), "Swipe to move");
        EXPECT_TRUE(shown("TutorialPath"));
        EXPECT_TRUE(shown("TutorialHand"));
        EXPECT_FALSE(shown("TutorialKillEnemy"));
        EXPECT_FALSE(shown("TutorialNextButton"));

        // The first swipe of this play takes the overlay one step, as in the first play.
        holdFinger(3.5f);
        EXPECT_FALSE(shown("TutorialMove"));
        EXPECT_FALSE(shown("TutorialPath"));
        EXPECT_FALSE(shown("TutorialHand"));
        EXPECT_FALSE(shown("TutorialKillEnemy"));
        // A second step would have stopped the clock, so a scale of 1 shows that the overlay
        // advanced once and no further.
        EXPECT_FLOAT_EQ(game.Runtime().GetTime().TimeScale(), 1.0f);
    }
}

TEST_F(ScreensTest, EndScreenShowsTheResult) {
    struct Case {
        int level;
        bool won;
        const char* result;
        const char* sprite;
        bool reward;
    };
    // The same level 3 appears won and lost: the reward needs a win as well as the right level.
    // Levels 2 and 4 show that a win alone is not enough.
    const Case cases[] = {
        {2, true, "PASSED", "Next", false},
        {3, true, "PASSED", "Next", true},
        {4, true, "PASSED", "Next", false},
        {3, false, "FAILED", "Retry", false},
    };
    for (const Case& c : cases) {
        game.PlayLevel(c.level);
        game.Game().EndGame(c.won);
        EXPECT_EQ(game.TextOf("EndResultText"), c.result) << "level " << c.level;
        EXPECT_EQ(Image("EndNextIcon").sprite.name, c.sprite);
        EXPECT_EQ(game.TextOf("EndNextLabel"), c.won ? "NEXT" : "RETRY");
        EXPECT_EQ(Shown("EndPassedDecoration"), c.won);
        EXPECT_EQ(Shown("EndFailedDecoration"), !c.won);
        // Compared with the game's own balance instead of a fixed number, so the test doesn't
        // depend on what a level pays.
        EXPECT_EQ(game.TextOf("EndCoinText"), std::to_string(game.Game().Coins()));
        EXPECT_EQ(Shown("RewardPanel"), c.reward) << "level " << c.level;
        if (c.reward) {
            game.Press("RewardCloseButton");
            EXPECT_FALSE(Shown("RewardPanel"));
        }
    }
}

TEST_F(ScreensTest, AClaimedLevelRewardIsUnlockedAppliedAndItsPanelClosed) {
    game::DesignManager& design = WinWithOnlyPlayerSkinThreeLocked();
    ASSERT_TRUE(Shown("RewardPanel"));
    // Type 1 goes with the player skin list here, and the ID is the skin's number, 3, not its
    // position in the one-element list.
    EXPECT_EQ(design.rewardAdType, 1);
    EXPECT_EQ(design.rewardAdID, 3);

    // No advertising service here: the facade grants the reward on its next frame.
    game.Press("RewardClaimButton");
    game.RunFrames(2);
    EXPECT_FALSE(Shown("RewardPanel"));
    // Claiming does two things: it unlocks the skin and also applies it, both in the live design
    // and in the save.
    EXPECT_EQ(design._selectedPlayerTexture, 3);
    EXPECT_EQ(game.Saves().GetSelectedPlayerSkin(), 3);
}

// A game killed in the background after these frames loses neither the level nor the
// reward.
TEST_F(ScreensTest, ACompletedLevelAndItsClaimedRewardAreOnDiskByTheEndOfTheirFrames) {
    WinWithOnlyPlayerSkinThreeLocked();
    // The write is expected by the end of the frame, so one frame must pass before the file is
    // read.
    game.RunFrames(1);
    std::string problem;
    std::optional<game::Save> saved = game::Save::FromJson(data.Read("data.save"), problem);
    ASSERT_TRUE(saved) << problem;
    // This is 1 although level 3 was won: on a fresh save the value counts the single completion
    // and doesn't take the number of the level played.
    EXPECT_EQ(saved->lastCompletedLevel, 1);
    // Builds a separate Preferences over the game's files, so the balance comes from what was
    // stored and not from the instance the game is using.
    EXPECT_EQ(engine::Preferences(engine::Files(game.Runtime())).GetInt("Coin", 0),
              game.Game().Coins());

    game.Press("RewardClaimButton");
    game.RunFrames(2);
    saved = game::Save::FromJson(data.Read("data.save"), problem);
    ASSERT_TRUE(saved) << problem;
    // Skin 0 is owned from the start, and the claimed skin 3 is added after it.
    EXPECT_EQ(saved->player_unlockedSkins, (std::vector<int>{0, 3}));
    EXPECT_EQ(saved->player_selectedSkin, 3);
}

TEST_F(ScreensTest, NoLevelRewardOnceEverythingIsUnlocked) {
    game::DesignManager& design = game.Design();
    // Level 3 normally offers a reward. With the three lists empty there is nothing to offer, and
    // the win must still reach the end screen without a panel.
    design._remainingPlayerTextures.clear();
    design._remainingEnemyTextures.clear();
    design._remainingCelebrations.clear();
    for (int level : {3, 6}) {
        game.PlayLevel(level);
        game.Game().EndGame(true);
        EXPECT_EQ(game.TextOf("EndResultText"), "PASSED") << "level " << level;
        EXPECT_FALSE(Shown("RewardPanel")) << "level " << level;
    }
}

TEST_F(ScreensTest, EndButtonsLockAfterAPressUntilTheNextFill) {
    // The second pass begins by checking that the buttons locked by the first are usable again.
    for (const char* pressed : {"EndNextButton", "EndHomeButton"}) {
        game.PlayLevel(2);
        game.Game().EndGame(false);
        EXPECT_TRUE(Interactable("EndNextButton"));
        EXPECT_FALSE(Shown("EndNextBusy"));
        game.Press(pressed);
        // Pressing either button locks both and shows both busy marks, so a second press cannot
        // start another transition.
        EXPECT_FALSE(Interactable("EndNextButton")) << pressed;
        EXPECT_FALSE(Interactable("EndHomeButton")) << pressed;
        EXPECT_TRUE(Shown("EndNextBusy"));
        EXPECT_TRUE(Shown("EndHomeBusy"));
        game.RunFrames(30);
    }
}

TEST_F(ScreensTest, ReviveOfferCountsDownAndADeclineResetsTheCountdown) {
    game.PlayLevel(2);
    Enter(GameState::PREEND);
    game.RunFrames(1);
    EXPECT_TRUE(Shown("RevivePanel"));
    EXPECT_EQ(game.TextOf("ReviveTimerText"), "5");
    EXPECT_TRUE(game.Game().Startcount);
    game.RunSeconds(1.2f);
    EXPECT_EQ(game.TextOf("ReviveTimerText"), "4");  // 3.8 s left rounds to 4

    game.Press("ReviveDeclineButton");
    // The press itself sets the flag, hides the panel and rewinds the countdown; the death follows
    // on the next frame.
    EXPECT_TRUE(game::PreEndGameUI::instance.Get()->playerDead);
    EXPECT_FALSE(Shown("RevivePanel"));
    EXPECT_FALSE(game.Game().Startcount);
    EXPECT_FLOAT_EQ(game.Game().countDown, 5.0f);
    // The screen asks every frame; the player dies once, on the next one.
    game.RunFrames(1);
    EXPECT_TRUE(game.Game().Player()->IsDead());
    EXPECT_EQ(game.Game().CurrentGameState(), GameState::ENDGAME);
    // The decline flag is still set during these frames, so they check that it doesn't act a
    // second time.
    game.RunFrames(5);
    EXPECT_EQ(game.Game().CurrentGameState(), GameState::ENDGAME);

    // Home clears the decline, so the next offer is a normal one.
    game.Press("EndHomeButton");
    EXPECT_FALSE(game::PreEndGameUI::instance.Get()->playerDead);
}

// The last frame of the countdown takes it a little below zero, and it stays there for the
// 0.2 s until it is wound back to 5.
TEST_F(ScreensTest, ReviveCountdownReadsDownToZeroAndNeverBelow) {
    game.PlayLevel(2);
    Enter(GameState::PREEND);
    std::vector<std::string> shownTexts;
    // Six seconds at 60 frames each, one more than the countdown lasts, so the loop also sees the
    // rewind at the end.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        game.RunFrames(1);
        const std::string text = game.TextOf("ReviveTimerText");
        // Records a text only when it changes. A number below zero, a skipped second or a flicker
        // would then appear as a wrong entry in the list.
        if (shownTexts.empty() || shownTexts.back() != text) {
            shownTexts.push_back(text);
        }
    }
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0", "5"}));
}

TEST_F(ScreensTest, SoundButtonTogglesTheIconAndTheAudioPause) {
    engine::AudioSystem& audio = game.GetPlatform().Audio();
    // The starting pause state is remembered and not assumed; the first press must flip it and the
    // second must bring it back.
    const bool paused = audio.IsPaused();
    game.Press("SoundButton");
    EXPECT_EQ(Image("SoundButtonIcon").sprite.name, "SoundOff");
    EXPECT_NE(audio.IsPaused(), paused);
    game.Press("SoundButton");
    EXPECT_EQ(Image("SoundButtonIcon").sprite.name, "SoundOn");
    EXPECT_EQ(audio.IsPaused(), paused);
}

TEST_F(ScreensTest, WaitOverlayOffersCancelAfterTwoSeconds) {
    engine::GameObject& overlay = game.Runtime().CreateObject("WaitOverlay");
    engine::GameObject& cancel = game.Runtime().CreateObject("WaitCancel");
    cancel.SetParent(&overlay);
    // The button is handed over before the first frame runs, because the component hides it during
    // that frame.
    overlay.AddComponent<game::WaitUIscript>().Cancel_button =
        engine::Handle<engine::GameObject>(cancel);
    game.RunFrames(1);
    EXPECT_FALSE(cancel.ActiveSelf());
    // Together with the first frame this stops just short of two seconds; the 0.2 that follows
    // crosses the limit.
    game.RunSeconds(1.9f);
    EXPECT_FALSE(cancel.ActiveSelf());
    game.RunSeconds(0.2f);
    EXPECT_TRUE(cancel.ActiveSelf());
}

}  // namespace
}  // namespace gametest
