/*
 * Runs the whole game on a headless world and checks how one level gives way to another: which
 * scene a request ends in, what the game manager reports meanwhile, and what is destroyed along
 * with the old level. A request takes effect in two steps: a successful one changes the level's
 * name and index within the call, and the state change follows in a later frame. So the tests make
 * a request, run frames and then look at the result. Those that compare the recorded state changes
 * clear the list first, since booting and playing add entries of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;
using ::testing::ElementsAre;

class LevelLoadingTest : public ::testing::Test {
protected:
    // The new world is complete before the assignment lets go of an old one, so a second call
    // within one test would have two worlds alive on the same directory. Each test calls this once
    // at most.
    GameWorld& Booted(GameWorld::Setup setup = {}) {
        _world = std::make_unique<GameWorld>(_data.Path(), setup);
        _world->Boot();
        return *_world;
    }

    // Leaves out the boot scene, which stays loaded under every level, so a test can expect
    // exactly one name. Needs a booted world, as `_world` is null before that.
    std::vector<std::string> LoadedLevels() {
        std::vector<std::string> names;
        for (engine::Scene* scene : Scenes(_world->Runtime()).LoadedScenes()) {
            if (scene->Name() != "_boot") {
                names.push_back(scene->Name());
            }
        }
        return names;
    }

    // Declared before the world and so destroyed after it: the directory is still there while the
    // world shuts down.
    testsupport::TempDirectory _data;
    std::unique_ptr<GameWorld> _world;
};

TEST_F(LevelLoadingTest, RequestsPastTheLastLevelLoadTheCelebrationLevelAndRemovePlay) {
    struct Case {
        int request;
        const char* scene;
        int index;
        bool playOffered;
    };
    const Case cases[] = {
        {1, "Level1", 1, true},      {2, "Level2", 2, true},      {3, "Level3", 3, true},
        {4, "Level101", 101, false}, {9, "Level101", 101, false},
    };
    // Each case gets a directory and a world of its own, so no progress carries over. With the
    // default three levels, request 4 is the first past the end and 9 is well past it; both give
    // index 101, not the number asked for.
    for (const Case& c : cases) {
        SCOPED_TRACE("request " + std::to_string(c.request));
        testsupport::TempDirectory data;
        GameWorld world(data.Path());
        world.Boot();
        world.Game().LoadNextLevel(true, c.request);
        ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));
        EXPECT_EQ(world.Game().CurrentLevelName(), c.scene);
        EXPECT_EQ(world.Game().CurrentLevelIndex(), c.index);
        EXPECT_EQ(world.PlayOffered(), c.playOffered);
        EXPECT_EQ(Scenes(world.Runtime()).ActiveScene().Name(), c.scene);
    }
}

TEST_F(LevelLoadingTest, TheLevelAfterTheCelebrationLevelIsTheCelebrationLevelAgain) {
    GameWorld& world = Booted();
    world.PlayLevel(4);
    world.Game().EndGame(true);

    // With -1 the game manager picks the level after the current one. From index 101 that is 101
    // again, not 102, and the single loaded scene shows that the finished copy was unloaded.
    world.Game().LoadNextLevel(true, -1);
    ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));

    EXPECT_EQ(world.Game().CurrentLevelName(), "Level101");
    EXPECT_EQ(world.Game().CurrentLevelIndex(), 101);
    EXPECT_FALSE(world.PlayOffered());
    EXPECT_THAT(LoadedLevels(), ElementsAre("Level101"));
}

TEST_F(LevelLoadingTest, TestModeAlwaysLoadsTheTestSceneAndKeepsTheIndex) {
    GameWorld& world = Booted({.isTesting = true});
    // Booting alone has already opened the test scene, with index 0. The later request for level 2
    // changes neither.
    EXPECT_EQ(world.Game().CurrentLevelName(), "TestScene");
    EXPECT_EQ(world.Game().CurrentLevelIndex(), 0);

    world.Game().LoadNextLevel(true, 2);
    ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));
    EXPECT_EQ(world.Game().CurrentLevelName(), "TestScene");
    EXPECT_EQ(world.Game().CurrentLevelIndex(), 0);
    EXPECT_THAT(LoadedLevels(), ElementsAre("TestScene"));
}

TEST_F(LevelLoadingTest, TheStateChangesOnlyOnceTheLevelHasLoaded) {
    GameWorld& world = Booted();
    world.PlayLevel(2);
    world.Game().EndGame(true);
    world.states.clear();

    // The end screen's next action.
    world.Game().LoadNextLevel(true, -1);
    // Name and index are those of Level3 as soon as the call returns, while the state is still
    // that of the finished Level2. Code that reads both between the call and the next frame sees
    // this mix.
    EXPECT_EQ(world.Game().CurrentLevelIndex(), 3);
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level3");
    EXPECT_EQ(world.Game()._currentGameState, GameState::ENDGAME);
    EXPECT_TRUE(world.states.empty());

    world.RunFrames(1);
    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::RUNGAME, GameState::ENDGAME}));
    EXPECT_THAT(LoadedLevels(), ElementsAre("Level3"));
}

TEST_F(LevelLoadingTest, OnlyTheLastOfSeveralPendingLoadsChangesTheState) {
    GameWorld& world = Booted();
    world.states.clear();

    world.Game().LoadNextLevel(true, 2);
    world.Game().LoadNextLevel(true, 3);
    // Both loads are pending when this frame runs. Had the one for Level2 counted too, there would
    // be a second change to RUNGAME or a second level left loaded.
    world.RunFrames(1);

    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::RUNGAME, GameState::MAINMENU}));
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level3");
    EXPECT_THAT(LoadedLevels(), ElementsAre("Level3"));
    EXPECT_EQ(Scenes(world.Runtime()).ActiveScene().Name(), "Level3");
}

TEST_F(LevelLoadingTest, ReloadingReplacesTheLevelWithAFreshCopyOfTheSameName) {
    GameWorld& world = Booted();
    world.PlayLevel(2);
    // The two copies share a name, so only a handle can tell them apart: it turns false once the
    // scene it was taken from is destroyed.
    engine::Handle<engine::Scene> first(Scenes(world.Runtime()).GetSceneByName("Level2"));
    world.Game().EndGame(false);
    world.states.clear();

    world.Game().ReloadCurrentLevel(true);
    EXPECT_EQ(world.Game()._currentGameState, GameState::ENDGAME);
    ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME, 1));

    EXPECT_FALSE(first);
    EXPECT_THAT(LoadedLevels(), ElementsAre("Level2"));
    EXPECT_EQ(world.Game().CurrentLevelIndex(), 2);
    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::RUNGAME, GameState::ENDGAME}));
}

TEST_F(LevelLoadingTest, ReturningToTheMenuOpensItOverTheNextOrTheSameLevel) {
    struct Case {
        bool completed;
        const char* menuLevel;
    };
    // Level2 is played in both cases: completing it puts Level3 behind the menu, failing it keeps
    // Level2. Either way the state goes from ENDGAME to MAINMENU in one change.
    for (const Case c : {Case{true, "Level3"}, Case{false, "Level2"}}) {
        SCOPED_TRACE(c.completed ? "after a completed level" : "after a failed level");
        testsupport::TempDirectory data;
        GameWorld world(data.Path());
        world.Boot();
        world.PlayLevel(2);
        world.Game().EndGame(c.completed);
        world.states.clear();

        world.Game().ReturnToMainMenu();
        ASSERT_TRUE(world.RunUntilState(GameState::MAINMENU));

        EXPECT_EQ(world.Game().CurrentLevelName(), c.menuLevel);
        EXPECT_THAT(world.states,
                    ElementsAre(StateChange{GameState::MAINMENU, GameState::ENDGAME}));
    }
}

TEST_F(LevelLoadingTest, AnUnknownLevelIsLoggedAndNothingElseHappens) {
    // The limit must be 21 here: with fewer levels the request would count as past the end and
    // load Level101 instead of failing.
    GameWorld& world = Booted({.totalLevels = 21});
    world.PlayLevel(2);
    world.Game().EndGame(true);
    world.states.clear();

    // Level21 is one of the 21 levels but has no scene.
    world.Game().LoadNextLevel(true, 21);
    world.RunFrames(5);

    EXPECT_EQ(world.LogLinesWith("Level21"), 1);
    EXPECT_TRUE(world.states.empty());
    EXPECT_EQ(world.Game()._currentGameState, GameState::ENDGAME);
    // Index and name still describe Level2 although its scene is already unloaded, so after a
    // failed load they don't prove that a level is there.
    EXPECT_EQ(world.Game().CurrentLevelIndex(), 2);
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level2");
    // The old level went before the new one was asked for.
    EXPECT_TRUE(LoadedLevels().empty());
}

TEST_F(LevelLoadingTest, EveryThrowableGoesWithTheLevelAlsoOneCarriedIntoTheBootScene) {
    GameWorld& world = Booted();
    world.PlayLevel(2);
    engine::Runtime& runtime = world.Runtime();
    std::vector<game::ThrowbableObject*> crates = runtime.FindComponents<game::ThrowbableObject>();
    ASSERT_EQ(crates.size(), 1u);
    engine::Handle<engine::GameObject> carried(&crates[0]->GetGameObject());
    // Picked up: it hangs on the player now, in the boot scene.
    carried->SetParent(&world.Player().GetGameObject());
    ASSERT_EQ(carried->OwnerScene().Name(), "_boot");
    // The second throwable never belonged to a level at all. Unloading the level's scene would
    // reach neither this one nor the carried crate, so both must be destroyed separately.
    engine::GameObject& bootProp = runtime.PermanentScene().CreateObject("Dropped Prop");
    bootProp.AddComponent<game::ThrowbableObject>();
    engine::Handle<engine::GameObject> dropped(&bootProp);

    world.Game().LoadNextLevel(true, 3);
    world.RunFrames(1);

    EXPECT_FALSE(carried);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(world.Game().Player());
    ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));
    // The one left is the crate that Level3 brings itself.
    EXPECT_EQ(runtime.FindComponents<game::ThrowbableObject>().size(), 1u);
}

TEST_F(LevelLoadingTest, ObjectsMadeDuringPlayBelongToTheLevel) {
    GameWorld& world = Booted();
    world.PlayLevel(2);
    // Made through the runtime without naming a scene, the object lands in the level being played
    // and is unloaded with it.
    engine::Handle<engine::GameObject> effect(&world.Runtime().CreateObject("Coin Effect"));
    EXPECT_EQ(effect->OwnerScene().Name(), "Level2");

    world.Game().LoadNextLevel(true, 3);
    ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));
    EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace gametest
