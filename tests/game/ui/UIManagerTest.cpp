/*
 * Checks how the UI manager reacts to game states: which canvases are on, when the run music
 * plays, and what is reset when a run resumes or ends. Tests force a state with Enter and then
 * read canvases, texts and audio without running a frame, so the reaction has to happen inside the
 * state change itself. The fixture leaves Boot to the tests, because the first one watches the
 * loading screen from its beginning.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/RunGame.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;

class UIManagerTest : public ::testing::Test {
protected:
    // Reads the Canvas component's own switch, not whether its object is active; the name must
    // belong to an object with a Canvas.
    bool CanvasOn(const std::string& name) {
        return game.Object(name).GetComponent<engine::Canvas>()->Enabled();
    }
    // Applies the state at once, so the screens have already reacted when this returns.
    void Enter(GameState state) {
        game.Game()._nextGameState = state;
        game.Game().UpdateState();
    }

    testsupport::TempDirectory data;
    GameWorld game{data.Path(), {.totalLevels = 20, .adverts = false}};
};

TEST_F(UIManagerTest, LoadingScreenShowsOneTipForTwoSeconds) {
    game.Boot();
    const std::string tip = game.TextOf("LoaderHintText");
    const std::string tips[] = {"Tip :Pinch in/out to Zoom in or out the scene",
                                "Tip :Throw objects when near to the enemy to kill them at once",
                                "Tip :Use big objects to clear the level faster"};
    EXPECT_TRUE(tip == tips[0] || tip == tips[1] || tip == tips[2]) << tip;
    EXPECT_TRUE(game.Object("Loaderbg").ActiveInHierarchy());

    // 1.8 seconds fall inside the two-second display, and the further 0.3 make 2.1, just past it.
    game.RunSeconds(1.8f);
    EXPECT_TRUE(game.Object("Loaderbg").ActiveInHierarchy());
    game.RunSeconds(0.3f);
    EXPECT_FALSE(game.Object("Loaderbg").ActiveInHierarchy());
    EXPECT_FALSE(game.Object("LoaderHintText").GetComponent<engine::Text>()->Enabled());
}

TEST_F(UIManagerTest, CanvasesFollowTheGameState) {
    game.Boot();
    struct Row {
        GameState state;
        bool menu, run, revive, end;
    };
    // A declined revive leaves the revive canvas under the end screen and the next menu.
    const Row rows[] = {
        {GameState::MAINMENU, true, false, false, false},
        {GameState::RUNGAME, false, true, false, false},
        {GameState::PREEND, false, true, true, false},
        {GameState::REVIVED, false, true, false, false},
        {GameState::PREEND, false, true, true, false},
        {GameState::ENDGAME, false, false, true, true},
        {GameState::MAINMENU, true, false, true, false},
        {GameState::PAUSE, true, false, true, false},
        {GameState::RUNGAME, false, true, false, false},
    };
    // The order of the rows matters, since the state before can leave a canvas on: the menu shows
    // no revive canvas at first but does after a declined revive, until a run clears it.
    for (const Row& row : rows) {
        Enter(row.state);
        const std::string at(game::GameStateName(row.state));
        EXPECT_EQ(CanvasOn("MainMenuCanvas"), row.menu) << at;
        EXPECT_EQ(CanvasOn("RunGameCanvas"), row.run) << at;
        EXPECT_EQ(CanvasOn("PreEndGameCanvas"), row.revive) << at;
        EXPECT_EQ(CanvasOn("EndGameCanvas"), row.end) << at;
    }
}

TEST_F(UIManagerTest, RunMusicPlaysFromEveryRunStartUntilTheRunStops) {
    game.Boot();
    auto* music = game.Object("UIManager").GetComponent<engine::AudioSource>();
    EXPECT_FALSE(music->IsPlaying());
    game.PlayLevel(2);
    EXPECT_TRUE(music->IsPlaying());
    // The collision thud is layered on top without stopping the music.
    game::UIManager::Instance()->PlayCollisionSound();
    EXPECT_TRUE(music->IsPlaying());
    Enter(GameState::PREEND);
    EXPECT_FALSE(music->IsPlaying());
    // Going back to a run from the revive offer must start the music again, not just the first
    // start of a level.
    Enter(GameState::RUNGAME);
    EXPECT_TRUE(music->IsPlaying());
    game.Game().EndGame(true);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(UIManagerTest, AResumeAfterAReviveSetsTheRunDisplayUpAgain) {
    game.Boot();
    game.PlayLevel(2);
    game::UIManager& ui = *game::UIManager::Instance();
    // The 40 and the emptied label are markers: both must survive the revive offer or be replaced
    // on resume, so a skipped setup would show.
    ui.UpdateEnemyBar(40);
    game.Object("RunLevelText").GetComponent<engine::Text>()->SetText("");
    Enter(GameState::PREEND);
    EXPECT_EQ(game.TextOf("RunEnemyPercentText"), "40%");
    Enter(GameState::RUNGAME);
    EXPECT_EQ(game.TextOf("RunEnemyPercentText"), "0%");
    // Level 2 is being played, but nothing has been completed on this fresh save, and the run
    // label counts completed levels.
    EXPECT_EQ(game.TextOf("RunLevelText"), "LEVEL 0");
    EXPECT_FALSE(CanvasOn("PreEndGameCanvas"));
}

TEST_F(UIManagerTest, LevelEndResetsTheTutorialCounterAndEnemyHint) {
    game.Boot();
    game.PlayLevel(1);
    game::UIManager& ui = *game::UIManager::Instance();
    // Moves the counter and the hint flag away from their reset values first, so the checks after
    // the level end can tell a reset from no change.
    ui.IncTutorialPart();
    ui.enemyTextUI = true;
    game.Game().EndGame(false);
    EXPECT_FALSE(ui.enemyTextUI);
    EXPECT_EQ(ui._runGame.Get()->TutorialPart, 1);
}

}  // namespace
}  // namespace gametest
