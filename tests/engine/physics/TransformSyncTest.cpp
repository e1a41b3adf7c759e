#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CallbackRecorder.h"
#include "PhysicsTest.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

using TransformSyncTest = PhysicsTest;

std::string NameHitDownAt(engine::PhysicsWorld& world, float x) {
    auto hit = world.Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
    return hit ? hit->object->Name() : std::string();
}

TEST_F(TransformSyncTest, AKinematicChildFollowsItsParentAndDoesNotPushIt) {
    Ground();
    GameObject& player = Box("Player", {0.0f, 0.5f, 0.0f});
    BodyOf(player).SetConstraints(RigidbodyConstraints::FreezeRotation);
    const CallbackRecorder& playerLog = player.AddComponent<CallbackRecorder>();
    // Carried overhead, sunk into the player's top by 0.2 m.
    GameObject& carried = Box("Carried", {0.0f, 1.3f, 0.0f});
    BodyOf(carried).SetKinematic(true);
    carried.SetParent(&player);
    RunSeconds(1.0f);

    EXPECT_NEAR(glm::distance(player.Position(), glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f, 0.01f);
    EXPECT_LT(glm::length(BodyOf(player).Velocity()), 0.01f);

    player.SetPosition({3.0f, 0.5f, 0.0f});
    RunSeconds(0.2f);
    EXPECT_EQ(NameHitDownAt(_world, 3.0f), "Carried");
    EXPECT_EQ(NameHitDownAt(_world, 0.0f), "Ground");
    EXPECT_NEAR(player.Position().x, 3.0f, 0.01f);
    EXPECT_EQ(playerLog.Count("Collision:Carried"), 0);

    // Let go of where it is.
    carried.SetParent(nullptr);
    EXPECT_NEAR(carried.Position().x, 3.0f, 1e-4f) << "detaching keeps the world position";
    RunSeconds(0.5f);
    EXPECT_EQ(playerLog.Count("Collision:Carried"), 1) << "now it is just a body in the way";
}

TEST_F(TransformSyncTest, ADynamicChildWritesItsPoseInItsParentsSpace) {
    Ground();
    GameObject& rack = _runtime.CreateObject("Rack");
    rack.SetPosition({4.0f, 0.0f, 2.0f});
    rack.SetEulerAngles({0.0f, 90.0f, 0.0f});
    rack.SetLocalScale(glm::vec3(2.0f));
    GameObject& box = _runtime.CreateObject("Box");
    box.SetParent(&rack, false);
    box.SetLocalPosition({1.0f, 1.0f, 0.0f});
    box.SetLocalScale(glm::vec3(0.5f));
    box.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    box.AddComponent<engine::BoxCollider>();
    const glm::vec3 start = box.Position();

    RunSeconds(2.0f);

    // The rack scales the box to 1 m: it rests at 0.5, straight below where it started.
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.Position().x, start.x, 1e-3f);
    EXPECT_NEAR(box.Position().z, start.z, 1e-3f);
    EXPECT_NEAR(box.LocalPosition().y, 0.25f, 0.01f);
    EXPECT_EQ(box.Parent(), &rack);
}

TEST_F(TransformSyncTest, NothingMovesWhileTimeStands) {
    GameObject& box = Box("Box", {0.0f, 5.0f, 0.0f});
    BodyOf(box).SetVelocity({1.0f, 0.0f, 0.0f});
    _runtime.GetTime().SetTimeScale(0.0f);

    RunSeconds(1.0f);

    EXPECT_EQ(box.Position(), glm::vec3(0.0f, 5.0f, 0.0f));
}

}  // namespace
}  // namespace physicstest
