/*
 * Bakes navigation meshes from boxes placed in memory and compares nearest points, path ends and
 * path lengths with distances worked out by hand from the box sizes. Most tests fill a NavGeometry
 * through the Add helpers, pass it to Bake and query the mesh they get back. Two parameterised
 * suites run one body over a table of cases: goals that can or cannot be reached, and input that
 * must give an error instead of a mesh. The last test puts the same kind of geometry into a
 * GroundGrid and checks the heights it finds.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/nav/GroundGrid.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationTest.h"

namespace enginetest {
namespace {

using engine::GroundGrid;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavMeshBuilder;
using engine::NavMeshSettings;

const glm::vec3 Search{2.0f, 4.0f, 2.0f};
// One voxel of the default settings: how far the mesh may be off an exact edge.
constexpr float Voxel = 0.25f;

// Uses EXPECT because GoogleTest's ASSERT macros work only in functions returning void. A failed
// bake is therefore reported here but still returned as null, so callers must ASSERT_NE the result
// before using it.
std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry, const NavMeshSettings& settings = {}) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder(settings).Build(geometry, error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

// Sums the legs between neighbouring points. Starting at 1 makes an empty or one-point path come
// out as 0.
float PathLength(const std::vector<glm::vec3>& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        length += glm::distance(path[i - 1], path[i]);
    }
    return length;
}

TEST(NavMeshBuilderTest, ObstacleIsCutOutByTheAgentRadiusAndPathsGoRoundIt) {
    NavGeometry geometry;
    AddFloor(geometry, 10.0f, 10.0f);
    AddObstacle(geometry, 0.0f, 0.0f, 1.0f, 2.0f);
    const std::unique_ptr<NavMesh> mesh = Bake(geometry);
    ASSERT_NE(mesh, nullptr);

    // The mesh keeps the agent's centre half a metre (its radius) off the obstacle.
    const std::optional<glm::vec3> nearObstacle = mesh->NearestPoint({1.2f, 0.0f, 0.0f}, Search);
    ASSERT_TRUE(nearObstacle);
    // The query lies 0.2 m off the side at x = 1, inside the strip lost to the radius, so the
    // answer is expected near x = 1.5.
    EXPECT_NEAR(DistanceToFootprint(*nearObstacle, 0.0f, 0.0f, 1.0f, 2.0f), 0.5f, Voxel);
    // ...and off the floor's open edge, where it would fall.
    const std::optional<glm::vec3> nearEdge = mesh->NearestPoint({9.9f, 0.0f, 5.0f}, Search);
    ASSERT_TRUE(nearEdge);
    // The floor ends at x = 10, and the 0.5 m radius takes the mesh back to 9.5.
    EXPECT_NEAR(nearEdge->x, 9.5f, Voxel);
    // It floats at most a voxel or two above the floor.
    EXPECT_GE(nearEdge->y, -0.01f);
    EXPECT_LE(nearEdge->y, 0.45f);

    const std::vector<glm::vec3> path =
        mesh->FindPath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, Search);
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the obstacle";
    EXPECT_NEAR(path.front().x, -6.0f, 0.01f);
    EXPECT_NEAR(path.back().x, 6.0f, 0.01f);
    // The straight line is 12 m. Even a path hugging the bare footprint through (-1, 2) and (1, 2)
    // takes 5.39 + 2 + 5.39 = 12.77 m, so 12.5 separates a detour from a cut through the box.
    EXPECT_GT(PathLength(path), 12.5f);
    // Every corner stays clear of the footprint by about the radius; the legs between
    // them are straight lines on a convex cut-out, so they do too.
    for (const glm::vec3& corner : path) {
        EXPECT_GE(DistanceToFootprint(corner, 0.0f, 0.0f, 1.0f, 2.0f), 0.5f - Voxel);
    }
}

TEST(NavMeshBuilderTest, RotatedObstaclesAreCutOutAlongTheirOwnSides) {
    NavGeometry geometry;
    AddFloor(geometry, 10.0f, 10.0f);
    // A long thin wall turned 45 degrees: its corner at +x+z sits far from the unrotated one.
    geometry.AddBox({0.0f, 1.0f, 0.0f}, {4.0f, 1.0f, 0.25f},
                    glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    const std::unique_ptr<NavMesh> mesh = Bake(geometry);
    ASSERT_NE(mesh, nullptr);
    // On the wall's own line, 2 m from its centre: inside the wall, so the mesh is ~0.75 m off.
    const glm::vec3 onWall(2.0f * std::cos(glm::radians(45.0f)), 0.0f,
                           -2.0f * std::sin(glm::radians(45.0f)));
    // A positive turn about +y carries the wall's +x axis towards -z, hence the minus sign in
    // onWall, which is about (1.41, 0, -1.41).
    const std::optional<glm::vec3> nearest = mesh->NearestPoint(onWall, Search);
    ASSERT_TRUE(nearest);
    // 0.25 m of half thickness plus the 0.5 m radius. The wall's ends are about 2 m away, so the
    // nearest way out is sideways.
    EXPECT_NEAR(HorizontalDistance(*nearest, onWall), 0.75f, Voxel);
    // Where the unrotated wall would be, the floor is open.
    const std::optional<glm::vec3> open = mesh->NearestPoint({3.0f, 0.0f, 0.0f}, Search);
    ASSERT_TRUE(open);
    // This point is 3 * sin 45 = 2.12 m from the turned wall's centre line, but inside the wall if
    // the rotation were ignored.
    EXPECT_LT(HorizontalDistance(*open, {3.0f, 0.0f, 0.0f}), 0.05f);
}

// One goal to walk to from (-4, 0, 0). The build function adds to a geometry that already holds a
// 12 x 12 m floor with its top at y = 0.
struct Reachability {
    const char* what;
    std::function<void(NavGeometry&)> build;
    glm::vec3 to;
    bool reachable;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failing case is printed as raw bytes.
void PrintTo(const Reachability& c, std::ostream* out) {
    *out << c.what;
}

class NavMeshReachabilityTest : public ::testing::TestWithParam<Reachability> {};

TEST_P(NavMeshReachabilityTest, PathEndsAtTheGoalOnlyWhenTheAgentCanGetThere) {
    NavGeometry geometry;
    AddFloor(geometry, 6.0f, 6.0f);
    GetParam().build(geometry);
    const std::unique_ptr<NavMesh> mesh = Bake(geometry);
    ASSERT_NE(mesh, nullptr);
    // The vertical range is 6 here, not the 4 of Search: the highest goal, on the 60 degree ramp,
    // is at y = 4 * sin 60 = 3.46.
    const std::vector<glm::vec3> path =
        mesh->FindPath({-4.0f, 0.0f, 0.0f}, GetParam().to, {2.0f, 6.0f, 2.0f});
    // A path is expected for unreachable goals too; it just stops short, so only the distance from
    // its last point tells the two outcomes apart.
    ASSERT_FALSE(path.empty());
    // Measured in 3D, so ending on the floor right below a raised goal still counts as a miss:
    // under the 1.2 m step it is at least about 1.2 m minus the mesh's float.
    const float missedBy = glm::distance(path.back(), GetParam().to);
    if (GetParam().reachable) {
        EXPECT_LT(missedBy, 0.45f);
    } else {
        EXPECT_GT(missedBy, 1.0f);
    }
}

void AddRamp(NavGeometry& geometry, float slopeDegrees) {
    // A 6 m slab whose top rises along +x from the floor at x = 1.
    const float angle = glm::radians(slopeDegrees);
    const float halfLength = 3.0f;
    const float halfThickness = 0.2f;
    // Starts at the foot (1, 0), goes half the length up the slope to the middle of the top face,
    // then half the thickness at right angles down into the slab. At 30 degrees that is (3.60,
    // 1.50), then (3.70, 1.33). A point d metres up the top face is thus (1 + d * cos, d * sin),
    // which the tests use for their goals and probes.
    const glm::vec3 center(1.0f + halfLength * std::cos(angle) + halfThickness * std::sin(angle),
                           halfLength * std::sin(angle) - halfThickness * std::cos(angle), 0.0f);
    geometry.AddBox(center, {halfLength, halfThickness, 2.0f},
                    glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

// The last lambda turns each `what` into part of a test name, so it must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    StepsAndSlopes, NavMeshReachabilityTest,
    ::testing::Values(Reachability{"StepBelowMaxClimb",
                                   [](NavGeometry& g) {
                                       // Centre plus half height puts the top at 0.5, the goal's
                                       // y.
                                       g.AddBox({3.0f, 0.25f, 0.0f}, {2.0f, 0.25f, 2.0f});
                                   },
                                   {3.0f, 0.5f, 0.0f},
                                   true},
                      Reachability{"StepAboveMaxClimb",
                                   [](NavGeometry& g) {
                                       g.AddBox({3.0f, 0.6f, 0.0f}, {2.0f, 0.6f, 2.0f});
                                   },
                                   {3.0f, 1.2f, 0.0f},
                                   false},
                      Reachability{"GentleRamp",
                                   [](NavGeometry& g) { AddRamp(g, 20.0f); },
                                   {1.0f + 3.0f * std::cos(glm::radians(20.0f)),
                                    3.0f * std::sin(glm::radians(20.0f)), 0.0f},
                                   true},
                      Reachability{"SteepRamp",
                                   [](NavGeometry& g) { AddRamp(g, 60.0f); },
                                   {1.0f + 4.0f * std::cos(glm::radians(60.0f)),
                                    4.0f * std::sin(glm::radians(60.0f)), 0.0f},
                                   false},
                      Reachability{"IslandBeyondAGap",
                                   [](NavGeometry& g) { AddFloor(g, 2.0f, 2.0f, 10.0f, 0.0f); },
                                   {10.0f, 0.0f, 0.0f},
                                   false}),
    [](const ::testing::TestParamInfo<Reachability>& info) { return info.param.what; });

// Unlike Reachability, a case starts with no floor at all and may also change the settings, since
// either can make a bake fail.
struct Unbakeable {
    const char* what;
    std::function<void(NavGeometry&, NavMeshSettings&)> build;
};

void PrintTo(const Unbakeable& c, std::ostream* out) {
    *out << c.what;
}

class NavMeshUnbakeableTest : public ::testing::TestWithParam<Unbakeable> {};

// Calls the builder directly because Bake would report the expected null as a failure.
TEST_P(NavMeshUnbakeableTest, GivesNoMeshAndSaysWhy) {
    NavGeometry geometry;
    NavMeshSettings settings;
    GetParam().build(geometry, settings);
    std::string error;
    EXPECT_EQ(NavMeshBuilder(settings).Build(geometry, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// The narrow floor is 0.8 m across, and a 0.5 m radius taken from both sides leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshUnbakeableTest,
    ::testing::Values(Unbakeable{"NoGeometry", [](NavGeometry&, NavMeshSettings&) {}},
                      Unbakeable{"FloorNarrowerThanTheAgent",
                                 [](NavGeometry& g, NavMeshSettings&) { AddFloor(g, 0.4f, 0.4f); }},
                      Unbakeable{"OnlyASteepRoof",
                                 [](NavGeometry& g, NavMeshSettings&) {
                                     // The broad faces are too steep at 70 degrees. The slab's
                                     // upper edge tilts only 20 degrees, but at 0.2 m it is too
                                     // narrow for the agent.
                                     g.AddBox({0.0f, 0.0f, 0.0f}, {4.0f, 0.1f, 4.0f},
                                              glm::angleAxis(glm::radians(70.0f),
                                                             glm::vec3(1.0f, 0.0f, 0.0f)));
                                 }},
                      Unbakeable{"ZeroCellSize",
                                 [](NavGeometry& g, NavMeshSettings& s) {
                                     // A floor that would otherwise do, so the cell size alone
                                     // makes the bake fail.
                                     AddFloor(g, 5.0f, 5.0f);
                                     s.cellSize = 0.0f;
                                 }},
                      // Recast crashed on this one (its grid size overflows an int)...
                      Unbakeable{"FarFromTheOrigin",
                                 [](NavGeometry& g, NavMeshSettings&) {
                                     // Floats near 1e10 are 1024 apart, so adding a 10 m half
                                     // extent to such a coordinate is rounded away.
                                     g.AddBox({1e10f, 1e10f, -1e10f}, {10.0f, 0.5f, 10.0f});
                                 }},
                      // ...and asked for tens of GB on this one.
                      Unbakeable{"FloorsTooFarApartForTheGrid",
                                 [](NavGeometry& g, NavMeshSettings&) {
                                     // A grid over both floors is 9010 m a side, which at 0.25 m
                                     // is 36040 cells, or about 1.3 billion columns.
                                     AddFloor(g, 5.0f, 5.0f);
                                     g.AddBox({9000.0f, -0.5f, 9000.0f}, {5.0f, 0.5f, 5.0f});
                                 }}),
    [](const ::testing::TestParamInfo<Unbakeable>& info) { return info.param.what; });

TEST(NavMeshBuilderTest, TallerAgentsNeedMoreHeadroom) {
    NavGeometry geometry;
    AddFloor(geometry, 6.0f, 6.0f);
    // A 1.8 m high gap under a slab: fine for a short agent, not for the default 2 m one
    // (the nearest mesh is then beside the slab or on top of it).
    geometry.AddBox({0.0f, 2.3f, 0.0f}, {6.0f, 0.5f, 1.0f});
    NavMeshSettings shortAgent;
    shortAgent.agentHeight = 1.2f;
    // Both agents get the same geometry, so only the height can change the answer.
    for (const auto& [settings, open] :
         {std::pair{NavMeshSettings{}, false}, std::pair{shortAgent, true}}) {
        const std::unique_ptr<NavMesh> mesh = Bake(geometry, settings);
        ASSERT_NE(mesh, nullptr);
        const std::optional<glm::vec3> under = mesh->NearestPoint({0.0f, 0.0f, 0.0f}, Search);
        ASSERT_TRUE(under);
        // Comparing the two booleans fails either way round. The slab covers z from -1 to 1 and
        // its top is at 2.8, so mesh beside or above it is well over 0.45 m away.
        EXPECT_EQ(glm::distance(*under, glm::vec3(0.0f)) < 0.45f, open)
            << "agent height " << settings.agentHeight;
    }
}

TEST(GroundGridTest, FindsTheHighestGroundBelowAHeight) {
    NavGeometry geometry;
    AddFloor(geometry, 10.0f, 10.0f);
    AddObstacle(geometry, 4.0f, 4.0f, 1.0f, 1.0f);
    AddRamp(geometry, 30.0f);
    const GroundGrid ground(geometry, 45.0f);
    struct Probe {
        glm::vec3 at;
        std::optional<float> expected;
    };
    // A point 2 m up the ramp's top face, at x = 2.73, where the height is 2 * sin 30 = 1.
    const float rampX = 1.0f + 2.0f * std::cos(glm::radians(30.0f));
    for (const Probe& probe : {
             // The starting height picks the layer: at (4, 4) a probe from y = 5 lands on the
             // obstacle's top at 2, while one from y = 1 starts below that top and finds the floor
             // at 0.
             Probe{{-5.0f, 1.0f, -5.0f}, 0.0f}, Probe{{4.0f, 5.0f, 4.0f}, 2.0f},  // on the obstacle
             Probe{{4.0f, 1.0f, 4.0f}, 0.0f},  // the floor under it
             Probe{{rampX, 3.0f, 0.0f}, 2.0f * std::sin(glm::radians(30.0f))},
             Probe{{-5.0f, -1.0f, -5.0f}, std::nullopt},  // below everything
             Probe{{30.0f, 1.0f, 0.0f}, std::nullopt},    // off the level
         }) {
        // HeightBelow takes the height last, so the order is x, z, y.
        const std::optional<float> height = ground.HeightBelow(probe.at.x, probe.at.z, probe.at.y);
        // Must come before the comparison below, which dereferences height: a missing value ends
        // the test here.
        ASSERT_EQ(height.has_value(), probe.expected.has_value())
            << probe.at.x << "," << probe.at.z;
        if (probe.expected) {
            EXPECT_NEAR(*height, *probe.expected, 1e-3f) << probe.at.x << "," << probe.at.z;
        }
    }
}

}  // namespace
}  // namespace enginetest
