/*
 * Checks the world-space bounds and triangles that colliders work out from their shape and their
 * object's transform, and which rigidbody a collider counts as its own. The first test walks a
 * table: a row places an object, a function in the row adds and shapes the collider, and the
 * computed bounds are compared with the row's numbers. The triangles are then held against those
 * same computed bounds. The second test builds a chain of parents and asks colliders at different
 * depths for their body. No frame is run, so the answers must follow from the current transforms
 * alone.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {
namespace {

using engine::Collider;
using engine::GameObject;

// Geometry needs no physics world: the navigation baker reads it on its own.
class ColliderGeometryTest : public ::testing::Test {
protected:
    ColliderGeometryTest() { _runtime.GetLog().SetEchoToStandardError(false); }

    GameObject& Object(const glm::vec3& position, const glm::vec3& eulerDegrees,
                       const glm::vec3& scale) {
        GameObject& object = _runtime.CreateObject("Shape");
        object.SetPosition(position);
        object.SetEulerAngles(eulerDegrees);
        object.SetLocalScale(scale);
        return object;
    }

    engine::Runtime _runtime;
};

// One row of the table. `add` attaches a collider to a fresh object and returns it; `min` and
// `max` are the world bounds expected after position, Euler angles in degrees and scale are
// applied.
struct ShapeCase {
    const char* name;
    std::function<Collider&(GameObject&)> add;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    glm::vec3 min;
    glm::vec3 max;
    // Closed convex shapes face away from their centre; the ramp faces up.
    bool convex;
};

// Two rows set nothing on the collider and so also pin its default size. The unit cube stretched
// to 2 along x and turned 90 degrees about y must reach 1 along z and 0.5 along x. The sphere of
// radius 0.5 under scale (1, 3, 1) stays a sphere of radius 0.5 * 3 = 1.5, so around y = 5 it
// spans 3.5 to 6.5.
TEST_F(ColliderGeometryTest, BoundsAndTrianglesFollowTheShapeAndItsTransform) {
    const std::vector<glm::vec3> ramp{{0, 0, 0}, {2, 0, 0}, {2, 1, 2}, {0, 1, 2}};
    // The winding makes the normals point up: for 0, 2, 1 the edges (2, 1, 2) and (2, 0, 0) have
    // the cross product (0, 4, -2). The mesh rows capture both vectors by reference, so these must
    // outlive the table.
    const std::vector<std::uint32_t> rampTriangles{0, 2, 1, 0, 3, 2};
    const ShapeCase cases[] = {
        {"box off centre",
         [](GameObject& o) -> Collider& {
             // The centre moves to (1, 2.5, 3) and the half size is (1, 0.5, 1.5), which gives (0,
             // 2, 1.5) to (2, 3, 4.5).
             auto& box = o.AddComponent<engine::BoxCollider>();
             box.SetSize({2, 1, 3});
             box.SetCenter({0, 0.5f, 0});
             return box;
         },
         {1, 2, 3},
         {0, 0, 0},
         {1, 1, 1},
         {0, 2, 1.5f},
         {2, 3, 4.5f},
         true},
        {"box turned and stretched",
         [](GameObject& o) -> Collider& { return o.AddComponent<engine::BoxCollider>(); },
         {0, 0, 0},
         {0, 90, 0},
         {2, 1, 1},
         {-0.5f, -0.5f, -1},
         {0.5f, 0.5f, 1},
         true},
        {"sphere takes the largest scale",
         [](GameObject& o) -> Collider& { return o.AddComponent<engine::SphereCollider>(); },
         {0, 5, 0},
         {0, 0, 0},
         {1, 3, 1},
         {-1.5f, 3.5f, -1.5f},
         {1.5f, 6.5f, 1.5f},
         true},
        {"capsule standing on its end",
         [](GameObject& o) -> Collider& {
             // Raising the centre by half the height puts the lower end at y = 0 and the upper one
             // at 3.
             auto& capsule = o.AddComponent<engine::CapsuleCollider>();
             capsule.SetHeight(3.0f);
             capsule.SetCenter({0, 1.5f, 0});
             return capsule;
         },
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {-0.5f, 0, -0.5f},
         {0.5f, 3, 0.5f},
         true},
        {"capsule lying down",
         [](GameObject& o) -> Collider& {
             // The capsule's long axis is y; 90 degrees about x lays it along z, so the half
             // height of 1.5 shows up there.
             auto& capsule = o.AddComponent<engine::CapsuleCollider>();
             capsule.SetHeight(3.0f);
             return capsule;
         },
         {0, 0, 0},
         {90, 0, 0},
         {1, 1, 1},
         {-0.5f, -0.5f, -1.5f},
         {0.5f, 0.5f, 1.5f},
         true},
        {"ramp mesh",
         [&](GameObject& o) -> Collider& {
             auto& mesh = o.AddComponent<engine::MeshCollider>();
             mesh.SetTriangles(ramp, rampTriangles);
             return mesh;
         },
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {2, 1, 2},
         false},
        {"mirrored ramp keeps facing up",
         [&](GameObject& o) -> Collider& {
             // A scale of -1 along x reverses the winding: the first triangle's normal would
             // become (0, -4, 2), facing down. The collider has to swap the corner order under a
             // mirroring scale to pass.
             auto& mesh = o.AddComponent<engine::MeshCollider>();
             mesh.SetTriangles(ramp, rampTriangles);
             return mesh;
         },
         {0, 0, 0},
         {0, 0, 0},
         {-1, 1, 1},
         {-2, 0, 0},
         {0, 1, 2},
         false},
    };
    for (const ShapeCase& test : cases) {
        SCOPED_TRACE(test.name);
        const Collider& collider = test.add(Object(test.position, test.euler, test.scale));
        const engine::BoundingBox bounds = collider.Bounds();
        EXPECT_LT(glm::distance(bounds.min, test.min), 1e-4f);
        EXPECT_LT(glm::distance(bounds.max, test.max), 1e-4f);

        std::vector<glm::vec3> vertices{{99, 99, 99}};  // appended to, not replaced
        std::vector<std::uint32_t> indices;
        collider.AppendWorldTriangles(vertices, indices);
        // A failed ASSERT leaves the whole test, so later rows are not run. These two also guard
        // the loop below, which reads indices in threes.
        ASSERT_GT(indices.size(), 0u);
        ASSERT_EQ(indices.size() % 3, 0u);
        // Starts at 1 to skip the vertex put there beforehand, which lies far outside the bounds.
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            EXPECT_TRUE(glm::all(glm::greaterThan(vertices[i], bounds.min - 1e-4f)) &&
                        glm::all(glm::lessThan(vertices[i], bounds.max + 1e-4f)))
                << "vertex " << i;
        }
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // Appended indices must be shifted by the number of vertices already present, here 1.
            // An index of 0 would point at the earlier vertex.
            ASSERT_GE(indices[i], 1u);
            ASSERT_LT(std::max({indices[i], indices[i + 1], indices[i + 2]}), vertices.size());
            const glm::vec3 a = vertices[indices[i]];
            const glm::vec3 b = vertices[indices[i + 1]];
            const glm::vec3 c = vertices[indices[i + 2]];
            const glm::vec3 normal = glm::cross(b - a, c - a);
            // A triangle without area has no direction to test, so it is passed over.
            if (glm::length(normal) < 1e-6f) {
                continue;
            }
            // For a convex shape, the way from the middle of the bounds to the triangle's centroid
            // points outwards. Only the sign of the dot product counts, so neither vector is
            // normalised.
            const glm::vec3 out =
                test.convex ? (a + b + c) / 3.0f - bounds.Center() : glm::vec3(0.0f, 1.0f, 0.0f);
            EXPECT_GT(glm::dot(normal, out), 0.0f) << "triangle " << i / 3;
        }
    }
}

// The search goes upwards from the collider's own object and stops at the first body. The wheel
// has none and gets the cart's; the trailer has one, which wins over the cart's two levels up; the
// rock finds nothing, and that makes its collider static.
TEST_F(ColliderGeometryTest, ACollidersRigidbodyIsItsObjectsOrTheNearestParents) {
    GameObject& cart = Object({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    engine::Rigidbody& cartBody = cart.AddComponent<engine::Rigidbody>();
    GameObject& wheel = Object({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    wheel.SetParent(&cart);
    GameObject& trailer = Object({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    trailer.SetParent(&wheel);
    engine::Rigidbody& trailerBody = trailer.AddComponent<engine::Rigidbody>();
    GameObject& rock = Object({0, 0, 0}, {0, 0, 0}, {1, 1, 1});

    const Collider& onCart = cart.AddComponent<engine::BoxCollider>();
    const Collider& onWheel = wheel.AddComponent<engine::SphereCollider>();
    const Collider& onTrailer = trailer.AddComponent<engine::BoxCollider>();
    const Collider& onRock = rock.AddComponent<engine::BoxCollider>();

    EXPECT_EQ(onCart.AttachedRigidbody(), &cartBody);
    EXPECT_EQ(onWheel.AttachedRigidbody(), &cartBody);
    EXPECT_EQ(onTrailer.AttachedRigidbody(), &trailerBody);
    EXPECT_EQ(onRock.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(onRock.IsStatic());
    EXPECT_FALSE(onWheel.IsStatic());
}

}  // namespace
}  // namespace physicstest
