/*
 * Exercises the physics world from outside: what a ray reports, how components cope when the world
 * is absent or goes first, and whether a simulation repeats exactly. The ray test uses the shared
 * fixture; the others build their own runtime, because they control whether a world is registered
 * and when it goes. Where there is a world, it is registered before the bodies and colliders are
 * created. Results are read back through rays, object positions or log lines.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsTest.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using ::testing::HasSubstr;

using PhysicsWorldTest = PhysicsTest;

// One ray and what it should find. Object and collider are named apart because a collider on a
// child reports the body's object as the one hit.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    // Empty when nothing is hit.
    std::string object;
    std::string collider;
    float distance;
};

TEST_F(PhysicsWorldTest, RaysHitTheNearestColliderAndSeeNoTriggers) {
    Ground();
    StaticBox("Wall", {0.0f, 1.0f, 5.0f}, {4.0f, 2.0f, 1.0f});
    GameObject& zone = StaticBox("Zone", {0.0f, 1.0f, 2.0f}, glm::vec3(2.0f));
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    GameObject& cart = _runtime.CreateObject("Cart");
    cart.SetPosition({10.0f, 0.5f, 0.0f});
    cart.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& wheel = _runtime.CreateObject("Wheel");
    wheel.SetParent(&cart, false);
    // The cart's height of 0.5 plus 1 puts the sphere's centre at 1.5 and its top at 2, so a ray
    // from height 5 travels 3.
    wheel.SetLocalPosition({0.0f, 1.0f, 0.0f});
    wheel.AddComponent<engine::SphereCollider>();

    // Distances are in world units, not multiples of the direction: the first direction has length
    // 2 and still reports 5. The wall's near face is at 5 - 1 / 2 = 4.5, so a limit of 4 falls
    // short.
    const RayCase cases[] = {
        {"down to the ground",
         {-5.0f, 5.0f, 0.0f},
         {0.0f, -2.0f, 0.0f},
         10.0f,
         "Ground",
         "Ground",
         5.0f},
        {"through the trigger to the wall",
         {0.0f, 1.0f, 0.0f},
         {0.0f, 0.0f, 1.0f},
         10.0f,
         "Wall",
         "Wall",
         4.5f},
        {"too short", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 4.0f, "", "", 0.0f},
        {"no direction", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 10.0f, "", "", 0.0f},
        {"a child collider of a body",
         {10.0f, 5.0f, 0.0f},
         {0.0f, -1.0f, 0.0f},
         10.0f,
         "Cart",
         "Wheel",
         3.0f},
    };
    for (const RayCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::optional<engine::RaycastHit> hit =
            _world.Raycast(test.origin, test.direction, test.maxDistance);
        // Leaving here also keeps the zero direction away from normalize below, which would divide
        // by a length of 0.
        if (test.object.empty()) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->Name(), test.object);
        ASSERT_NE(hit->collider, nullptr);
        EXPECT_EQ(hit->collider->GetGameObject().Name(), test.collider);
        EXPECT_NEAR(hit->distance, test.distance, 1e-3f);
        const glm::vec3 along = glm::normalize(test.direction);
        EXPECT_NEAR(glm::distance(hit->point, test.origin + along * test.distance), 0.0f, 1e-3f);
        // Every hit in the table is head-on, so the normal points straight back along the ray.
        EXPECT_NEAR(glm::dot(hit->normal, -along), 1.0f, 1e-3f);
    }
}

TEST(PhysicsWithoutAWorld, ComponentsLogOneLineEachAndDoNothing) {
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    std::vector<std::string> lines;
    runtime.GetLog().AddListener([&](std::string_view line) { lines.emplace_back(line); });
    GameObject& box = runtime.CreateObject("Box");
    box.SetPosition({0.0f, 5.0f, 0.0f});
    Rigidbody& body = box.AddComponent<Rigidbody>();
    box.AddComponent<engine::BoxCollider>();

    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.AddForce({0.0f, 10.0f, 0.0f}, engine::ForceMode::Impulse);
    // Switching off and on must not log again: the count below stays at one line per component.
    box.SetActive(false);
    box.SetActive(true);
    for (int i = 0; i < 30; ++i) {
        runtime.RunFrame(FrameSeconds);
    }

    EXPECT_EQ(box.Position(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("Rigidbody on 'Box' finds no PhysicsWorld"));
    EXPECT_THAT(lines[1], HasSubstr("Collider on 'Box' finds no PhysicsWorld"));
}

TEST(PhysicsWorldLifetime, AWorldMayGoBeforeItsComponents) {
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    auto world = std::make_unique<engine::PhysicsWorld>(runtime);
    runtime.AddService(*world);
    GameObject& box = runtime.CreateObject("Box");
    box.AddComponent<Rigidbody>();
    box.AddComponent<engine::BoxCollider>();
    runtime.RunFrame(FrameSeconds);

    // Unregistered while it still exists, since the runtime goes on running frames after the world
    // is destroyed.
    runtime.RemoveService(*world);
    world.reset();
    runtime.RunFrame(FrameSeconds);
    box.GetComponent<Rigidbody>()->SetVelocity({1.0f, 0.0f, 0.0f});
    runtime.Destroy(box);
    runtime.RunFrame(FrameSeconds);

    EXPECT_EQ(runtime.FindByName("Box"), nullptr);
}

TEST(PhysicsWorldLifetime, ARuntimeMayGoBeforeItsWorld) {
    auto runtime = std::make_unique<engine::Runtime>();
    runtime->GetLog().SetEchoToStandardError(false);
    engine::PhysicsWorld world(*runtime);
    runtime->AddService(world);
    GameObject& ground = runtime->CreateObject("Ground");
    ground.AddComponent<engine::BoxCollider>();
    GameObject& box = runtime->CreateObject("Box");
    box.SetPosition({0.0f, 1.0f, 0.0f});
    box.AddComponent<Rigidbody>();
    box.AddComponent<engine::SphereCollider>().SetTrigger(true);
    runtime->RunFrame(FrameSeconds);

    // Scenes go without their hooks here; the components still leave the world.
    runtime.reset();

    // The world outlives the runtime and must still answer, with both colliders gone from it.
    EXPECT_FALSE(world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f).has_value());
}

// Twenty boxes tumbling onto each other, built the same way in a fresh runtime.
std::vector<glm::vec3> TumbleAndReport() {
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::PhysicsWorld world(runtime);
    runtime.AddService(world);
    GameObject& ground = runtime.CreateObject("Ground");
    ground.SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 20; ++i) {
        GameObject& box = runtime.CreateObject("Box");
        // Small sideways offsets and growing tilts keep the boxes from stacking neatly: box 5
        // starts at x = 0.6, y = 5.5, z = 0.1, turned by 50 and 35 degrees.
        box.SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + 0.9f * i, 0.1f * (i % 2)});
        box.SetEulerAngles({10.0f * i, 7.0f * i, 0.0f});
        box.AddComponent<Rigidbody>();
        box.AddComponent<engine::BoxCollider>();
        boxes.push_back(&box);
    }
    for (int frame = 0; frame < 180; ++frame) {
        runtime.RunFrame(FrameSeconds);
    }
    std::vector<glm::vec3> positions;
    for (GameObject* box : boxes) {
        positions.push_back(box->Position());
    }
    // Declared after the runtime, the world is destroyed before it, so it is unregistered first.
    runtime.RemoveService(world);
    return positions;
}

TEST(PhysicsDeterminism, TheSameInputsGiveTheSameResults) {
    const std::vector<glm::vec3> first = TumbleAndReport();
    const std::vector<glm::vec3> second = TumbleAndReport();
    // Compared without a tolerance, so the smallest difference in a coordinate fails. The last box
    // starts at 1 + 0.9 * 19 = 18.1; below 15 it has fallen more than 3 m.
    EXPECT_EQ(first, second);
    // And something did happen.
    EXPECT_LT(first.back().y, 15.0f);
}

}  // namespace
}  // namespace physicstest
