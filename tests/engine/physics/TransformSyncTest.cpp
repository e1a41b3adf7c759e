#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CallbackRecorder.h"
#include "PhysicsTest.h"
#include "engine/physics/CapsuleCollider.h"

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

// A capsule standing on its object's origin, as a character's is: the object is at the
// feet, the collider a metre above them.
GameObject& Character(engine::Runtime& runtime, const glm::vec3& feet) {
    GameObject& object = runtime.CreateObject("Character");
    object.SetPosition(feet);
    object.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    return object;
}

float TopHitDownAt(engine::PhysicsWorld& world, float x) {
    auto hit = world.Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
    return hit ? hit->point.y : -1.0f;
}

TEST_F(TransformSyncTest, AnOffsetColliderKeepsItsObjectAtTheFeet) {
    Ground();
    GameObject& character = Character(_runtime, {2.0f, 1.5f, 0.0f});
    RunSeconds(2.0f);

    EXPECT_NEAR(character.Position().y, 0.0f, 0.02f) << "the object rests at the capsule's foot";
    EXPECT_NEAR(character.Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(TopHitDownAt(_world, 2.0f), 2.0f, 0.02f) << "the capsule stands above it";

    // Moved by code, the body follows with its offset.
    character.SetPosition({-3.0f, 0.0f, 0.0f});
    RunSeconds(0.5f);
    EXPECT_NEAR(character.Position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(character.Position().y, 0.0f, 0.02f);
    EXPECT_NEAR(TopHitDownAt(_world, -3.0f), 2.0f, 0.02f);
    EXPECT_LT(TopHitDownAt(_world, 2.0f), 0.01f) << "nothing is left where it stood";
}

TEST_F(TransformSyncTest, MovingAnOffsetColliderMovesTheSurfaceNotTheObject) {
    Ground();
    GameObject& character = Character(_runtime, {0.0f, 0.0f, 0.0f});
    RunSeconds(1.0f);

    auto& capsule = *character.GetComponent<engine::CapsuleCollider>();
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    capsule.SetHeight(1.0f);
    capsule.SetCenter({0.0f, 0.5f, 0.0f});
    RunSeconds(1.0f);
    EXPECT_NEAR(character.Position().y, 0.0f, 0.02f);
    EXPECT_NEAR(TopHitDownAt(_world, 0.0f), 1.0f, 0.02f);
}

TEST_F(TransformSyncTest, AKinematicOffsetColliderPushesWhatItMeets) {
    Ground();
    GameObject& mover = Character(_runtime, {0.0f, 0.0f, 0.0f});
    BodyOf(mover).SetKinematic(true);
    GameObject& box = Box("Box", {1.5f, 1.5f, 0.0f});
    RunSeconds(0.5f);

    // Walks into the box at the height of the capsule's middle.
    for (int frame = 0; frame < 60; ++frame) {
        mover.SetPosition({frame * 0.05f, 0.0f, 0.0f});
        _runtime.RunFrame(FrameSeconds);
    }
    EXPECT_GT(box.Position().x, 3.0f) << "the box was pushed ahead";
    EXPECT_NEAR(mover.Position().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
