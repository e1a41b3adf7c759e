/*
 * Checks the fan mesh that FOVBuilder generates and how the player's own view cone is shown and
 * placed. Each test builds a fresh PlayerWorld. The first three add a separate cone through
 * AddCone, which runs one frame so that the mesh exists before it is read, and then compare
 * vertices, indices and uvs. The last test looks up the cone under the player instead and follows
 * its renderer through the game states.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameState.h"
#include "game/player/FOVBuilder.h"
#include "game/player/PlayerController.h"
#include "tests/game/player/PlayerWorld.h"

namespace gametest {
namespace {

using game::FOVBuilder;

// Angle and radius are written before the frame runs, because the mesh takes its shape from the
// values found then; a later write needs DrawFOV to show. The angle is the half-opening in
// degrees: 45 gives a fan from +45 to -45.
FOVBuilder& AddCone(PlayerWorld& world, float angle, float radius) {
    engine::GameObject& cone = world.Runtime().CreateObject("Cone");
    cone.AddComponent<engine::MeshFilter>();
    cone.AddComponent<engine::MeshRenderer>();
    FOVBuilder& fov = cone.AddComponent<FOVBuilder>();
    fov._maxAngle = angle;
    fov._maxRadius = radius;
    world.RunFrames(1);
    return fov;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-3f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(FOVBuilderTest, FanLayout) {
    PlayerWorld world;
    FOVBuilder& fov = AddCone(world, 45.0f, 10.0f);
    const engine::Mesh& mesh = *fov.ViewMesh();
    EXPECT_EQ(mesh.Name(), "View Mesh");
    EXPECT_EQ(fov.GetGameObject().GetComponent<engine::MeshFilter>()->GetMesh(), fov.ViewMesh());
    // One apex plus 51 rim points give 52 vertices, and the 50 wedges between neighbouring rim
    // points give 150 indices.
    ASSERT_EQ(mesh.VertexCount(), 52u);
    ASSERT_EQ(mesh.Uvs().size(), 52u);
    ASSERT_EQ(mesh.IndexCount(), 150u);
    ExpectNear(mesh.Vertices()[0], {0, 0, 0});
    // The rim runs from +angle down to -angle: 10 * cos 45 = 7.0711 at vertex 1, the axis at
    // vertex 26, which is 25 of the 50 steps along, and the mirrored point at vertex 51.
    ExpectNear(mesh.Vertices()[1], {7.0711f, 7.0711f, 0});
    ExpectNear(mesh.Vertices()[26], {10, 0, 0});
    ExpectNear(mesh.Vertices()[51], {7.0711f, -7.0711f, 0});
    for (int k = 1; k <= 50; ++k) {
        const std::size_t at = static_cast<std::size_t>(k - 1) * 3;
        EXPECT_EQ(mesh.Triangles()[at], 0u);
        EXPECT_EQ(mesh.Triangles()[at + 1], static_cast<std::uint32_t>(k));
        EXPECT_EQ(mesh.Triangles()[at + 2], static_cast<std::uint32_t>(k + 1));
    }
    for (const glm::vec2& uv : mesh.Uvs()) {
        EXPECT_EQ(uv, glm::vec2(0.0f));
    }
    EXPECT_TRUE(mesh.IsDrawable());
}

TEST(FOVBuilderTest, ClosedAndFullFans) {
    PlayerWorld world;
    const engine::Mesh& closed = *AddCone(world, 0.0f, 3.0f).ViewMesh();
    // With no opening the rim points all fall on the axis, yet their number stays the same.
    for (std::size_t k = 1; k <= 51; ++k) {
        ExpectNear(closed.Vertices()[k], {3, 0, 0});
    }
    const engine::Mesh& disc = *AddCone(world, 180.0f, 2.0f).ViewMesh();
    ExpectNear(disc.Vertices()[1], {-2, 0, 0});
    ExpectNear(disc.Vertices()[26], {2, 0, 0});
    // At a half-angle of 180 the first and last rim points meet behind the apex, which closes the
    // disc.
    ExpectNear(disc.Vertices()[51], disc.Vertices()[1]);
}

TEST(FOVBuilderTest, ChangesTakeEffectOnlyWhenRedrawn) {
    PlayerWorld world;
    FOVBuilder& fov = AddCone(world, 45.0f, 10.0f);
    fov._maxRadius = 4.0f;
    world.RunFrames(1);
    ExpectNear(fov.ViewMesh()->Vertices()[26], {10, 0, 0});
    fov.DrawFOV();
    ExpectNear(fov.ViewMesh()->Vertices()[26], {4, 0, 0});
}

TEST(FOVBuilderTest, ThePlayersConeShowsOnlyDuringARunAndLiesOnTheGroundAhead) {
    PlayerWorld world;
    engine::GameObject* cone = world.PlayerObject().FindChild("View Cone");
    ASSERT_NE(cone, nullptr);
    const engine::MeshRenderer& renderer = *cone->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer.enabled);
    world.StartRun();
    EXPECT_TRUE(renderer.enabled);

    // The fan's axis points along the character's view, flat over the floor.
    const glm::mat4 toWorld = cone->LocalToWorld();
    // Points carry w = 1 so that the cone's translation counts. Local x is the fan's axis and
    // local y its width, so equal heights of side and apex mean the fan lies flat.
    const glm::vec3 apex = glm::vec3(toWorld * glm::vec4(0, 0, 0, 1));
    const glm::vec3 tip = glm::vec3(toWorld * glm::vec4(1, 0, 0, 1));
    const glm::vec3 side = glm::vec3(toWorld * glm::vec4(0, 1, 0, 1));
    ExpectNear(glm::normalize(tip - apex), world.PlayerObject().Forward());
    EXPECT_NEAR(side.y, apex.y, 1e-4f);
    EXPECT_GT(apex.y, 0.0f);
    EXPECT_LT(apex.y, 0.1f);

    world.Enter(game::GameState::ENDGAME);
    EXPECT_FALSE(renderer.enabled);
}

}  // namespace
}  // namespace gametest
