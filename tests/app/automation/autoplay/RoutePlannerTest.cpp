#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "app/automation/autoplay/RoutePlanner.h"
#include "engine/nav/NavigationTest.h"

namespace {

using app::RoutePlanner;
using enginetest::AddFloor;
using enginetest::AddObstacle;
using enginetest::DistanceToFootprint;

// A 24 × 12 m floor with a 2 × 8 m wall across the middle, and a separate island.
class RoutePlannerTest : public enginetest::NavigationTest {
protected:
    RoutePlannerTest() {
        engine::NavGeometry geometry;
        AddFloor(geometry, 12.0f, 6.0f);
        AddObstacle(geometry, 0.0f, -1.0f, 1.0f, 4.0f);
        AddFloor(geometry, 2.0f, 2.0f, 30.0f, 0.0f);
        EXPECT_TRUE(_world.Bake(geometry));
    }

    // Runs a point at the player's speed the way the planner steers it, and reports the
    // closest it came to the wall; none when it never arrived.
    std::optional<float> Walk(RoutePlanner& planner, glm::vec3 from, glm::vec3 to) const {
        float closest = 1e9f;
        double now = 0.0;
        for (int frame = 0; frame < 600; ++frame, now += enginetest::NavFrame) {
            const std::optional<glm::vec2> way = planner.Steer(from, to, now);
            if (!way) {
                return closest;
            }
            from += glm::vec3(way->x, 0.0f, way->y) * (12.0f * enginetest::NavFrame);
            closest = std::min(closest, DistanceToFootprint(from, 0.0f, -1.0f, 1.0f, 4.0f));
        }
        return std::nullopt;
    }
};

TEST_F(RoutePlannerTest, TheWayGoesRoundTheWall) {
    RoutePlanner planner(_world);
    const std::optional<float> closest = Walk(planner, {-8.0f, 0.0f, -1.0f}, {8.0f, 0.0f, -1.0f});
    ASSERT_TRUE(closest.has_value());
    EXPECT_GT(*closest, 0.2f);
}

TEST_F(RoutePlannerTest, WalkingDistanceCountsTheDetourAndRefusesWhatCannotBeReached) {
    RoutePlanner planner(_world);
    const std::optional<float> roundTheWall =
        planner.WalkingDistance({-8.0f, 0.0f, -1.0f}, {8.0f, 0.0f, -1.0f}, 0.5f);
    ASSERT_TRUE(roundTheWall.has_value());
    EXPECT_GT(*roundTheWall, 17.0f);
    EXPECT_FALSE(planner.WalkingDistance({-8.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, 0.5f));
}

TEST_F(RoutePlannerTest, NoRunLeadsOverTheEdge) {
    RoutePlanner planner(_world);
    const glm::vec3 nearTheEdge{-11.3f, 0.0f, 3.0f};
    // Straight out would leave the floor (its edge is at x = -12) within a step and a half.
    const glm::vec2 outward = planner.KeepOnFloor(nearTheEdge, {-1.0f, 0.0f});
    EXPECT_GT(nearTheEdge.x + 1.5f * outward.x, -12.0f);
    EXPECT_NEAR(glm::length(outward), 1.0f, 1e-4f);
    const glm::vec2 along = planner.KeepOnFloor(nearTheEdge, {0.0f, -1.0f});
    EXPECT_FLOAT_EQ(along.y, -1.0f);
}

TEST_F(RoutePlannerTest, NoHeadwaySendsTheRunnerAsideForAMoment) {
    RoutePlanner planner(_world);
    const glm::vec3 pinned{-1.5f, 0.0f, -1.0f};
    const glm::vec3 goal{8.0f, 0.0f, -1.0f};
    std::optional<glm::vec2> first = planner.Steer(pinned, goal, 0.0);
    ASSERT_TRUE(first.has_value());
    // Held in place (pushed against a crowd) for longer than the headway window.
    std::optional<glm::vec2> later;
    for (double now = 0.0; now < 1.3; now += enginetest::NavFrame) {
        later = planner.Steer(pinned, goal, now);
    }
    ASSERT_TRUE(later.has_value());
    EXPECT_LT(glm::dot(*first, *later), 0.9f);
}

}  // namespace
