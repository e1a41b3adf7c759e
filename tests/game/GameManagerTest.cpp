/*
 * Drives the game manager through whole worlds: booting, payment for levels and daily rewards,
 * revive offers, the countdown to an advert, and shutdown. Most tests boot a GameWorld, put the
 * manager into a situation by playing a level or writing its public fields, call one entry point
 * and then compare the recorded state changes, balances and analytics lines. Clearing the recorded
 * states just before the call leaves only its own effects. Time passes only through RunFrames and
 * RunUntilState, in steps of a sixtieth of a second, so waits can be counted in frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/camera/CameraFollow.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/CoinBalance.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Members are destroyed in reverse order, so the world is gone before its data folder is removed.
class GameManagerTest : public ::testing::Test {
protected:
    // The sky colours are recorded: a test sees every outcome announced, in order.
    GameWorld& World(GameWorld::Setup setup = {}) {
        setup.recordSkyColours = true;
        _world = std::make_unique<GameWorld>(_data.Path(), setup);
        return *_world;
    }
    GameWorld& Booted(GameWorld::Setup setup = {}) {
        World(setup).Boot();
        return *_world;
    }
    // Level 3 is being played and the first catch of the level offers a revive.
    GameWorld& CaughtOnLevelThree() {
        GameWorld& world = Booted();
        world.PlayLevel(3);
        // Both flags are raised by hand so that a later entry into RUNGAME can be seen to clear
        // them.
        world.Game().kiiled = true;
        world.Game()._preEnd = true;
        world.Game().Pre_end();
        // A check inside the helper: if no offer was made, the failure is reported here rather
        // than only as odd results in the calling test.
        EXPECT_EQ(world.Game()._currentGameState, GameState::PREEND);
        return world;
    }

    testsupport::TempDirectory _data;
    std::unique_ptr<GameWorld> _world;
};

TEST_F(GameManagerTest, StartUpBootsThenOpensTheMenuOverLevelOneOnceItHasLoaded) {
    GameWorld& world = World();
    world.LoadBootScene();

    world.RunFrames(1);
    // The current state starts as MAINMENU, so BOOT is announced with it as previous.
    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::BOOT, GameState::MAINMENU}));
    // After one frame the name is already set while the scene is not there yet. The menu waits for
    // the load, which the second frame completes.
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level1");
    EXPECT_EQ(Scenes(world.Runtime()).GetSceneByName("Level1"), nullptr);

    world.RunFrames(1);
    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::BOOT, GameState::MAINMENU},
                                          StateChange{GameState::MAINMENU, GameState::BOOT}));
    EXPECT_EQ(world.Game().CurrentLevelIndex(), 1);
    EXPECT_EQ(&Scenes(world.Runtime()).ActiveScene(),
              Scenes(world.Runtime()).GetSceneByName("Level1"));
    // The frame rate and the sky colour are checked once the menu is open; the colour has been set
    // exactly once by then.
    EXPECT_EQ(world.Runtime().GetTime().TargetFrameRate(), 60);
    EXPECT_THAT(world.SkyColours(), ElementsAre("normal"));
}

TEST_F(GameManagerTest, BootMakesTheSystemCopiesThePlayerAndTheCameraInTheBootScene) {
    GameWorld& world = Booted();
    engine::Scene* boot = Scenes(world.Runtime()).GetSceneByName("_boot");
    ASSERT_NE(boot, nullptr);

    game::GameManager& gameManager = world.Game();
    ASSERT_NE(gameManager.Player(), nullptr);
    ASSERT_NE(gameManager.Camera(), nullptr);
    // At the origin, whatever the template says.
    EXPECT_EQ(gameManager.Player()->GetGameObject().Position(), glm::vec3(0.0f));
    // Objects in the boot scene outlive a change of level, so everything that must last through
    // the game has to be made there.
    EXPECT_EQ(&gameManager.Player()->GetGameObject().OwnerScene(), boot);
    EXPECT_EQ(&gameManager.Camera()->GetGameObject().OwnerScene(), boot);
    EXPECT_EQ(&world.Saves().GetGameObject().OwnerScene(), boot);
    EXPECT_EQ(&world.Design().GetGameObject().OwnerScene(), boot);
    EXPECT_EQ(&gameManager.GetGameObject().OwnerScene(), boot);
}

TEST_F(GameManagerTest, CompletedLevelPaysByIndexAndAdvancesTheProgress) {
    struct Case {
        int levelIndex;
        int coins;
        bool reviewRequested;
    };
    // Level 1 pays 1000 and the two others 500. Of these, only level 5 in a game of five levels
    // asks for a store review.
    const Case cases[] = {{1, 1000, false}, {2, 500, false}, {5, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex));
        // A folder for each case keeps the coins and progress of one out of the next.
        testsupport::TempDirectory data;
        GameWorld world(data.Path(), {.totalLevels = 5, .recordSkyColours = true});
        world.Boot();
        world.PlayLevel(c.levelIndex);
        // A balance other than zero shows that the payment is added, not assigned: level 1 gives
        // 40 + 1000 = 1040.
        gametest::SetCoinBalance(world.Game(), 40);

        world.Game().EndGame(true);

        EXPECT_EQ(world.Game().Coins(), 40 + c.coins);
        EXPECT_EQ(engine::Prefs(world.Runtime()).GetInt("Coin", -1), 40 + c.coins);
        // The progress is 1 in every case, even after level 5: on a fresh save it counts the
        // completion and does not take over the level's index.
        EXPECT_EQ(world.Saves().LocalSave().lastCompletedLevel, 1);
        EXPECT_EQ(world.LogLinesWith("store review requested"), c.reviewRequested ? 1 : 0);
        EXPECT_EQ(world.states.back(), (StateChange{GameState::ENDGAME, GameState::RUNGAME}));
        EXPECT_TRUE(world.Game().LevelCompleted());
        EXPECT_EQ(world.SkyColours().back(), "won");
        const std::string level = "Level" + std::to_string(c.levelIndex);
        EXPECT_EQ(world.AnalyticsEvents().back(),
                  (nlohmann::json{{"status", "complete"}, {"progression", level}}));
    }
}

TEST_F(GameManagerTest, CoinsComeFromThePreferenceAndAreNotFlushedBySaveCoin) {
    {
        // This world is never booted. It only writes the preference to disk, where the second
        // world finds it on starting.
        GameWorld first(_data.Path());
        engine::Prefs(first.Runtime()).SetInt("Coin", 1234);
        engine::Prefs(first.Runtime()).Flush();
    }
    GameWorld& world = Booted();
    EXPECT_EQ(world.Game().Coins(), 1234);

    // Goes from 1234 to 99, so AddCoins gets -1135. The preference follows in memory at once but
    // is not yet written out.
    gametest::SetCoinBalance(world.Game(), 99);
    EXPECT_EQ(engine::Prefs(world.Runtime()).GetInt("Coin", 0), 99);
    EXPECT_TRUE(engine::Prefs(world.Runtime()).HasUnflushedChanges());
}

TEST_F(GameManagerTest, DailyRewardDaysPayTheirCoinsAndAddUpTheirAmounts) {
    GameWorld& world = Booted();
    struct Case {
        int day;
        int coins;
        int amount;  // the calendar's record for the day
    };
    // The coins and the recorded amount differ on day 7, which pays 5 gems and no coins. Day 8
    // lies past the seven-day calendar and changes nothing. The running total is 5400 after day 6
    // and 5405 after days 7 and 8.
    const Case cases[] = {{1, 100, 100},   {2, 300, 300},   {3, 500, 500}, {4, 1000, 1000},
                          {5, 1500, 1500}, {6, 2000, 2000}, {7, 0, 5},     {8, 0, 0}};
    int coins = world.Game().Coins();
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        world.Calendar().Claim(c.day);
        coins += c.coins;
        total += c.amount;
        EXPECT_EQ(world.Game().Coins(), coins);
        // Flushed at once: the claim is on disk even if the app dies now.
        engine::Preferences onDisk(engine::Files(world.Runtime()));
        // A fresh Preferences object reads the file itself, so a value that existed only in the
        // game's memory would fail here.
        EXPECT_EQ(onDisk.GetInt("Coin", -1), coins);
        EXPECT_EQ(onDisk.GetInt("MY_REWARD_KEY", -1), total);
    }
    // The unit, then the amount.
    EXPECT_EQ(world.LogLinesWith("Gems"), 1);
}

TEST_F(GameManagerTest, NoDailyRewardIsCreditedOnceTheGameManagerIsDisabled) {
    GameWorld& world = Booted();
    // The calendar is a service of its own and still accepts the claim; only the crediting by the
    // manager stops.
    world.Game().SetEnabled(false);
    world.Calendar().Claim(1);
    EXPECT_EQ(world.Game().Coins(), 0);

    world.Game().SetEnabled(true);
    // The same day can be claimed again, so the two claims differ only in whether the manager is
    // enabled. The 100 coins come from this one alone.
    world.Calendar().Claim(1);
    EXPECT_EQ(world.Game().Coins(), 100);
}

// Catches on one level, each ending in a retry (after a failure) or a revive (after an
// offer), as a player who keeps going would.
std::vector<std::string> CatchOutcomes(GameWorld& world, int levelIndex, int catches) {
    std::vector<std::string> outcomes;
    world.PlayLevel(levelIndex);
    for (int i = 0; i < catches; ++i) {
        world.Game()._preEnd = true;
        world.Game().Pre_end();
        const GameState state = world.Game()._currentGameState;
        // The state after Pre_end tells the outcome: PREEND means a revive was offered, anything
        // else is noted as an end.
        outcomes.push_back(state == GameState::PREEND ? "offer" : "end");
        if (state == GameState::PREEND) {
            // Resuming takes two steps: the wanted state is stored first, and UpdateState then
            // enters it.
            world.Game()._nextGameState = GameState::RUNGAME;
            world.Game().UpdateState();
        } else {
            // A retry loads the level again, which takes frames, so the next catch must wait until
            // the run has started.
            world.Game().ReloadCurrentLevel(true);
            world.RunUntilState(GameState::RUNGAME);
        }
    }
    return outcomes;
}

TEST_F(GameManagerTest, ReviveIsOfferedOnTheFirstCatchAndThenEveryFourth) {
    GameWorld& world = Booted();
    // Offers fall on catches 1, 5 and 9, with three plain endings between them.
    EXPECT_THAT(CatchOutcomes(world, 2, 9), ElementsAreArray({"offer", "end", "end", "end", "offer",
                                                              "end", "end", "end", "offer"}));
    // The ninth catch was an offer and leaves the count at 1, so the count starts over with each
    // offer instead of reaching 9.
    EXPECT_EQ(world.Game().Revived_count, 1);
}

TEST_F(GameManagerTest, TutorialCatchesNeverOfferButStillCount) {
    GameWorld& world = Booted();
    EXPECT_THAT(CatchOutcomes(world, 1, 5), ElementsAreArray({"end", "end", "end", "end", "end"}));
    // No offer means no restart of the count: five catches leave it at 5.
    EXPECT_EQ(world.Game().Revived_count, 5);
}

TEST_F(GameManagerTest, CatchWithoutOfferKillsThePlayerAndEntersEndGameTwice) {
    GameWorld& world = Booted();
    world.PlayLevel(2);
    // A count of 1 stands for an offer already used, so this catch is refused one.
    world.Game().Revived_count = 1;
    world.states.clear();
    world.SkyColours().clear();
    world.Player().GetGameObject().SetPosition({1.0f, 0.0f, 2.0f});
    // A turned player makes the later comparison meaningful: a rotation reset to the default would
    // show.
    world.Player().GetGameObject().SetEulerAngles({0.0f, 30.0f, 0.0f});
    const glm::quat facing = world.Player().GetGameObject().Rotation();
    const std::size_t analyticsBefore = world.AnalyticsEvents().size();

    world.Game().Pre_end();

    // The second entry goes from ENDGAME to ENDGAME, so listeners must cope with an announcement
    // that changes nothing. The sky is coloured on both entries, but analytics gets a single
    // failure line.
    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::ENDGAME, GameState::RUNGAME},
                                          StateChange{GameState::ENDGAME, GameState::ENDGAME}));
    EXPECT_TRUE(world.Player().IsDead());
    // Killed at its own position, it keeps its facing.
    EXPECT_EQ(world.Player().GetGameObject().Rotation(), facing);
    EXPECT_THAT(world.SkyColours(), ElementsAre("failed", "failed"));
    const std::vector<nlohmann::json> analytics = world.AnalyticsEvents();
    ASSERT_EQ(analytics.size(), analyticsBefore + 1);
    EXPECT_EQ(analytics.back(), (nlohmann::json{{"status", "fail"}, {"progression", "Level2"}}));
    EXPECT_EQ(world.Game().Revived_count, 2);
}

TEST_F(GameManagerTest, CatchWithoutOfferOutsideARunStillEntersEndGameButKillsNobody) {
    GameWorld& world = Booted();
    world.PlayLevel(2);
    // The level is already won when the catch arrives, so the state is ENDGAME before Pre_end is
    // called.
    world.Game().EndGame(true);
    world.Game().Revived_count = 2;
    world.states.clear();
    const std::size_t analyticsBefore = world.AnalyticsEvents().size();

    world.Game().Pre_end();

    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::ENDGAME, GameState::ENDGAME}));
    EXPECT_FALSE(world.Player().IsDead());
    // The late catch does not turn the win into a failure, and no analytics line is added for it.
    EXPECT_TRUE(world.Game().LevelCompleted());
    EXPECT_EQ(world.AnalyticsEvents().size(), analyticsBefore);
}

TEST_F(GameManagerTest, RunEntryClearsTheCatchFlagsAndAResumedRunIsANewStartForAnalytics) {
    GameWorld& world = CaughtOnLevelThree();

    // The revive's reward.
    world.Game()._Revivedpos = true;
    world.Game()._nextGameState = GameState::RUNGAME;
    world.Game().UpdateState();

    // The revive goes straight from PREEND to RUNGAME without reloading the level.
    EXPECT_EQ(world.states.back(), (StateChange{GameState::RUNGAME, GameState::PREEND}));
    EXPECT_FALSE(world.Game().kiiled);
    EXPECT_FALSE(world.Game()._preEnd);
    const nlohmann::json start = {{"status", "start"}, {"progression", "Level3"}};
    // The first line comes from PlayLevel, the second from the resumed run. The offer between them
    // writes no line.
    EXPECT_THAT(world.AnalyticsEvents(), ElementsAre(start, start));
}

TEST_F(GameManagerTest, CountdownRunsOnGameTimeShowsTheAdvertAndIsReadyAgainAfterAFifthOfASecond) {
    GameWorld& world = Booted();
    game::GameManager& gameManager = world.Game();
    gameManager.Startcount = true;
    gameManager._Revivedpos = true;

    world.RunFrames(60);
    // The countdown begins at 5 and 60 frames take one second off it. The tolerance absorbs the
    // rounding of adding up sixtieths.
    EXPECT_NEAR(gameManager.countDown, 4.0f, 1e-3f);

    // With the time scale at zero, 600 frames pass without moving the countdown, so a paused game
    // cannot run it out.
    world.Runtime().GetTime().SetTimeScale(0.0f);
    world.RunFrames(600);
    EXPECT_NEAR(gameManager.countDown, 4.0f, 1e-3f);
    world.Runtime().GetTime().SetTimeScale(1.0f);

    // 4 s to go: 240 frames, give or take the rounding of the frame time.
    int frames = 0;
    // The limit of 300 ends the loop if the countdown never finishes; the frame check below then
    // fails instead of the test hanging.
    while (gameManager.Startcount && frames < 300) {
        world.RunFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 240, 1);
    EXPECT_TRUE(world.Ads().IsShowing());
    EXPECT_LE(gameManager.countDown, 0.0f);

    // enemyMove: 0.2 s of game time later, ready for the next offer.
    world.RunFrames(11);
    EXPECT_LE(gameManager.countDown, 0.0f);
    EXPECT_TRUE(gameManager._Revivedpos);
    // Eleven frames are about 0.183 s, still short of the 0.2 s wait; the twelfth completes it.
    world.RunFrames(1);
    EXPECT_EQ(gameManager.countDown, 5.0f);
    EXPECT_FALSE(gameManager._Revivedpos);
    // Getting ready for the next offer does not close the advert.
    EXPECT_TRUE(world.Ads().IsShowing());
}

// The advert stays on screen longer than the countdown's 0.2 s follow-up: the reward that
// comes later still lets the enemies go after a fifth of a second of the resumed run.
TEST_F(GameManagerTest, ARevivePutsTheEnemiesBackOnlyBrieflyHoweverLongTheAdvertTook) {
    GameWorld& world = CaughtOnLevelThree();
    // The interstitial has loaded by the time the countdown runs out.
    world.RunFrames(70);
    world.Game().Startcount = true;
    // Less than one frame, so the next frame runs it out. The rest of the 60 frames last far
    // longer than the 0.2 s follow-up, which is thus over before the reward arrives.
    world.Game().countDown = 0.01f;
    world.RunFrames(60);
    ASSERT_TRUE(world.Ads().IsShowing());

    // Watched to the end: the service delivers the reward, which resumes the run.
    ASSERT_TRUE(world.Ads().EndShowing(true));
    EXPECT_EQ(world.Game().CurrentGameState(), GameState::RUNGAME);
    // Six frames are 0.1 s into the resumed run, so the flag is still set. Twelve more make 0.3 s,
    // past the fifth of a second.
    world.RunFrames(6);
    EXPECT_TRUE(world.Game()._Revivedpos);
    world.RunFrames(12);
    EXPECT_FALSE(world.Game()._Revivedpos);
}

TEST_F(GameManagerTest, BindingsEnterTheirStates) {
    struct Case {
        const char* name;
        void (game::GameManager::*binding)();
        GameState entered;
    };
    const Case cases[] = {
        {"StartGame", &game::GameManager::StartGame, GameState::RUNGAME},
        {"StatechangedtoRunGame", &game::GameManager::StatechangedtoRunGame, GameState::RUNGAME},
        {"StatechangedtoEndGame", &game::GameManager::StatechangedtoEndGame, GameState::ENDGAME},
        // Not MAINMENU: the binding is named for where the player goes next.
        {"StatechangedtoMainMenu", &game::GameManager::StatechangedtoMainMenu, GameState::ENDGAME},
    };
    GameWorld& world = Booted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly rather than entered, so each case starts from the same previous state
        // without announcing anything.
        world.Game()._currentGameState = GameState::MAINMENU;
        world.states.clear();
        (world.Game().*c.binding)();
        EXPECT_THAT(world.states, ElementsAre(StateChange{c.entered, GameState::MAINMENU}));
    }

    world.states.clear();
    // Only stores the next state; nothing is announced until UpdateState. The previous state is
    // then ENDGAME, left by the last case of the loop.
    world.Game().Statechanged();
    EXPECT_TRUE(world.states.empty());
    EXPECT_EQ(world.Game()._nextGameState, GameState::MAINMENU);
    world.Game().UpdateState();
    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::MAINMENU, GameState::ENDGAME}));

    // Cleared before each of the two calls, so that each must set the flag by itself.
    world.Game()._Revivedpos = false;
    world.Game().Revive();
    EXPECT_TRUE(world.Game()._Revivedpos);
    world.Game()._Revivedpos = false;
    world.Game().RewardInter_giveReward();
    EXPECT_TRUE(world.Game()._Revivedpos);
}

TEST_F(GameManagerTest, DestroyingTheGameManagerTakesItsSystemCopiesButNotThePlayer) {
    GameWorld& world = Booted();
    // Handles become empty when their object is destroyed, so they can be tested afterwards where
    // a plain reference would dangle.
    engine::Handle<game::SaveManager> saves(&world.Saves());
    engine::Handle<game::PlayerController> player(&world.Player());

    world.Runtime().Destroy(world.Game());
    world.RunFrames(2);

    EXPECT_FALSE(game::GameManager::IsInitialized());
    EXPECT_FALSE(saves);
    EXPECT_FALSE(game::DesignManager::IsInitialized());
    // The player was made at boot too, but it is not among the system copies and stays.
    EXPECT_TRUE(player);
}

}  // namespace
}  // namespace gametest
