#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/enemies/EnemyArena.h"

namespace gametest {
namespace {

using game::GameState;
using nlohmann::json;

// A wall 10 m wide whose near side is at z = -1.5: a player at z = -1.1 has his back
// to it.
json Wall() {
    return {{"name", "Wall"},
            {"position", {0, 1, -2}},
            {"components", json::array({{{"type", "BoxCollider"}, {"size", {10, 2, 1}}}})}};
}

struct Catch {
    const char* what;
    // What chases, with the shipped templates, the player standing at the origin.
    json chasers;
    bool againstAWall;
    // Game time it may take: the run in a straight line at the chaser's speed, and a
    // little more.
    float seconds;
};

void PrintTo(const Catch& c, std::ostream* out) {
    *out << c.what;
}

json Objects(const Catch& c) {
    json objects = c.chasers;
    if (c.againstAWall) {
        objects.push_back(Wall());
    }
    return objects;
}

class CatchTest : public ::testing::TestWithParam<Catch> {
protected:
    EnemyArena arena{EnemyArena::PlayerBody::Shipped};
};

// The shipped player stands still; whatever chases him reaches him and the run ends.
TEST_P(CatchTest, EveryChaserCatchesAPlayerWhoStandsStill) {
    const Catch& c = GetParam();
    arena.LoadArena(Objects(c));
    arena.EnterState(GameState::RUNGAME);
    const glm::vec3 standing(0.0f, 0.0f, c.againstAWall ? -1.1f : 0.0f);
    arena.PutPlayer(standing);
    const bool caught = arena.RunUntil(
        [&] { return arena.Game().CurrentGameState() != GameState::RUNGAME; }, c.seconds);
    EXPECT_TRUE(caught);
}

json Enemy() {
    return json::array(
        {EnemyAt("Enemy", {0, 0, 10}), GroupAt("Group", {0, 0, 0}, {30, 2, 30}, {"Enemy"})});
}

json Minions() {
    return json::array(
        {{{"template", "MinionGroup"}, {"name", "Minions"}, {"position", {0, 0, 8}}}});
}

// The boss 16 m ahead, its minions hidden.
json Boss() {
    return json::array({{{"template", "BossFight"}}});
}

// Enemy 3.2 m/s over 10 m, minions 3.6 m/s over 9.5 m, boss 2.2 m/s over 16 m.
INSTANTIATE_TEST_SUITE_P(Chasers, CatchTest,
                         ::testing::Values(Catch{"EnemyInTheOpen", Enemy(), false, 4.5f},
                                           Catch{"EnemyAtAWall", Enemy(), true, 4.5f},
                                           Catch{"MinionsInTheOpen", Minions(), false, 4.0f},
                                           Catch{"MinionsAtAWall", Minions(), true, 4.0f},
                                           Catch{"BossInTheOpen", Boss(), false, 9.0f},
                                           Catch{"BossAtAWall", Boss(), true, 9.0f}),
                         [](const ::testing::TestParamInfo<Catch>& info) {
                             return std::string(info.param.what);
                         });

// The level's own layout: the player at its start, the boss across the arena.
TEST(LevelBossCatchTest, TheNinthLevelsBossCatchesAPlayerWhoStandsAtTheStart) {
    EnemyArena arena(EnemyArena::PlayerBody::Shipped);
    arena.LoadLevel("Level9");
    arena.EnterState(GameState::RUNGAME);
    // 38 m at 2.2 m/s, round the basalt wall in the middle.
    EXPECT_TRUE(arena.RunUntil(
        [&] { return arena.Game().CurrentGameState() != GameState::RUNGAME; }, 22.0f));
    EXPECT_EQ(arena.Game().CurrentGameState(), GameState::ENDGAME);
    EXPECT_TRUE(arena.Player().IsDead());
}

}  // namespace
}  // namespace gametest
