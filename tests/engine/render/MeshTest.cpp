/*
 * Builds small meshes in code and checks what the mesh derives from its arrays: counts, bounds,
 * normals, a version number and a verdict on whether it can be drawn. BuildFan supplies the
 * geometry for three of the tests, filling vertices and triangles before it asks for normals,
 * since those depend on both. The remaining test sets the arrays by hand so that they contradict
 * each other, and reads the reason back as text.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/Mesh.h"

namespace enginetest {
namespace {

using engine::Mesh;

// A fan on the ground like the guards' view cone: apex at the origin, `segments`
// triangles spreading over `angle` radians towards +Z.
void BuildFan(Mesh& mesh, int segments, float angle, float radius) {
    std::vector<glm::vec3> vertices{glm::vec3(0.0f)};
    std::vector<std::uint32_t> triangles;
    // There is one more rim point than there are segments, so 12 segments give 1 + 13 = 14
    // vertices and 12 * 3 = 36 indices. The apex is vertex 0, which puts the rim point of step i
    // at index i + 1. Each triangle therefore joins the apex to the previous and the current rim
    // point. Sweeping from -X to +X in this order makes the face normals point to +Y.
    for (int i = 0; i <= segments; ++i) {
        const float a = -angle * 0.5f + angle * static_cast<float>(i) / segments;
        vertices.push_back({std::sin(a) * radius, 0.0f, std::cos(a) * radius});
        if (i > 0) {
            triangles.insert(triangles.end(), {0u, static_cast<std::uint32_t>(i),
                                               static_cast<std::uint32_t>(i + 1)});
        }
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateNormals();
}

TEST(MeshTest, FanBuiltInCodeKeepsItsCountsBoundsAndFacesUp) {
    Mesh mesh("ViewCone");
    BuildFan(mesh, 12, glm::radians(90.0f), 6.0f);

    EXPECT_EQ(mesh.VertexCount(), 14u);
    EXPECT_EQ(mesh.IndexCount(), 36u);
    EXPECT_TRUE(mesh.IsDrawable()) << mesh.Problem();
    // An even segment count puts a rim point at angle 0, so the full radius is reached exactly on
    // +Z. The minimum comes from the apex, as the outermost rim points still lie at z = 4.24.
    EXPECT_NEAR(mesh.GetBounds().max.z, 6.0f, 1e-4f);
    EXPECT_NEAR(mesh.GetBounds().min.z, 0.0f, 1e-4f);
    EXPECT_NEAR(mesh.GetBounds().max.x, 6.0f * std::sin(glm::radians(45.0f)), 1e-4f);
    for (const glm::vec3& normal : mesh.Normals()) {
        EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    }
}

TEST(MeshTest, RebuildingEveryFewFramesReplacesTheDataAndBumpsTheVersion) {
    Mesh mesh;
    BuildFan(mesh, 12, glm::radians(90.0f), 6.0f);
    const std::uint64_t first = mesh.Version();

    // Narrower and shorter, with fewer segments: nothing of the old fan stays behind.
    BuildFan(mesh, 4, glm::radians(30.0f), 3.0f);

    // Only growth is required, so a rebuild may raise the version by more than one.
    EXPECT_GT(mesh.Version(), first);
    EXPECT_EQ(mesh.VertexCount(), 6u);
    EXPECT_EQ(mesh.IndexCount(), 12u);
    EXPECT_EQ(mesh.Normals().size(), 6u);
    EXPECT_NEAR(mesh.GetBounds().max.z, 3.0f, 1e-4f);
}

TEST(MeshTest, ArraysThatDisagreeMakeTheMeshUndrawableWithAReason) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> normals;
        std::vector<std::uint32_t> triangles;
        std::vector<engine::Color> colors;
        const char* problem;
    };
    // Each row spoils one thing about a valid three-vertex triangle. The problem text is matched
    // as a substring, leaving the rest of the wording free.
    const std::vector<Case> cases = {
        {"normals short", {glm::vec3(0, 1, 0)}, {0, 1, 2}, {}, "1 normals for 3 vertices"},
        {"index past the end", {}, {0, 1, 3}, {}, "index 3 is past its 3 vertices"},
        {"partial triangle", {}, {0, 1, 2, 0}, {}, "not a whole number of triangles"},
        {"colours short", {}, {0, 1, 2}, {engine::Color{}}, "1 colours for 3 vertices"},
        {"no triangles", {}, {}, {}, "no triangles"},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
        mesh.SetNormals(c.normals);
        mesh.SetTriangles(c.triangles);
        mesh.SetColors(c.colors);
        EXPECT_FALSE(mesh.IsDrawable()) << c.what;
        EXPECT_NE(mesh.Problem().find(c.problem), std::string::npos)
            << c.what << ": " << mesh.Problem();
    }
}

TEST(MeshTest, ClearLeavesAnEmptyMeshWithZeroBounds) {
    Mesh mesh;
    BuildFan(mesh, 3, 1.0f, 2.0f);
    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_FALSE(mesh.IsDrawable());
    EXPECT_EQ(mesh.GetBounds().Size(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace enginetest
