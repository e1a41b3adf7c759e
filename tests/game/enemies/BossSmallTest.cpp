/*
 * Sets the boss's minions beside an ordinary guard and shows where the two differ: minions chase
 * without their group being activated, kill on contact, and keep running while a caught player is
 * held. Kills and coins are still handled by the same EnemyManager and GameManager counters. The
 * fixture loads the arena, enters the run and collects the minions from their group's member list,
 * so each test starts in running play.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "game/core/GameManager.h"
#include "game/enemies/BossGroupBehaviour.h"
#include "game/enemies/BossSmall.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/enemies/EnemyArena.h"

namespace gametest {
namespace {

using game::BossSmall;
using game::GameState;
using nlohmann::json;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// The shipped minion group, shown from the start (as after the boss's fall), 10 m ahead
// of the player, and an ordinary group of one far to the side.
class BossSmallTest : public ::testing::Test {
protected:
    // The player is placed before the arena is loaded, so the enemies find him in position from
    // their first frame. The minion pointers are not owned; they point into the scene that the
    // arena keeps loaded.
    BossSmallTest() {
        arena.PutPlayer({0, 0, -4});
        arena.LoadArena(json::array(
            {{{"template", "MinionGroup"}, {"name", "Minions"}, {"position", {0, 0, 6}}},
             EnemyAt("Guard", {-12, 0, -10}),
             GroupAt("Post", {-12, 0, -10}, {6, 2, 6}, {"Guard"})}));
        arena.EnterState(GameState::RUNGAME);
        for (const auto& member : arena.Find<game::BossGroupBehaviour>("Minions")._enemies) {
            minions.push_back(member.Get());
        }
    }

    EnemyArena arena;
    std::vector<BossSmall*> minions;
};

TEST_F(BossSmallTest, AMinionChasesAtOnceWithoutItsGroupWaking) {
    ASSERT_EQ(minions.size(), 4u);
    const glm::vec3 player = arena.Player().GetGameObject().Position();
    const float before = Flat(minions[0]->GetGameObject().Position(), player);
    arena.RunSeconds(1.0f);
    // Both checks rule out the usual trigger: the minion has closed in although neither the group
    // nor its own range test reports the player.
    EXPECT_FALSE(arena.Find<game::BossGroupBehaviour>("Minions")._groupActivated);
    EXPECT_FALSE(minions[0]->playerInRange());
    EXPECT_LT(Flat(minions[0]->GetGameObject().Position(), player), before - 1.5f);
}

TEST_F(BossSmallTest, AMinionsCatchKillsThePlayerWithoutAnOffer) {
    // At 0.6 m the catch should follow almost at once. The run must go to ENDGAME with no revive
    // counted.
    arena.PutPlayer(minions[0]->GetGameObject().Position() + glm::vec3(0, 0, -0.6f));
    ASSERT_TRUE(arena.RunUntil(
        [&] { return arena.Game().CurrentGameState() == GameState::ENDGAME; }, 1.0f));
    EXPECT_TRUE(arena.Player().IsDead());
    EXPECT_FALSE(arena.Game().LevelCompleted());
    EXPECT_EQ(arena.Game().Revived_count, 0);
}

TEST_F(BossSmallTest, AMinionIgnoresTheHoldOfACaughtPlayer) {
    arena.RunSeconds(0.3f);
    // The revive offer after an ordinary enemy's catch (a minion seeing the caught flag
    // would kill the player first, so the offer is made here directly).
    arena.Game()._preEnd = true;
    arena.EnterState(GameState::PREEND);
    const glm::vec3 before = minions[0]->GetGameObject().Position();
    arena.RunSeconds(0.5f);
    // The guard shows that the hold is in force. Without it, a moving minion could just mean that
    // the state was never entered.
    EXPECT_TRUE(arena.Find<game::EnemyBehavior>("Guard")._navAgent->IsStopped());
    EXPECT_FALSE(minions[0]->_navAgent->IsStopped());
    EXPECT_GT(Flat(minions[0]->GetGameObject().Position(), before), 0.5f);
    EXPECT_FALSE(arena.Player().IsDead());
}

TEST_F(BossSmallTest, MinionsAreCountedAndPaidLikeOrdinaryEnemies) {
    // Four minions and the guard make five, so one kill leaves four.
    EXPECT_EQ(arena.Enemies()._totalEnemyCount, 5);
    const int coins = arena.Game().Coins();
    BossSmall& minion = *minions[0];
    // The boulder starts 2 m to the side at a height of 1 m and flies along +x into the minion.
    arena.Throw(minion.GetGameObject().Position() + glm::vec3(-2, 1, 0), {1, 0, 0});
    ASSERT_TRUE(arena.RunUntil([&] { return minion.IsDead(); }, 1.0f));
    EXPECT_EQ(arena.Enemies()._killedEnemyCount, 1);
    EXPECT_EQ(arena.Enemies()._remainingEnemyCount, 4);
    EXPECT_EQ(arena.Game().Coins(), coins + 10);
    EXPECT_TRUE(minion.CanPickUp());
    EXPECT_FALSE(minion._navAgent->Enabled());
    EXPECT_FALSE(minion._animContoller->GetBool("isRunning"));
    // No death animation for a minion.
    EXPECT_FALSE(minion._animContoller->IsTriggerSet("dead"));
}

}  // namespace
}  // namespace gametest
