/*
 * Checks the verdict given for a crate thrown straight ahead at one enemy, as the enemy's place
 * and speed vary. CarryingACrate builds the same world view afresh for each test, and the facing
 * stays along +Z, so the enemy alone decides the verdict until the last test takes the crate away.
 * The margin is checked against the reach that a sweep of plain predictions finds.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "app/automation/autoplay/ThrowPredictor.h"

namespace {

using app::SeenEnemy;
using app::ThrowPredictor;
using app::WorldView;
using Verdict = ThrowPredictor::Verdict;

// The player at the origin facing +Z with a crate above the head, thrown as the player
// template throws: 8 m/s along the facing and 4 m/s up.
WorldView CarryingACrate() {
    WorldView view;
    view.hasPlayer = true;
    view.carrying = true;
    view.carriedBounds = engine::BoundingBox{{-0.5f, 1.65f, -0.5f}, {0.5f, 2.65f, 0.5f}};
    view.carriedDrag = 0.1f;
    // 40 × 0.2 = 8 and 40 × 0.1 = 4 match the speeds above; the upward one goes with a negative
    // offset.
    view.throwOffset = {0.2f, -0.1f};
    view.throwForce = 40.0f;
    return view;
}

SeenEnemy StandingAt(glm::vec3 feet) {
    SeenEnemy enemy;
    enemy.feet = feet;
    return enemy;
}

const glm::vec3 Ahead{0.0f, 0.0f, 1.0f};

TEST(ThrowPredictor, AThrowHitsOnlyInTheBandWhereItComesDownOnTheBody) {
    struct Case {
        glm::vec3 enemy;
        Verdict expected;
    };
    for (const Case c :
         {Case{{0.0f, 0.0f, 3.0f}, Verdict::FliesOver}, Case{{0.0f, 0.0f, 8.0f}, Verdict::Hits},
          Case{{0.0f, 0.0f, 13.0f}, Verdict::LandsShort},
          Case{{3.0f, 0.0f, 8.0f}, Verdict::MissesAside}}) {
        // Two cases share z = 8, so the expected verdict tells them apart in a failure.
        SCOPED_TRACE(c.enemy.z);
        EXPECT_EQ(ThrowPredictor::Predict(CarryingACrate(), Ahead, StandingAt(c.enemy)),
                  c.expected);
    }
}

TEST(ThrowPredictor, AnEnemyRunningInIsMetNearerThanOneStanding) {
    SeenEnemy running = StandingAt({0.0f, 0.0f, 10.5f});
    EXPECT_EQ(ThrowPredictor::Predict(CarryingACrate(), Ahead, running), Verdict::LandsShort);
    // At 3.2 m/s the enemy would be at 7.3 m after one second, close to the 8 m that hits above.
    running.velocity = {0.0f, 0.0f, -3.2f};
    EXPECT_EQ(ThrowPredictor::Predict(CarryingACrate(), Ahead, running), Verdict::Hits);
}

TEST(ThrowPredictor, TheMarginRefusesThrowsThatOnlyJustReach) {
    // Find the farthest standing enemy a plain prediction still hits.
    float farthest = 0.0f;
    // The last hit is kept, so the result lies within one 0.05 m step of the edge.
    for (float z = 5.0f; z < 12.0f; z += 0.05f) {
        if (ThrowPredictor::Predict(CarryingACrate(), Ahead, StandingAt({0.0f, 0.0f, z})) ==
            Verdict::Hits) {
            farthest = z;
        }
    }
    // Without a hit the value would stay 0 and the checks below would mean nothing.
    ASSERT_GT(farthest, 7.0f);
    EXPECT_EQ(ThrowPredictor::PredictWithMargin(CarryingACrate(), Ahead,
                                                StandingAt({0.0f, 0.0f, farthest})),
              Verdict::LandsShort);
    EXPECT_EQ(ThrowPredictor::PredictWithMargin(CarryingACrate(), Ahead,
                                                StandingAt({0.0f, 0.0f, farthest - 1.2f})),
              Verdict::Hits);
}

TEST(ThrowPredictor, NothingCarriedNeverHits) {
    WorldView empty = CarryingACrate();
    empty.carriedBounds.reset();
    // 8 m hits with a crate, so only the missing bounds can change the verdict. Which other
    // verdict comes back is left open.
    EXPECT_NE(ThrowPredictor::Predict(empty, Ahead, StandingAt({0.0f, 0.0f, 8.0f})), Verdict::Hits);
}

}  // namespace
