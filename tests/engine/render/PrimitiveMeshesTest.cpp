/*
 * Checks the built-in shapes against one table of expected names and sizes. Geometry is tested on
 * meshes fresh from Build: first their bounds, then their normals and winding. The last two tests
 * cover the lookup between shapes and names, and the shared copies that a PrimitiveMeshes instance
 * hands out through Get.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/PrimitiveMeshes.h"

namespace enginetest {
namespace {

using engine::PrimitiveMeshes;
using engine::PrimitiveShape;

// One expected result per shape. The size is the full extent along each axis, not half of it, and
// the name serves both as the expected lookup name and as the label in failure messages.
struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    glm::vec3 size;
};

const std::vector<ShapeCase> Shapes = {
    {PrimitiveShape::Box, "box", {1, 1, 1}},
    {PrimitiveShape::Sphere, "sphere", {1, 1, 1}},
    {PrimitiveShape::Capsule, "capsule", {1, 2, 1}},
    {PrimitiveShape::Cylinder, "cylinder", {1, 2, 1}},
    {PrimitiveShape::Cone, "cone", {1, 1, 1}},
    {PrimitiveShape::Plane, "plane", {1, 0, 1}},
};

TEST(PrimitiveMeshesTest, EveryShapeIsCentredWithItsDocumentedSize) {
    for (const ShapeCase& c : Shapes) {
        const auto mesh = PrimitiveMeshes::Build(c.shape);
        ASSERT_TRUE(mesh->IsDrawable()) << c.name << ": " << mesh->Problem();
        const glm::vec3 size = mesh->GetBounds().Size();
        const glm::vec3 center = mesh->GetBounds().Center();
        for (int axis = 0; axis < 3; ++axis) {
            // Round shapes reach their full width only where a facet vertex lies.
            EXPECT_NEAR(size[axis], c.size[axis], 0.02f) << c.name << " axis " << axis;
            // A width tolerance of 0.02 leaves room for facets: a 16-sided ring of radius 0.5 with
            // flats facing the axis measures cos(11.25°) = 0.981 across. The centre may shift by
            // half as much.
            EXPECT_NEAR(center[axis], 0.0f, 0.01f) << c.name << " axis " << axis;
        }
    }
}

// Unit normals on the outside, agreeing with the winding of every triangle: lighting
// and back-face culling depend on both.
TEST(PrimitiveMeshesTest, NormalsAreUnitLengthPointOutwardsAndMatchTheWinding) {
    for (const ShapeCase& c : Shapes) {
        const auto mesh = PrimitiveMeshes::Build(c.shape);
        const auto& vertices = mesh->Vertices();
        const auto& normals = mesh->Normals();
        ASSERT_EQ(normals.size(), vertices.size()) << c.name;
        for (std::size_t i = 0; i < normals.size(); ++i) {
            EXPECT_NEAR(glm::length(normals[i]), 1.0f, 1e-4f) << c.name << " vertex " << i;
            // For a shape centred on the origin, a vertex's own position serves as its outward
            // direction. The plane is left out because it passes through the origin, where an
            // upright normal gives a dot product of 0, and a vertex at the origin has no direction
            // at all.
            if (c.shape != PrimitiveShape::Plane && glm::length(vertices[i]) > 1e-3f) {
                EXPECT_GT(glm::dot(normals[i], vertices[i]), 0.0f)
                    << c.name << " vertex " << i << " normal points inwards";
            }
        }
        const auto& triangles = mesh->Triangles();
        int checked = 0;
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            const glm::vec3 a = vertices[triangles[t]];
            // The cross product follows the index order, so swapping two indices of a triangle
            // flips its sign. Its length is twice the area, which is how slivers are recognised
            // below.
            const glm::vec3 face =
                glm::cross(vertices[triangles[t + 1]] - a, vertices[triangles[t + 2]] - a);
            if (glm::length(face) < 1e-8f) {
                continue;  // the poles' degenerate slivers
            }
            // The sum is not divided or normalised, because only the sign of the dot product
            // matters.
            const glm::vec3 average =
                normals[triangles[t]] + normals[triangles[t + 1]] + normals[triangles[t + 2]];
            EXPECT_GT(glm::dot(face, average), 0.0f) << c.name << " triangle " << t / 3;
            ++checked;
        }
        // Without this, a mesh whose triangles were all skipped as slivers would pass.
        EXPECT_GT(checked, 0) << c.name;
    }
}

TEST(PrimitiveMeshesTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const ShapeCase& c : Shapes) {
        EXPECT_EQ(PrimitiveMeshes::NameOf(c.shape), c.name);
        EXPECT_EQ(PrimitiveMeshes::FromName(c.name), c.shape);
    }
    EXPECT_FALSE(PrimitiveMeshes::FromName("teapot").has_value());
}

TEST(PrimitiveMeshesTest, SharedCopiesAreOnePerShapeAndNoneForNone) {
    PrimitiveMeshes primitives;
    // These compare pointers, not contents: equal means the very same mesh object.
    EXPECT_EQ(primitives.Get(PrimitiveShape::Box), primitives.Get(PrimitiveShape::Box));
    EXPECT_NE(primitives.Get(PrimitiveShape::Box), primitives.Get(PrimitiveShape::Sphere));
    EXPECT_EQ(primitives.Get(PrimitiveShape::None), nullptr);
    // Building asks for a fresh copy that changing will not spread.
    EXPECT_NE(PrimitiveMeshes::Build(PrimitiveShape::Box), primitives.Get(PrimitiveShape::Box));
}

}  // namespace
}  // namespace enginetest
