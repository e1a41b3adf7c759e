/*
 * Checks that an object's transform and its physics body agree in both directions: the simulation
 * writes positions back to the object, and moves made by code reach the body. The cases cover
 * parents, scaled spaces and above all colliders offset from their object's origin, as on a
 * character placed by its feet. Rays probe where the surface really is, since the object's
 * position alone would not show a collider left behind. On a miss the ray helpers return a value
 * that no hit in these scenes gives.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CallbackRecorder.h"
#include "PhysicsTest.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

using TransformSyncTest = PhysicsTest;

// Names the topmost object on the vertical line at x, z = 0, between heights 10 and -10; an empty
// name means a miss.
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
    // If the two collided, the overlap would push the player away; with the carried body as its
    // child, it must stay at rest.
    RunSeconds(1.0f);

    EXPECT_NEAR(glm::distance(player.Position(), glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f, 0.01f);
    EXPECT_LT(glm::length(BodyOf(player).Velocity()), 0.01f);

    // Only the parent is moved. The carried box, centred at 1.3, has its top at 1.8, above the
    // player's at 1.0, so a ray from above meets it first.
    player.SetPosition({3.0f, 0.5f, 0.0f});
    RunSeconds(0.2f);
    EXPECT_EQ(NameHitDownAt(_world, 3.0f), "Carried");
    EXPECT_EQ(NameHitDownAt(_world, 0.0f), "Ground");
    EXPECT_NEAR(player.Position().x, 3.0f, 0.01f);
    EXPECT_EQ(playerLog.Count("Collision:Carried"), 0);

    // Let go of where it is.
    carried.SetParent(nullptr);
    EXPECT_NEAR(carried.Position().x, 3.0f, 1e-4f) << "detaching keeps the world position";
    // The overlap is the same as before; only the parent is gone, and now a contact is reported.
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
    // The rack's scale makes this 2 m up and 2 m sideways, and its quarter turn swings the
    // sideways part onto the z axis.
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
    // The world height of 0.5 divided by the rack's scale of 2.
    EXPECT_NEAR(box.LocalPosition().y, 0.25f, 0.01f);
    EXPECT_EQ(box.Parent(), &rack);
}

TEST_F(TransformSyncTest, NothingMovesWhileTimeStands) {
    GameObject& box = Box("Box", {0.0f, 5.0f, 0.0f});
    BodyOf(box).SetVelocity({1.0f, 0.0f, 0.0f});
    // Frames still run at a time scale of 0, yet neither gravity nor the velocity may shift the
    // box at all.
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

// A miss gives -1, below the ground's top at 0, so a gap and bare ground can be told apart.
float TopHitDownAt(engine::PhysicsWorld& world, float x) {
    auto hit = world.Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
    return hit ? hit->point.y : -1.0f;
}

TEST_F(TransformSyncTest, AnOffsetColliderKeepsItsObjectAtTheFeet) {
    Ground();
    GameObject& character = Character(_runtime, {2.0f, 1.5f, 0.0f});
    // The feet drop from 1.5 to 0 while the capsule spans 0 to 2 above them. Taking the object's
    // position for the capsule's centre would leave the object at height 1 instead.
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

// Rotation is free here, so a spin picked up on landing would roll the ball and carry the object's
// origin away from the contact point.
TEST_F(TransformSyncTest, AnOffsetBallRestsOnItsObjectsOrigin) {
    Ground();
    GameObject& ball = _runtime.CreateObject("Ball");
    ball.SetPosition({-2.0f, 2.0f, 0.0f});
    ball.AddComponent<Rigidbody>();
    auto& sphere = ball.AddComponent<engine::SphereCollider>();
    sphere.SetCenter({0.0f, 0.5f, 0.0f});
    sphere.SetRadius(0.5f);
    RunSeconds(2.0f);

    EXPECT_NEAR(ball.Position().y, 0.0f, 0.02f);
    EXPECT_NEAR(ball.Position().x, -2.0f, 0.01f);
    EXPECT_NEAR(TopHitDownAt(_world, -2.0f), 1.0f, 0.02f);
    EXPECT_EQ(NameHitDownAt(_world, -2.0f), "Ball");
}

TEST_F(TransformSyncTest, MovingAnOffsetColliderMovesTheSurfaceNotTheObject) {
    Ground();
    GameObject& character = Character(_runtime, {0.0f, 0.0f, 0.0f});
    RunSeconds(1.0f);

    auto& capsule = *character.GetComponent<engine::CapsuleCollider>();
    // Repeats the centre it already has. The next two calls shrink the capsule, then lower it:
    // height 1 about 1.0 spans 0.5 to 1.5, and about 0.5 it spans 0 to 1. No frame runs in
    // between, so the capsule cannot drop while it is off the ground.
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    capsule.SetHeight(1.0f);
    capsule.SetCenter({0.0f, 0.5f, 0.0f});
    RunSeconds(1.0f);
    EXPECT_NEAR(character.Position().y, 0.0f, 0.02f);
    EXPECT_NEAR(TopHitDownAt(_world, 0.0f), 1.0f, 0.02f);
}

// Floating free: no gravity, no angular drag, a few steps taken so the body is built.
GameObject& FloatingCharacter(engine::Runtime& runtime, const glm::vec3& feet) {
    GameObject& object = Character(runtime, feet);
    Rigidbody& body = *object.GetComponent<Rigidbody>();
    body.SetConstraints(RigidbodyConstraints::None);
    // Switched off before the first frame, so the feet stay where they were put.
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    for (int frame = 0; frame < 3; ++frame) {
        runtime.RunFrame(FrameSeconds);
    }
    return object;
}

// A miss gives -100, out of reach of a ray that ends at x = -10.
float SideHitAt(engine::PhysicsWorld& world, float y) {
    auto hit = world.Raycast({10.0f, y, 0.0f}, {-1.0f, 0.0f, 0.0f}, 20.0f);
    return hit ? hit->point.x : -100.0f;
}

TEST_F(TransformSyncTest, AnOffsetBodyTurnsAboutItsObjectAndCarriesItsCollider) {
    GameObject& character = FloatingCharacter(_runtime, {0.0f, 0.0f, 0.0f});
    // Half a turn about z in one second, about the body's centre: the object's origin.
    BodyOf(character).SetAngularVelocity({0.0f, 0.0f, glm::pi<float>()});
    RunSeconds(1.0f);

    EXPECT_NEAR(glm::length(character.Position()), 0.0f, 1e-3f);
    // After half a turn the capsule fills heights -2 to 0, and its side at height -1 is one
    // radius, 0.5, from the axis.
    const glm::vec3 up = character.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(up.y, -1.0f, 1e-3f);
    // Upside down, the capsule hangs below the feet.
    EXPECT_NEAR(SideHitAt(_world, -1.0f), 0.5f, 0.01f);
    EXPECT_LT(SideHitAt(_world, 1.0f), -50.0f) << "nothing is left above";
}

// An arm of (0, at, 0) and a push along +x give a torque of -at about z. Pushing at height 1
// therefore turns the body negatively, at -1 positively, and at the feet, where its centre is, not
// at all. For a turn, only the sign and a least size of 0.1 are checked.
TEST_F(TransformSyncTest, AnOffsetBodyTurnsWhenPushedOffItsCentre) {
    struct Case {
        const char* name;
        float at;    // height above the feet
        float spin;  // the sign of the turn about z, 0 for none
    };
    const Case cases[] = {
        {"at the feet", 0.0f, 0.0f},
        {"at the middle", 1.0f, -1.0f},
        {"below the feet", -1.0f, 1.0f},
    };
    float z = 0.0f;
    for (const Case& push : cases) {
        SCOPED_TRACE(push.name);
        z += 5.0f;
        const glm::vec3 feet(0.0f, 0.0f, z);
        Rigidbody& body = BodyOf(FloatingCharacter(_runtime, feet));
        body.AddForceAtPosition({1.0f, 0.0f, 0.0f}, feet + glm::vec3(0.0f, push.at, 0.0f),
                                engine::ForceMode::VelocityChange);

        EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f) << "the push moves the centre as much";
        const float spin = body.AngularVelocity().z;
        if (push.spin == 0.0f) {
            EXPECT_NEAR(spin, 0.0f, 1e-5f);
        } else {
            EXPECT_GT(spin * push.spin, 0.1f);
        }
    }
}

TEST_F(TransformSyncTest, ATurnedOffsetBodyIsPutWhereItsObjectNowStands) {
    GameObject& character = FloatingCharacter(_runtime, {0.0f, 0.0f, 0.0f});
    // Lying on its side along -x, feet at the origin.
    BodyOf(character).MoveRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    RunSeconds(0.5f);

    // The quarter turn about z takes up to -x: the capsule covers x from -2 to 0 with its middle
    // at -1, where its top is one radius, 0.5, above the axis.
    EXPECT_NEAR(glm::length(character.Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(SideHitAt(_world, 0.0f), 0.0f, 0.01f) << "the capsule ends at the feet";
    EXPECT_NEAR(TopHitDownAt(_world, -1.0f), 0.5f, 0.01f);

    // Teleported by code with its turn: it keeps lying there, its centre a metre off.
    character.SetPosition({0.0f, 3.0f, 0.0f});
    // The offset has to turn with the body: added unturned, it would raise the capsule by a metre
    // instead of shifting it along -x.
    RunSeconds(0.5f);
    EXPECT_NEAR(glm::distance(character.Position(), glm::vec3(0.0f, 3.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(TopHitDownAt(_world, -1.0f), 3.5f, 0.01f);
}

TEST_F(TransformSyncTest, ABodyThatGainsAndLosesASecondColliderKeepsItsObject) {
    Ground();
    GameObject& character = Character(_runtime, {1.0f, 0.0f, 0.0f});
    RunSeconds(1.0f);

    // A hat on a child: two parts make one compound body.
    GameObject& hat = _runtime.CreateObject("Hat");
    hat.SetParent(&character, false);
    hat.SetLocalPosition({0.0f, 2.5f, 0.0f});
    // Centred 2.5 above the feet, the hat raises the top from 2 to 3. A hit on it is reported
    // under the body's object, Character.
    hat.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    RunSeconds(1.0f);
    EXPECT_NEAR(glm::distance(character.Position(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 0.02f);
    EXPECT_NEAR(TopHitDownAt(_world, 1.0f), 3.0f, 0.02f);
    EXPECT_EQ(NameHitDownAt(_world, 1.0f), "Character");

    _runtime.Destroy(hat);
    RunSeconds(1.0f);
    EXPECT_NEAR(glm::distance(character.Position(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 0.02f);
    EXPECT_NEAR(TopHitDownAt(_world, 1.0f), 2.0f, 0.02f);
    EXPECT_LT(glm::length(BodyOf(character).Velocity()), 0.05f);
}

TEST_F(TransformSyncTest, AnOffsetBodyKeepsItsObjectWhenItIsLetTurnAndFrozenAgain) {
    Ground();
    GameObject& character = Character(_runtime, {1.0f, 0.0f, 0.0f});
    Rigidbody& body = BodyOf(character);
    RunSeconds(1.0f);

    // Rotation starts frozen, is freed, then frozen again; each change must leave the body
    // standing still in its place.
    for (RigidbodyConstraints constraints :
         {RigidbodyConstraints::None, RigidbodyConstraints::FreezeRotation}) {
        body.SetConstraints(constraints);
        RunSeconds(1.0f);
        EXPECT_NEAR(glm::distance(character.Position(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 0.02f);
        EXPECT_NEAR(TopHitDownAt(_world, 1.0f), 2.0f, 0.02f);
        EXPECT_LT(glm::length(body.Velocity()), 0.05f);
    }
    body.SetKinematic(true);
    // A kinematic body takes its place from the object, offset included: with the feet at -1, the
    // top stands at height 2 there.
    character.SetPosition({-1.0f, 0.0f, 0.0f});
    RunSeconds(0.5f);
    EXPECT_NEAR(TopHitDownAt(_world, -1.0f), 2.0f, 0.02f);
}

TEST_F(TransformSyncTest, AKinematicOffsetColliderPushesWhatItMeets) {
    Ground();
    GameObject& mover = Character(_runtime, {0.0f, 0.0f, 0.0f});
    BodyOf(mover).SetKinematic(true);
    GameObject& box = Box("Box", {1.5f, 1.5f, 0.0f});
    RunSeconds(0.5f);

    // Walks into the box at the height of the capsule's middle.
    for (int frame = 0; frame < 60; ++frame) {
        // Positions run from 0 to 59 * 0.05 = 2.95, so the capsule's front ends at 3.45, and a box
        // that began at 1.5 can be past 3 only if it was pushed.
        mover.SetPosition({frame * 0.05f, 0.0f, 0.0f});
        _runtime.RunFrame(FrameSeconds);
    }
    EXPECT_GT(box.Position().x, 3.0f) << "the box was pushed ahead";
    EXPECT_NEAR(mover.Position().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
