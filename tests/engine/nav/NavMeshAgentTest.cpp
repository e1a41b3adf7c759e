#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/nav/NavigationTest.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::NavGeometry;
using engine::NavMeshAgent;

float YawDegrees(const GameObject& object) {
    const glm::vec3 forward = object.Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// A 24 × 12 m floor with a 2 × 4 m block in the middle.
class NavMeshAgentTest : public NavigationTest {
protected:
    static constexpr float BlockHalfX = 1.0f;
    static constexpr float BlockHalfZ = 2.0f;

    NavMeshAgentTest() {
        NavGeometry geometry;
        AddFloor(geometry, 12.0f, 6.0f);
        AddObstacle(geometry, 0.0f, 0.0f, BlockHalfX, BlockHalfZ);
        EXPECT_TRUE(_world.Bake(geometry));
    }

    float ClearanceFromBlock(const GameObject& object) const {
        return DistanceToFootprint(object.Position(), 0.0f, 0.0f, BlockHalfX, BlockHalfZ);
    }
};

TEST_F(NavMeshAgentTest, ReachesTheDestinationRoundTheObstacleTurningAtItsRate) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-8.0f, 0.0f, 0.0f});
    GameObject& walker = agent.GetGameObject();
    // Facing away from the goal, so that it has to turn.
    walker.SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent.HasPath());

    float closest = std::numeric_limits<float>::infinity();
    float steepestTurn = 0.0f;
    float yaw = YawDegrees(walker);
    float highestRemaining = 0.0f;
    const bool arrived = RunUntil(
        [&] { return !agent.HasPath(); }, 15.0f,
        [&] {
            closest = std::min(closest, ClearanceFromBlock(walker));
            const float now = YawDegrees(walker);
            steepestTurn = std::max(steepestTurn, std::abs(std::remainder(now - yaw, 360.0f)));
            yaw = now;
            if (agent.HasPath() && std::isfinite(agent.RemainingDistance())) {
                highestRemaining = std::max(highestRemaining, agent.RemainingDistance());
            }
        });

    ASSERT_TRUE(arrived);
    EXPECT_LT(HorizontalDistance(walker.Position(), {8.0f, 0.0f, 0.0f}), 0.1f);
    // Never inside the block, and never closer than its radius allows (less a voxel).
    EXPECT_GE(closest, agent.Radius() - 0.25f);
    // Standing on the floor, not on the mesh a voxel above it.
    EXPECT_NEAR(walker.Position().y, 0.0f, 1e-4f);
    // 120 degrees a second is 2 a frame, and turning half round it went at full rate;
    // it ends facing where it went.
    EXPECT_LE(steepestTurn, 2.0f + 1e-3f);
    EXPECT_GT(steepestTurn, 1.9f);
    EXPECT_GT(walker.Forward().x, 0.5f);
    // The path round the block is longer than the straight 16 m.
    EXPECT_GT(highestRemaining, 16.2f);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
}

TEST_F(NavMeshAgentTest, ChasingATargetReaimedEveryFrameStillGoesRoundTheObstacle) {
    NavMeshAgent& agent = SpawnAgent("Hound", {-8.0f, 0.0f, 0.0f});
    GameObject& hound = agent.GetGameObject();
    // The quarry walks along the far side of the block, then stands still.
    glm::vec3 quarry(4.0f, 0.0f, -4.0f);
    float closest = std::numeric_limits<float>::infinity();
    RunSeconds(8.0f, [&] {
        quarry.z = std::min(quarry.z + 2.0f * NavFrame, 4.0f);
        ASSERT_TRUE(agent.SetDestination(quarry));
        closest = std::min(closest, ClearanceFromBlock(hound));
    });
    EXPECT_GE(closest, agent.Radius() - 0.25f);
    EXPECT_LT(HorizontalDistance(hound.Position(), quarry), 0.1f);
}

TEST_F(NavMeshAgentTest, StopFlagHaltsAtOnceAndKeepsTheDestination) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-8.0f, 0.0f, 4.5f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 4.5f}));
    RunSeconds(1.0f);
    const glm::vec3 movedTo = agent.GetGameObject().Position();
    ASSERT_GT(movedTo.x, -6.0f);

    agent.SetStopped(true);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    RunSeconds(1.0f);
    EXPECT_EQ(agent.GetGameObject().Position(), movedTo);
    EXPECT_TRUE(agent.IsStopped());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.Destination().x, 8.0f, 0.01f);
    EXPECT_NEAR(agent.RemainingDistance(), 8.0f - movedTo.x, 0.2f);

    agent.SetStopped(false);
    EXPECT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 10.0f));
    EXPECT_LT(HorizontalDistance(agent.GetGameObject().Position(), {8.0f, 0.0f, 4.5f}), 0.1f);
}

TEST_F(NavMeshAgentTest, WarpJumpsThereAndDropsThePath) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-8.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    RunSeconds(0.5f);

    ASSERT_TRUE(agent.Warp({6.0f, 3.0f, -4.0f}));
    const glm::vec3 landed = agent.GetGameObject().Position();
    EXPECT_LT(HorizontalDistance(landed, {6.0f, 0.0f, -4.0f}), 0.01f);
    EXPECT_NEAR(landed.y, 0.0f, 1e-4f);
    EXPECT_FALSE(agent.HasPath());
    RunSeconds(0.5f);
    EXPECT_EQ(agent.GetGameObject().Position(), landed);

    // Nowhere near the level: refused, the agent stays.
    EXPECT_FALSE(agent.Warp({500.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent.GetGameObject().Position(), landed);
    // Sent on from there, it goes.
    ASSERT_TRUE(agent.SetDestination({-8.0f, 0.0f, -4.0f}));
    RunSeconds(0.5f);
    EXPECT_LT(agent.GetGameObject().Position().x, landed.x - 0.5f);
}

TEST_F(NavMeshAgentTest, AgentsSentThroughEachOtherKeepApart) {
    NavMeshAgent& east = SpawnAgent("East", {-8.0f, 0.0f, 4.0f});
    NavMeshAgent& west = SpawnAgent("West", {8.0f, 0.0f, 4.0f});
    ASSERT_TRUE(east.SetDestination({8.0f, 0.0f, 4.0f}));
    ASSERT_TRUE(west.SetDestination({-8.0f, 0.0f, 4.0f}));
    float closest = std::numeric_limits<float>::infinity();
    const bool bothArrived = RunUntil(
        [&] { return !east.HasPath() && !west.HasPath(); }, 20.0f,
        [&] {
            closest = std::min(closest, HorizontalDistance(east.GetGameObject().Position(),
                                                           west.GetGameObject().Position()));
        });
    EXPECT_TRUE(bothArrived);
    EXPECT_GE(closest, east.Radius() + west.Radius() - 0.1f);
    EXPECT_LT(HorizontalDistance(east.GetGameObject().Position(), {8.0f, 0.0f, 4.0f}), 0.2f);
    EXPECT_LT(HorizontalDistance(west.GetGameObject().Position(), {-8.0f, 0.0f, 4.0f}), 0.2f);
}

TEST_F(NavMeshAgentTest, AnIdleAgentHoldsItsObjectAndOthersGoRoundIt) {
    NavMeshAgent& standing = SpawnAgent("Standing", {-3.0f, 0.0f, 4.0f});
    NavMeshAgent& walker = SpawnAgent("Walker", {-8.0f, 0.0f, 4.0f});
    RunFrames(1);
    // Code (or physics) moves the idle agent's object; the agent comes along.
    const glm::vec3 placed(2.0f, 0.0f, 4.0f);
    standing.GetGameObject().SetPosition(placed);
    ASSERT_TRUE(walker.SetDestination({8.0f, 0.0f, 4.0f}));
    float closest = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(RunUntil([&] { return !walker.HasPath(); }, 20.0f,
                         [&] {
                             closest = std::min(
                                 closest,
                                 HorizontalDistance(walker.GetGameObject().Position(), placed));
                             EXPECT_EQ(standing.GetGameObject().Position(), placed);
                         }));
    EXPECT_GE(closest, walker.Radius() + standing.Radius() - 0.1f);
}

struct Chase {
    const char* what;
    float radius;
    float speed;
    // Where the idle quarry's object stands, and where the chaser starts.
    glm::vec3 quarry;
    glm::vec3 from;
};

void PrintTo(const Chase& chase, std::ostream* out) {
    *out << chase.what;
}

class NavMeshAgentChaseTest : public NavMeshAgentTest,
                              public ::testing::WithParamInterface<Chase> {};

// Sent after an idle agent every frame, an agent of any size goes straight for it until it
// touches its object: not kept off by it, not steered round it, and not stopped short of
// a body that stands against a wall, off the mesh.
TEST_P(NavMeshAgentChaseTest, GoesStraightForAnIdleAgentUntilItTouchesIt) {
    const Chase& chase = GetParam();
    NavMeshAgent& quarry = SpawnAgent("Quarry", chase.quarry);
    quarry.SetRadius(0.4f);
    NavMeshAgent& chaser = SpawnAgent("Chaser", chase.from);
    chaser.SetRadius(chase.radius);
    chaser.SetSpeed(chase.speed);
    const float touching = chase.radius + quarry.Radius();
    const float straightRun = HorizontalDistance(chase.from, chase.quarry) - touching;
    const GameObject& body = quarry.GetGameObject();
    const bool reached = RunUntil(
        [&] {
            return HorizontalDistance(chaser.GetGameObject().Position(), body.Position()) <=
                   touching;
        },
        // The straight run and a little more: near a wall it keeps off it until the end.
        straightRun / chase.speed + 2.0f,
        [&] { ASSERT_TRUE(chaser.SetDestination(body.Position())); });
    EXPECT_TRUE(reached) << "ended "
                         << HorizontalDistance(chaser.GetGameObject().Position(), body.Position())
                         << " m from it";
    EXPECT_EQ(body.Position(), chase.quarry);
}

// The quarry's size is a person's; the block's east side is at x = 1, and its mesh edge
// half a metre and a bit further out.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshAgentChaseTest,
    ::testing::Values(Chase{"SmallInTheOpen", 0.3f, 3.6f, {6.0f, 0.0f, 4.0f}, {-10.0f, 0.0f, 4.0f}},
                      Chase{
                          "MediumInTheOpen", 0.4f, 3.2f, {6.0f, 0.0f, 4.0f}, {-10.0f, 0.0f, 4.0f}},
                      Chase{"LargeInTheOpen", 1.2f, 2.2f, {6.0f, 0.0f, 4.0f}, {-10.0f, 0.0f, 4.0f}},
                      Chase{"SmallAtAWall", 0.3f, 3.6f, {1.4f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f}},
                      Chase{"MediumAtAWall", 0.4f, 3.2f, {1.4f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f}},
                      Chase{"LargeAtAWall", 1.2f, 2.2f, {1.4f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<Chase>& info) { return info.param.what; });

struct Unreachable {
    const char* what;
    glm::vec3 destination;
    glm::vec3 endsNear;
};

void PrintTo(const Unreachable& c, std::ostream* out) {
    *out << c.what;
}

class NavMeshAgentUnreachableTest : public NavigationTest,
                                    public ::testing::WithParamInterface<Unreachable> {};

TEST_P(NavMeshAgentUnreachableTest, EndsAtTheNearestReachablePoint) {
    NavGeometry geometry;
    AddFloor(geometry, 6.0f, 6.0f);
    AddObstacle(geometry, 0.0f, 3.0f, 1.0f, 1.0f);
    // An island 4 m off the east edge.
    AddFloor(geometry, 2.0f, 2.0f, 12.0f, 0.0f);
    ASSERT_TRUE(_world.Bake(geometry));
    NavMeshAgent& agent = SpawnAgent("Walker", {-4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination(GetParam().destination));
    EXPECT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 15.0f));
    // The mesh's edges are good to about a voxel and a half (0.35 m).
    EXPECT_LT(HorizontalDistance(agent.GetGameObject().Position(), GetParam().endsNear), 0.35f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshAgentUnreachableTest,
    ::testing::Values(
        // The edge is 6 m out, less the agent's half metre.
        Unreachable{"OnAnIsland", {12.0f, 0.0f, 0.0f}, {5.5f, 0.0f, 0.0f}},
        Unreachable{"InsideAnObstacle", {0.0f, 0.0f, 2.6f}, {0.0f, 0.0f, 1.5f}},
        Unreachable{"OutsideTheLevel", {-20.0f, 0.0f, 0.0f}, {-5.5f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<Unreachable>& info) { return info.param.what; });

TEST_F(NavMeshAgentTest, DisabledAgentLeavesItsObjectAloneAndIsPlacedOnTheMeshWhenEnabled) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-8.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    RunSeconds(0.5f);
    agent.SetEnabled(false);
    const glm::vec3 leftAt = agent.GetGameObject().Position();
    RunSeconds(1.0f);
    EXPECT_EQ(agent.GetGameObject().Position(), leftAt);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.Warp({0.0f, 0.0f, 4.0f}));

    // Moved into the block while off; enabled again, it stands at the block's edge.
    agent.GetGameObject().SetPosition({0.0f, 0.0f, 1.5f});
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.GetGameObject().Position(), glm::vec3(0.0f, 0.0f, 1.5f));
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.0f, 5.0f}));
    RunFrames(1);
    // Its first step starts from the mesh, 0.5 m past the block's side at z = 2.
    EXPECT_GT(agent.GetGameObject().Position().z, 2.3f);
    EXPECT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 5.0f));
}

TEST_F(NavMeshAgentTest, OnlyAnAgentThatStaysOffTheMeshIsReported) {
    // Put back on the floor within a few frames, as a level start does after a change:
    // nothing to say.
    NavMeshAgent& returning = SpawnAgent("Returning", {100.0f, 0.0f, 0.0f});
    RunFrames(5);
    returning.GetGameObject().SetPosition({-8.0f, 0.0f, 0.0f});
    RunFrames(2);
    EXPECT_TRUE(returning.IsOnNavMesh());
    // Left far from the level: one line, however long it stays there.
    SpawnAgent("Lost", {0.0f, 0.0f, 100.0f});
    RunSeconds(3.0f);
    std::vector<std::string> reports;
    std::copy_if(_logged.begin(), _logged.end(), std::back_inserter(reports),
                 [](const std::string& line) {
                     return line.find("finds no navigation mesh") != std::string::npos;
                 });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("'Lost'"), std::string::npos) << reports[0];
}

TEST_F(NavMeshAgentTest, SpeedChangesTakeEffect) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-11.0f, 0.0f, 4.5f});
    agent.SetSpeed(2.0f);
    ASSERT_TRUE(agent.SetDestination({11.0f, 0.0f, 4.5f}));
    const auto metresInOneSecond = [&] {
        RunSeconds(0.5f);  // reach the new speed
        const float from = agent.GetGameObject().Position().x;
        RunSeconds(1.0f);
        return agent.GetGameObject().Position().x - from;
    };
    EXPECT_NEAR(metresInOneSecond(), 2.0f, 0.1f);
    agent.SetSpeed(5.0f);
    EXPECT_NEAR(metresInOneSecond(), 5.0f, 0.2f);
    // Content files write the field itself.
    agent.speed = 1.0f;
    EXPECT_NEAR(metresInOneSecond(), 1.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-8.0f, 0.0f, 4.5f});
    agent.SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 4.5f}));
    ASSERT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 10.0f));
    const glm::vec3 stoppedAt = agent.GetGameObject().Position();
    EXPECT_NEAR(stoppedAt.x, 6.0f, 0.15f);
    RunSeconds(0.5f);
    EXPECT_EQ(agent.GetGameObject().Position(), stoppedAt);
}

TEST_F(NavMeshAgentTest, NothingMovesAtTimeScaleZero) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-8.0f, 0.0f, 4.5f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 4.5f}));
    RunSeconds(0.5f);
    _runtime.GetTime().SetTimeScale(0.0f);
    const glm::vec3 pausedAt = agent.GetGameObject().Position();
    const glm::quat facing = agent.GetGameObject().Rotation();
    RunSeconds(1.0f);
    EXPECT_EQ(agent.GetGameObject().Position(), pausedAt);
    EXPECT_EQ(agent.GetGameObject().Rotation(), facing);
    EXPECT_TRUE(agent.HasPath());

    _runtime.GetTime().SetTimeScale(1.0f);
    RunSeconds(0.5f);
    EXPECT_GT(agent.GetGameObject().Position().x, pausedAt.x + 1.0f);
}

TEST_F(NavMeshAgentTest, HalfTimeScaleHalvesTheDistance) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-11.0f, 0.0f, 4.5f});
    ASSERT_TRUE(agent.SetDestination({11.0f, 0.0f, 4.5f}));
    RunSeconds(1.0f);
    _runtime.GetTime().SetTimeScale(0.5f);
    const float from = agent.GetGameObject().Position().x;
    RunSeconds(2.0f);
    EXPECT_NEAR(agent.GetGameObject().Position().x - from, agent.Speed(), 0.1f);
}

TEST_F(NavMeshAgentTest, CrowdMakesRoomForMoreAgentsThanItStartedWith) {
    // A 10 × 10 block of agents west of the obstacle, more than the crowd first holds.
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        const float x = -11.0f + static_cast<float>(i % 10) * 1.1f;
        const float z = -5.0f + static_cast<float>(i / 10) * 1.1f;
        agents.push_back(&SpawnAgent("Agent" + std::to_string(i), {x, 0.0f, z}));
    }
    for (NavMeshAgent* agent : agents) {
        ASSERT_TRUE(agent->IsOnNavMesh()) << agent->GetGameObject().Name();
    }
    // The two at the block's east corners still walk off into the open.
    NavMeshAgent& south = *agents[9];
    NavMeshAgent& north = *agents[99];
    ASSERT_TRUE(south.SetDestination({10.0f, 0.0f, -5.0f}));
    ASSERT_TRUE(north.SetDestination({10.0f, 0.0f, 4.9f}));
    EXPECT_TRUE(RunUntil([&] { return !south.HasPath() && !north.HasPath(); }, 10.0f));
    EXPECT_GT(south.GetGameObject().Position().x, 9.8f);
    EXPECT_GT(north.GetGameObject().Position().x, 9.8f);
}

TEST_F(NavMeshAgentTest, ChasersOfOneTargetAllHeadForTheMeshPointNearestItNow) {
    // Three chasers re-aim at one target as it goes from the west side into the block
    // (off the mesh), out on the east side and back where it started.
    std::vector<NavMeshAgent*> chasers{&SpawnAgent("A", {-8.0f, 0.0f, 4.5f}),
                                       &SpawnAgent("B", {-8.0f, 0.0f, -4.5f}),
                                       &SpawnAgent("C", {8.0f, 0.0f, 4.5f})};
    const struct {
        glm::vec3 target;
        bool onMesh;
    } stops[] = {{{-4.0f, 0.0f, 1.0f}, true},
                 {{-4.0f, 0.0f, 1.2f}, true},
                 {{0.0f, 0.0f, 0.5f}, false},
                 {{4.0f, 0.0f, -1.0f}, true},
                 {{-4.0f, 0.0f, 1.0f}, true}};
    std::vector<glm::vec3> destinations;
    for (const auto& stop : stops) {
        for (NavMeshAgent* chaser : chasers) {
            ASSERT_TRUE(chaser->SetDestination(stop.target));
        }
        const glm::vec3 destination = chasers.front()->Destination();
        for (NavMeshAgent* chaser : chasers) {
            EXPECT_EQ(chaser->Destination(), destination) << chaser->GetGameObject().Name();
            EXPECT_TRUE(chaser->HasPath());
        }
        if (stop.onMesh) {
            EXPECT_LT(HorizontalDistance(destination, stop.target), 0.05f);
        } else {
            // Out of the block, on the side nearest the target, a radius off its face.
            EXPECT_GT(DistanceToFootprint(destination, 0.0f, 0.0f, BlockHalfX, BlockHalfZ), 0.2f);
            EXPECT_LT(HorizontalDistance(destination, stop.target), 2.5f);
        }
        destinations.push_back(destination);
        RunFrames(10);
    }
    // The same target again: the same point as the first time.
    EXPECT_EQ(destinations.back(), destinations.front());
    RunSeconds(6.0f);
    for (NavMeshAgent* chaser : chasers) {
        EXPECT_LT(HorizontalDistance(chaser->GetGameObject().Position(), stops[0].target), 1.5f)
            << chaser->GetGameObject().Name();
    }
}

TEST_F(NavMeshAgentTest, ANewBakeAnswersForTheNewMesh) {
    NavMeshAgent& agent = SpawnAgent("Walker", {-8.0f, 0.0f, 0.0f});
    const glm::vec3 whereTheBlockWas(0.0f, 0.0f, 0.5f);
    ASSERT_TRUE(agent.SetDestination(whereTheBlockWas));
    EXPECT_GT(HorizontalDistance(agent.Destination(), whereTheBlockWas), 0.9f);

    NavGeometry open;
    AddFloor(open, 12.0f, 6.0f);
    ASSERT_TRUE(_world.Bake(open));
    RunFrames(1);
    ASSERT_TRUE(agent.SetDestination(whereTheBlockWas));
    EXPECT_LT(HorizontalDistance(agent.Destination(), whereTheBlockWas), 0.05f);
    EXPECT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 10.0f));
    EXPECT_LT(HorizontalDistance(agent.GetGameObject().Position(), whereTheBlockWas), 0.1f);
}

}  // namespace
}  // namespace enginetest
