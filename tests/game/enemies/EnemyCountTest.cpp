/*
 * Kills enemies in a headless arena with thrown boulders and checks what the deaths do to the
 * enemy counts, the coins, the percentage text and the game state. The fixture loads a group of
 * three and one stray, attaches a text to the UI manager, enters RUNGAME and then collects the
 * group's members. The tests drive the arena through throws, player moves and state changes, and
 * read the results from the game and enemy managers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/enemies/EnemyManager.h"
#include "game/ui/RunGame.h"
#include "game/ui/UIManager.h"
#include "tests/game/enemies/EnemyArena.h"

namespace gametest {
namespace {

using game::EnemyBehavior;
using game::GameState;
using nlohmann::json;

struct Counts {
    int total;
    int remaining;
    int killed;
    bool operator==(const Counts&) const = default;
};

// Copies the three counters, so one comparison covers them together and later kills do not alter a
// result already taken.
Counts CountsOf(const game::EnemyManager& enemies) {
    return {enemies._totalEnemyCount, enemies._remainingEnemyCount, enemies._killedEnemyCount};
}

// The shipped group of three and one stray enemy outside any group.
class EnemyCountTest : public ::testing::Test {
protected:
    EnemyCountTest() {
        arena.LoadArena(
            json::array({{{"template", "EnemyGroup"}, {"name", "Pack"}, {"position", {0, 0, 10}}},
                         EnemyAt("Stray", {-12, 0, -6})}));
        // The in-run display's percentage, as the UI manager relays it.
        engine::Text& percent =
            arena.Runtime().CreateObject("Percent").AddComponent<engine::Text>();
        // The display is attached before RUNGAME is entered and before the first kill, so the
        // percentages land in the same text that Bar() reads.
        game::RunGame& hud = arena.Runtime().CreateObject("Hud").AddComponent<game::RunGame>();
        hud._enemyPercentText = engine::Handle<engine::Text>(percent);
        game::UIManager::Instance()->_runGame = engine::Handle<game::RunGame>(hud);
        barText = engine::Handle<engine::Text>(percent);
        arena.EnterState(GameState::RUNGAME);
        arena.RunFrames(1);
        // Raw pointers in the group's own order; they are usable only while the arena holds the
        // objects.
        for (const auto& member : arena.Find<game::EnemyGroupBehavior>("Pack")._enemies) {
            pack.push_back(member.Get());
        }
    }

    // The boulder starts 2 m to the -x side and 1 m up and flies along +x, so that side of the
    // enemy must be clear. A failed ASSERT leaves only this helper, not the calling test.
    void Kill(EnemyBehavior& enemy) {
        const glm::vec3 at = enemy.GetGameObject().Position();
        arena.Throw(at + glm::vec3(-2, 1, 0), {1, 0, 0});
        ASSERT_TRUE(arena.RunUntil([&] { return enemy.IsDead(); }, 1.0f));
    }

    std::string Bar() const { return barText->GetText(); }

    // Declared first so that it is destroyed last, after the pointers and the handle into its
    // objects.
    EnemyArena arena;
    std::vector<EnemyBehavior*> pack;
    engine::Handle<engine::Text> barText;
};

TEST_F(EnemyCountTest, AGroupOfThreeCompletesTheLevelOnItsThirdDeath) {
    ASSERT_EQ(pack.size(), 3u);
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{3, 3, 0}));
    const int coins = arena.Game().Coins();

    Kill(*pack[0]);
    EXPECT_EQ(Bar(), "33%");
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{3, 2, 1}));
    EXPECT_EQ(arena.Game().Coins(), coins + 10);
    Kill(*pack[1]);
    // 2 of 3 is 66.7 percent, so the fraction is dropped and not rounded up to 67.
    EXPECT_EQ(Bar(), "66%");
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{3, 1, 2}));
    EXPECT_EQ(arena.Game().CurrentGameState(), GameState::RUNGAME);

    Kill(*pack[2]);
    EXPECT_EQ(Bar(), "100%");
    EXPECT_EQ(arena.Game().CurrentGameState(), GameState::ENDGAME);
    EXPECT_TRUE(arena.Game().LevelCompleted());
    // The completion cleared the counts; the level pays 500 before the last kill's 10.
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{0, 0, 0}));
    // Three deaths at 10 and one completion at 500 make 530 above the starting coins.
    EXPECT_EQ(arena.Game().Coins(), coins + 30 + 500);
}

TEST_F(EnemyCountTest, ARevivedRunKeepsTheCountsAndAFreshRunCountsAgain) {
    // One death first, so that kept counts (3, 2, 1) can be told from a fresh count (3, 3, 0).
    Kill(*pack[0]);
    // Caught by a woken member: the revive offer, then the reward.
    arena.PutPlayer(pack[1]->GetGameObject().Position() + glm::vec3(0, 0, -0.8f));
    ASSERT_TRUE(
        arena.RunUntil([&] { return arena.Game().CurrentGameState() == GameState::PREEND; }, 1.0f));
    arena.EnterState(GameState::RUNGAME);
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{3, 2, 1}));

    // Passing through MAINMENU clears the counts, which is why the next RUNGAME starts at three
    // remaining although one member was killed earlier.
    arena.EnterState(GameState::MAINMENU);
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{0, 0, 0}));
    arena.EnterState(GameState::RUNGAME);
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{3, 3, 0}));
}

TEST_F(EnemyCountTest, AnEnemyOutsideAnyGroupIsNeitherCountedNorPaid) {
    const int coins = arena.Game().Coins();
    Kill(arena.Find<EnemyBehavior>("Stray"));
    // Two more frames, so that a count or payment arriving just after the death would still be
    // seen.
    arena.RunFrames(2);
    EXPECT_EQ(CountsOf(arena.Enemies()), (Counts{3, 3, 0}));
    EXPECT_EQ(arena.Game().Coins(), coins);
}

TEST_F(EnemyCountTest, OnlyTheFirstEntryWakesTheGroup) {
    // Still asleep after RUNGAME was entered, so the waking below comes from the player's move and
    // not from the start of the run.
    for (EnemyBehavior* member : pack) {
        EXPECT_FALSE(member->playerInRange());
    }
    // Inside the volume, out of every member's reach.
    arena.PutPlayer({0, 0, 5.5f});
    arena.RunFrames(3);
    for (EnemyBehavior* member : pack) {
        EXPECT_TRUE(member->playerInRange());
    }
    EXPECT_TRUE(arena.Find<game::EnemyGroupBehavior>("Pack")._groupActivated);
}

TEST(EnemyHintTest, CompletingTheTutorialHidesItsEnemyHint) {
    EnemyArena arena;
    // The index is in place before the arena loads and the run starts, so both already see the
    // tutorial level.
    arena.Game()._currentLevelIndex = 1;
    arena.LoadArena(json::array({EnemyAt("Only", {0, 0, 8}),
                                 GroupAt("Post", {0, 0, 8}, {4, 2, 4}, {"Only"}),
                                 {{"name", "Hint"}, {"tag", "EnemyUI"}}}));
    arena.EnterState(GameState::RUNGAME);
    arena.RunFrames(1);
    // Looked up while the hint is still showing; the kept pointer lets its state be read after it
    // is hidden.
    engine::GameObject* hint = arena.Runtime().FindWithTag("EnemyUI");
    ASSERT_NE(hint, nullptr);

    EnemyBehavior& only = arena.Find<EnemyBehavior>("Only");
    arena.Throw(only.GetGameObject().Position() + glm::vec3(-2, 1, 0), {1, 0, 0});
    ASSERT_TRUE(arena.RunUntil([&] { return only.IsDead(); }, 1.0f));
    // The group's single member is the whole count, so one death completes the level.
    EXPECT_EQ(arena.Game().CurrentGameState(), GameState::ENDGAME);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(game::UIManager::Instance()->enemyTextUI);
}

}  // namespace
}  // namespace gametest
