/*
 * Plays the boss fight from the first hit to the swap with the minions, along with the catch, the
 * health bar and the boulders that appear during the run. Hits come either from real thrown
 * boulders or from direct calls to the contact handler, where the test needs exact timing. The
 * fall, the kill and the spawning run on timers in game time, so the tests step the arena by
 * fractions of a second and look on both sides of each delay. The fixture stays outside the run,
 * and each test enters it when it needs to.
 */
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossGroupBehaviour.h"
#include "game/enemies/EnemyManager.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"
#include "tests/game/enemies/EnemyArena.h"

namespace gametest {
namespace {

using game::Boss;
using game::GameState;
using nlohmann::json;

// The shipped boss fight: the boss 16 m ahead of the player, its minions hidden.
class BossTest : public ::testing::Test {
protected:
    BossTest() {
        arena.PutPlayer({0, 0, -6});
        arena.LoadArena(json::array({{{"template", "BossFight"}}}));
    }

    Boss& TheBoss() { return arena.Find<Boss>("Boss"); }
    engine::GameObject& Minions() {
        return arena.Find<game::BossGroupBehaviour>("MinionGroup").GetGameObject();
    }

    // A thrown boulder reaching the boss.
    void Hit() {
        // The health is noted before the throw, so the wait ends on this hit and works at any
        // health. A failed assertion here leaves only this helper, not the calling test.
        Boss& boss = TheBoss();
        const int health = boss.health;
        const glm::vec3 at = boss.GetGameObject().Position();
        game::ThrowbableObject& boulder = arena.Throw(at + glm::vec3(-3, 2.5f, 0), {1, 0, 0});
        ASSERT_TRUE(arena.RunUntil([&] { return boss.health < health; }, 1.0f));
        // Out of the way of the next throw.
        arena.Runtime().Destroy(boulder.GetGameObject());
        // The frame lets the destruction take effect before the next boulder is thrown.
        arena.RunFrames(1);
    }

    int Boulders() {
        int count = 0;
        for (auto* throwable : arena.Runtime().FindComponents<game::ThrowbableObject>()) {
            count += throwable->GetGameObject().Name() == "Boulder" ? 1 : 0;
        }
        return count;
    }

    EnemyArena arena;
};

TEST_F(BossTest, TenHitsFellTheBossAndItsMinionsTakeItsPlace) {
    arena.EnterState(GameState::RUNGAME);
    Boss& boss = TheBoss();
    ASSERT_FALSE(Minions().ActiveSelf());
    // Speed and scale are noted before the first hit, since the later checks are on the change and
    // not on absolute values.
    const float speed = boss._navAgent->Speed();
    const glm::vec3 scale = boss.GetGameObject().LocalScale();

    Hit();
    EXPECT_EQ(boss._enemyPercentText->GetText(), "90%");
    EXPECT_FLOAT_EQ(boss._barFillImageHealth->fillAmount, 0.9f);
    for (int i = 2; i <= 10; ++i) {
        SCOPED_TRACE(i);
        Hit();
    }
    EXPECT_EQ(boss.health, 0);
    EXPECT_EQ(boss._enemyPercentText->GetText(), "0%");
    EXPECT_FLOAT_EQ(boss._barFillImageHealth->fillAmount, 0.0f);
    // These are totals over ten hits: on average each adds 0.5 to the speed and takes 0.03 off the
    // scale.
    EXPECT_NEAR(boss._navAgent->Speed(), speed + 5.0f, 1e-4f);
    EXPECT_NEAR(boss.GetGameObject().LocalScale().x, scale.x - 0.3f, 1e-4f);
    EXPECT_FALSE(boss._navAgent->Enabled());

    arena.RunSeconds(0.55f);
    EXPECT_FALSE(boss.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Minions().ActiveSelf());
    // The minions are compared with the boss's local position. That equals the place where it fell
    // only while its parent has no offset, as in this template.
    EXPECT_LT(glm::distance(Minions().Position(), boss.GetGameObject().LocalPosition()), 0.01f);
    // The boss is not counted; its minions are, once shown.
    EXPECT_EQ(arena.Enemies()._totalEnemyCount, 4);
}

TEST_F(BossTest, HitsDuringTheFallGoBelowZeroAndPlaceTheMinionsAgain) {
    arena.EnterState(GameState::RUNGAME);
    Boss& boss = TheBoss();
    // With 10 health left a single hit fells the boss. The second hit, 0.2 s into the fall, takes
    // another 10, and the health is not held at zero.
    boss.health = 10;
    boss.OnThrowableContactBoss();
    arena.RunSeconds(0.2f);
    boss.OnThrowableContactBoss();
    EXPECT_EQ(boss.health, -10);
    EXPECT_EQ(boss._enemyPercentText->GetText(), "-10%");
    arena.RunSeconds(0.35f);
    EXPECT_TRUE(Minions().ActiveSelf());
    // The second fall's routine runs on the hidden boss and puts them there again.
    Minions().SetPosition({5, 0, 5});
    // The second fall began 0.2 s after the first, so it is still pending when the first has shown
    // the minions. Moving them away makes its placement visible.
    arena.RunSeconds(0.3f);
    EXPECT_LT(glm::distance(Minions().Position(), boss.GetGameObject().LocalPosition()), 0.01f);
}

TEST_F(BossTest, ACatchKillsThePlayerAfterTheKillDelayWithoutAnOffer) {
    arena.EnterState(GameState::RUNGAME);
    Boss& boss = TheBoss();
    arena.PutPlayer(boss.GetGameObject().Position() + glm::vec3(0, 0, -1.4f));
    // The catch is flagged and the boss stops first; the player dies later. He must still be alive
    // 0.1 s after the flag and dead after 0.2 s.
    ASSERT_TRUE(arena.RunUntil([&] { return boss.playerKilled; }, 0.5f));
    EXPECT_TRUE(boss._navAgent->IsStopped());
    EXPECT_FALSE(arena.Player().IsDead());

    arena.RunSeconds(0.1f);
    EXPECT_FALSE(arena.Player().IsDead());
    arena.RunSeconds(0.1f);
    EXPECT_TRUE(arena.Player().IsDead());
    EXPECT_EQ(arena.Game().CurrentGameState(), GameState::ENDGAME);
    EXPECT_FALSE(arena.Game().LevelCompleted());
    // The further half second shows that no revive follows.
    arena.RunSeconds(0.5f);
    EXPECT_TRUE(arena.Player().IsDead());
}

TEST_F(BossTest, TheHealthBarShowsOnlyDuringTheRun) {
    const engine::GameObject& bar = *TheBoss()._healthBar;
    for (const auto& [state, shown] :
         {std::pair{GameState::MAINMENU, false}, std::pair{GameState::RUNGAME, true},
          std::pair{GameState::ENDGAME, false}}) {
        arena.EnterState(state);
        // The bar follows the state only when a frame runs, so one is needed after each change.
        arena.RunFrames(1);
        EXPECT_EQ(bar.ActiveInHierarchy(), shown) << static_cast<int>(state);
    }
}

TEST_F(BossTest, TheSpawnCopyComesEveryFiveSecondsOfRunningPlayUntilTheCatch) {
    const int before = Boulders();
    // Outside a run the countdown does not move.
    arena.RunSeconds(6.0f);
    EXPECT_EQ(Boulders(), before);

    arena.EnterState(GameState::RUNGAME);
    // 4.9 s is just short of the interval and the next 0.15 s carries it past five. Had the 6 s
    // before the run counted, a boulder would have come already.
    arena.RunSeconds(4.9f);
    EXPECT_EQ(Boulders(), before);
    // The position is taken before the copy appears. The boss walks on during the 0.15 s, and the
    // half metre of tolerance below takes up that movement.
    const glm::vec3 boss = TheBoss().GetGameObject().LocalPosition();
    arena.RunSeconds(0.15f);
    ASSERT_EQ(Boulders(), before + 1);
    bool placed = false;
    for (auto* throwable : arena.Runtime().FindComponents<game::ThrowbableObject>()) {
        const glm::vec3 at = throwable->GetGameObject().Position();
        placed |= throwable->GetGameObject().Name() == "Boulder" &&
                  glm::distance(glm::vec2(at.x, at.z), glm::vec2(boss.x, boss.z - 5.0f)) < 0.5f;
    }
    EXPECT_TRUE(placed);

    // The flag is set by hand in place of a real catch. The 6 s that follow would otherwise be
    // enough for another copy.
    TheBoss().playerKilled = true;
    arena.RunSeconds(6.0f);
    EXPECT_EQ(Boulders(), before + 1);
}

}  // namespace
}  // namespace gametest
