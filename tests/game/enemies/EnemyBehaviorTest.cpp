#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyManager.h"
#include "tests/game/enemies/EnemyArena.h"

namespace gametest {
namespace {

using game::EnemyBehavior;
using game::GameState;
using nlohmann::json;

bool Running(EnemyBehavior& enemy) {
    return enemy._animContoller->GetBool("isRunning");
}

// One enemy on its own far to the right, and a group of one far to the left whose
// volume reaches well beyond its member.
class EnemyBehaviorTest : public ::testing::Test {
protected:
    EnemyBehaviorTest() {
        arena.LoadArena(json::array({EnemyAt("Loner", {8, 0, 0}), EnemyAt("Guard", {-8, 0, 0}),
                                     GroupAt("Post", {-8, 0, 0}, {8, 2, 8}, {"Guard"})}));
        arena.EnterState(GameState::RUNGAME);
        arena.RunFrames(2);
    }

    void Kill(EnemyBehavior& enemy) {
        const glm::vec3 at = enemy.GetGameObject().Position();
        arena.Throw(at + glm::vec3(0, 1, -2), {0, 0, 1});
        ASSERT_TRUE(arena.RunUntil([&] { return enemy.IsDead(); }, 1.0f));
    }

    EnemyArena arena;
};

TEST_F(EnemyBehaviorTest, AnUnwokenEnemysCatchIsActedOnByTheNextAwakeEnemy) {
    EnemyBehavior& loner = arena.Find<EnemyBehavior>("Loner");
    EnemyBehavior& guard = arena.Find<EnemyBehavior>("Guard");
    arena.PutPlayer({8, 0, -0.9f});
    arena.RunSeconds(0.5f);
    EXPECT_TRUE(arena.Game().kiiled);
    EXPECT_FALSE(loner.playerInRange());
    EXPECT_EQ(arena.Game().CurrentGameState(), GameState::RUNGAME);

    // Inside the guard's volume but out of its reach: it wakes and acts on the old catch.
    arena.PutPlayer({-8, 0, -3.5f});
    ASSERT_TRUE(
        arena.RunUntil([&] { return arena.Game().CurrentGameState() == GameState::PREEND; }, 0.5f));
    EXPECT_TRUE(guard.playerInRange());
    EXPECT_FALSE(arena.Game().kiiled);
    EXPECT_TRUE(arena.Game()._preEnd);
}

TEST_F(EnemyBehaviorTest, ADeadEnemysVolumeNeverCatchesButStillStopsItsRun) {
    EnemyBehavior& loner = arena.Find<EnemyBehavior>("Loner");
    Kill(loner);
    arena.RunSeconds(1.0f);
    loner._animContoller->SetBool("isRunning", true);
    arena.PutPlayer(loner.GetGameObject().Position() + glm::vec3(0, 0, -0.8f));
    // The player shoves the loose body away at once, so look at the entry itself.
    EXPECT_TRUE(arena.RunUntil([&] { return !Running(loner); }, 0.3f));
    arena.RunSeconds(0.3f);
    EXPECT_FALSE(arena.Game().kiiled);

    arena.PutPlayer({0, 0, -15});
    arena.RunSeconds(0.3f);
    EXPECT_TRUE(Running(loner));
}

TEST_F(EnemyBehaviorTest, ASecondHitOnADeadEnemyMakesAnEffectButNoSecondDeath) {
    EnemyBehavior& guard = arena.Find<EnemyBehavior>("Guard");
    int deaths = 0;
    guard.OnEnemyDeath.Subscribe([&] { ++deaths; });
    const int coinsBefore = arena.Game().Coins();

    Kill(guard);
    EXPECT_EQ(arena.CoinEffects(), 1);
    EXPECT_TRUE(guard.CanPickUp());
    EXPECT_FALSE(guard._navAgent->Enabled());
    EXPECT_FALSE(engine::HasConstraint(
        guard.GetGameObject().GetComponent<engine::Rigidbody>()->Constraints(),
        engine::RigidbodyConstraints::FreezeRotationX));
    EXPECT_EQ(guard.GetGameObject().GetComponent<engine::Rigidbody>()->Drag(), 0.0f);
    arena.RunSeconds(0.6f);

    const glm::vec3 body = guard.GetGameObject().Position();
    arena.Throw(body + glm::vec3(0, 1, -2), {0, 0, 1});
    ASSERT_TRUE(arena.RunUntil([&] { return arena.CoinEffects() == 2; }, 1.0f));
    arena.RunSeconds(0.2f);
    EXPECT_EQ(deaths, 1);
    // The group paid once; this level has one counted enemy, so that death completed it.
    EXPECT_EQ(arena.Game().Coins(), coinsBefore + 500 + 10);
    // The effects go on their own.
    arena.RunSeconds(1.2f);
    EXPECT_EQ(arena.CoinEffects(), 0);
}

TEST_F(EnemyBehaviorTest, AThrownDeadEnemyKillsALivingOne) {
    EnemyBehavior& guard = arena.Find<EnemyBehavior>("Guard");
    EnemyBehavior& loner = arena.Find<EnemyBehavior>("Loner");
    Kill(loner);
    arena.RunSeconds(1.0f);

    // Carried and thrown as the player does it.
    loner.PickedUp();
    loner.GetGameObject().SetPosition(guard.GetGameObject().Position() + glm::vec3(3, 1, 0));
    arena.RunFrames(1);
    loner.Thrown({-1, 0, 0}, 14.0f);
    EXPECT_TRUE(arena.RunUntil([&] { return guard.IsDead(); }, 1.0f));
}

TEST_F(EnemyBehaviorTest, TheHoldOfACaughtPlayerStopsEveryEnemyDeadOrAlive) {
    arena.LoadArena(json::array({EnemyAt("Corpse", {0, 0, 12})}));
    EnemyBehavior& corpse = arena.Find<EnemyBehavior>("Corpse");
    EnemyBehavior& loner = arena.Find<EnemyBehavior>("Loner");
    EnemyBehavior& guard = arena.Find<EnemyBehavior>("Guard");
    Kill(corpse);
    // The guard wakes and catches the player.
    arena.PutPlayer({-8, 0, -0.9f});
    ASSERT_TRUE(
        arena.RunUntil([&] { return arena.Game().CurrentGameState() == GameState::PREEND; }, 1.0f));
    arena.RunFrames(2);
    for (EnemyBehavior* enemy : {&corpse, &loner, &guard}) {
        SCOPED_TRACE(enemy->GetGameObject().Name());
        EXPECT_FALSE(Running(*enemy));
    }
    EXPECT_TRUE(loner._navAgent->IsStopped());
    EXPECT_TRUE(guard._navAgent->IsStopped());

    // The revive: back to the start, and the awake one chases again.
    arena.PutPlayer({-8, 0, -10});
    arena.Game()._Revivedpos = true;
    arena.RunFrames(3);
    EXPECT_LT(glm::distance(guard.GetGameObject().Position(), guard.Startposition), 0.3f);
    arena.Game()._Revivedpos = false;
    arena.EnterState(GameState::RUNGAME);
    const float before = glm::distance(guard.GetGameObject().Position(), glm::vec3(-8, 0, -10));
    arena.RunSeconds(1.0f);
    EXPECT_TRUE(Running(guard));
    EXPECT_LT(glm::distance(guard.GetGameObject().Position(), glm::vec3(-8, 0, -10)),
              before - 1.0f);
}

}  // namespace
}  // namespace gametest
