// Trigger volumes on the real world: on moving bodies and static, against static, sleeping,
// compound and vanishing bodies, frame by frame.
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CallbackRecorder.h"
#include "PhysicsTest.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"

namespace physicstest {
namespace {

using engine::CollisionLayer;
using engine::CollisionMatrix;
using engine::GameObject;
using engine::Handle;
using engine::Rigidbody;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test builds its scene through these helpers on top of the base fixture, then runs frames
// and compares the callback logs. The logs are ordered lists of strings, so a missing, doubled or
// swapped event fails the match.
class TriggerVolumeTest : public PhysicsTest {
protected:
    // A solid ball flying along x at y = 5 without gravity, its trigger sphere of
    // `reach` on a child object called Sensor.
    GameObject& Carrier(float startX, float speed, float reach, CollisionLayer sensorLayer) {
        GameObject& carrier = _runtime.CreateObject("Carrier");
        carrier.SetPosition({startX, 5.0f, 0.0f});
        Rigidbody& body = carrier.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity({speed, 0.0f, 0.0f});
        carrier.AddComponent<engine::SphereCollider>();
        GameObject& sensor = _runtime.CreateObject("Sensor");
        // The sensor takes the carrier as parent without keeping its world place, so it sits on
        // the ball's centre wherever the carrier starts. It has no Rigidbody of its own and
        // travels as part of the carrier's body.
        sensor.SetParent(&carrier, false);
        auto& volume = sensor.AddComponent<engine::SphereCollider>();
        volume.SetRadius(reach);
        volume.SetTrigger(true);
        volume.SetLayer(sensorLayer);
        return carrier;
    }

    // Only for objects made by Carrier: the child is found by name and dereferenced without a
    // check.
    static GameObject& SensorOf(const GameObject& carrier) { return *carrier.FindChild("Sensor"); }

    GameObject& FloatingBox(const std::string& name, const glm::vec3& position, float size,
                            CollisionLayer layer) {
        GameObject& box = Box(name, position, size);
        // Without gravity the box stays at the height of the carrier's path, so only the sensor's
        // passing can start or end a pair.
        BodyOf(box).SetUseGravity(false);
        box.GetComponent<engine::BoxCollider>()->SetLayer(layer);
        return box;
    }
};

TEST_F(TriggerVolumeTest, ATriggerOnAMovingBodyHearsWhatItPassesOnTheLayersItMeets) {
    CollisionMatrix layers;
    // Enemy is left out of the mask, which is what keeps the enemy box silent later; its position
    // alone would not.
    layers.MeetOnly(CollisionLayer::Catch, CollisionMatrix::BitOf(CollisionLayer::Player) |
                                               CollisionMatrix::BitOf(CollisionLayer::Default));
    _world.SetLayers(layers);
    GameObject& carrier = Carrier(-6.0f, 5.0f, 1.5f, CollisionLayer::Catch);
    CallbackRecorder& sensorLog = SensorOf(carrier).AddComponent<CallbackRecorder>();
    CallbackRecorder& carrierLog = carrier.AddComponent<CallbackRecorder>();
    // Beside the carrier's path, 0.45 m clear of the ball and within the sensor's reach.
    GameObject& post = _runtime.CreateObject("Post");
    // The post has a collider but no Rigidbody, so this pair is a moving trigger against a static
    // shape.
    post.SetPosition({0.0f, 5.0f, 1.2f});
    post.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
    CallbackRecorder& postLog = post.AddComponent<CallbackRecorder>();
    // The near face of this box is at z = -0.95, again 0.45 m clear of the ball of radius 0.5 but
    // inside the sensor's 1.5 m.
    CallbackRecorder& playerLog =
        FloatingBox("Player", {4.0f, 5.0f, -1.2f}, 0.5f, CollisionLayer::Player)
            .AddComponent<CallbackRecorder>();
    // As close to the path as the post and the player, so it would be reported if the layers let
    // it.
    CallbackRecorder& enemyLog =
        FloatingBox("Enemy", {2.0f, 5.0f, 1.2f}, 0.5f, CollisionLayer::Enemy)
            .AddComponent<CallbackRecorder>();

    // The sensor first meets the post when their centres are 1.5 + 0.25 m apart, that is
    // with the carrier 1.27 m short of the post. Triggers measure where contacts are
    // measured, before the step moves the bodies: the step that reports it ends one to two
    // steps (8 to 17 cm) further on.
    float enteredAtX = NAN;
    // 180 frames are three seconds, which take the carrier 15 m from x = -6 to x = 9, well past
    // everything beside its path.
    for (int frame = 0; frame < 180; ++frame) {
        _runtime.RunFrame(FrameSeconds);
        // NAN stands for "not entered yet", so only the first frame with an event is kept. The
        // position is read after the frame and so includes the move of the step that reported the
        // post.
        if (std::isnan(enteredAtX) && !postLog.events.empty()) {
            enteredAtX = carrier.Position().x;
        }
    }

    // The reaches do not overlap along the path: the sensor loses the post at about x = 1.27 and
    // first touches the player's box at about x = 2.59, so the order is fixed.
    EXPECT_THAT(sensorLog.events, ElementsAre("TriggerEnter:Post", "TriggerExit:Post",
                                              "TriggerEnter:Player", "TriggerExit:Player"));
    EXPECT_EQ(carrierLog.events, sensorLog.events) << "the body's object hears it too";
    // The other side is told the object that holds the trigger, Sensor, and not the body it rides
    // on.
    EXPECT_THAT(postLog.events, ElementsAre("TriggerEnter:Sensor", "TriggerExit:Sensor"));
    EXPECT_THAT(playerLog.events, ElementsAre("TriggerEnter:Sensor", "TriggerExit:Sensor"));
    EXPECT_THAT(enemyLog.events, IsEmpty()) << "the sensor does not meet enemies";
    // The carrier stands at x = -6 + k / 12 after k steps. After 57 it is at -1.25, the first
    // place within 1.27 m of the post; step 58 measures that and then moves on to -1.17, inside
    // the tolerance.
    EXPECT_NEAR(enteredAtX, -1.15f, 0.05f) << "reported as soon as the step has measured it";
    EXPECT_NEAR(carrier.Position().x, 9.0f, 1e-3f) << "nothing pushed the carrier";
}

TEST_F(TriggerVolumeTest, AStaticTriggerKeepsABodyThatFellIntoItWhileItSleeps) {
    Ground();
    // The pit fills the space from the ground up to y = 2 and is a trigger, so the crate falls
    // through it and comes to rest on the ground inside.
    GameObject& pit = StaticBox("Pit", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    pit.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    CallbackRecorder& pitLog = pit.AddComponent<CallbackRecorder>();
    GameObject& crate = Box("Crate", {0.0f, 6.0f, 0.0f});
    CallbackRecorder& crateLog = crate.AddComponent<CallbackRecorder>();

    // The crate's underside starts at about y = 5.5 and falls little more than a metre in half a
    // second, which leaves it far above the pit's top at y = 2.
    RunSeconds(0.5f);
    EXPECT_THAT(pitLog.events, IsEmpty()) << "still above the pit";
    RunSeconds(4.5f);
    // The rest of the test is about a sleeping body, so it stops here if the crate is still awake.
    ASSERT_TRUE(BodyOf(crate).IsSleeping());
    // No exit and no second enter: a body that falls asleep inside keeps its pair.
    EXPECT_THAT(pitLog.events, ElementsAre("TriggerEnter:Crate"));
    EXPECT_THAT(crateLog.events, ElementsAre("TriggerEnter:Pit", "Collision:Ground"));

    // The crate is moved while asleep, to resting height on the ground but far outside the pit,
    // which ends at x = 2. The exit has to be noticed without the crate travelling through the
    // pit's side.
    crate.SetPosition({10.0f, 0.5f, 0.0f});
    RunSeconds(0.5f);
    EXPECT_THAT(pitLog.events, ElementsAre("TriggerEnter:Crate", "TriggerExit:Crate"));
}

TEST_F(TriggerVolumeTest, ATriggerTellsThePartOfACompoundBodyThatEntersIt) {
    // A gate at head height: the cart's head passes through it, its foot below it.
    GameObject& gate = StaticBox("Gate", {0.0f, 6.5f, 0.0f}, {1.0f, 0.6f, 4.0f});
    gate.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    CallbackRecorder& gateLog = gate.AddComponent<CallbackRecorder>();
    GameObject& cart = _runtime.CreateObject("Cart");
    cart.SetPosition({-4.0f, 5.0f, 0.0f});
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // With rotation frozen the head stays straight above the foot, so the heights hold for the
    // whole ride.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    body.SetVelocity({4.0f, 0.0f, 0.0f});
    CallbackRecorder& cartLog = cart.AddComponent<CallbackRecorder>();
    GameObject& foot = _runtime.CreateObject("Foot");
    foot.SetParent(&cart, false);
    foot.AddComponent<engine::BoxCollider>();
    CallbackRecorder& footLog = foot.AddComponent<CallbackRecorder>();
    GameObject& head = _runtime.CreateObject("Head");
    head.SetParent(&cart, false);
    head.SetLocalPosition({0.0f, 1.5f, 0.0f});
    head.AddComponent<engine::SphereCollider>();
    CallbackRecorder& headLog = head.AddComponent<CallbackRecorder>();

    // Two seconds at 4 m/s carry the cart from x = -4 to x = 4. The head is in the gate from about
    // x = -1 to x = 1, so both the enter and the exit fall within the run.
    RunSeconds(2.0f);

    // The trigger is told the body's object, Cart, and not the child whose collider touched it.
    EXPECT_THAT(gateLog.events, ElementsAre("TriggerEnter:Cart", "TriggerExit:Cart"));
    EXPECT_THAT(cartLog.events, ElementsAre("TriggerEnter:Gate", "TriggerExit:Gate"));
    EXPECT_THAT(headLog.events, ElementsAre("TriggerEnter:Gate", "TriggerExit:Gate"));
    // The event goes to the touching part and to the body's object, but not to the other parts of
    // the same body.
    EXPECT_THAT(footLog.events, IsEmpty());
}

TEST_F(TriggerVolumeTest, AKillZoneMayDestroyWhatFallsIntoIt) {
    GameObject& zone = StaticBox("Zone", {0.0f, -10.0f, 0.0f}, {20.0f, 2.0f, 20.0f});
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    CallbackRecorder& zoneLog = zone.AddComponent<CallbackRecorder>();
    // The callback destroys the other object while the physics is still reporting the pair, which
    // is the case under test.
    zoneLog.onTriggerEnter = [&](GameObject& other) { _runtime.Destroy(other); };
    // A handle and not a reference, because the object is expected to be gone when it is looked at
    // again; the handle then tests false.
    Handle<GameObject> first = Box("First", {0.0f, 0.0f, 0.0f}).GetHandle();

    RunSeconds(2.0f);
    ASSERT_FALSE(first) << "it fell in and went";
    // A second victim shows that the zone still works after the first was destroyed inside its
    // callback.
    Handle<GameObject> second = Box("Second", {1.0f, 0.0f, 0.0f}).GetHandle();
    RunSeconds(2.0f);

    EXPECT_FALSE(second);
    EXPECT_THAT(zoneLog.events, ElementsAre("TriggerEnter:First", "TriggerEnter:Second"))
        << "what went is not reported as leaving";
}

TEST_F(TriggerVolumeTest, WhatLeavesTheWorldInsideATriggerOnABodyEndsItsPairs) {
    // A slow carrier, its sensor around two boxes that float beside its path.
    GameObject& carrier = Carrier(0.0f, 0.2f, 2.0f, CollisionLayer::Default);
    GameObject& sensor = SensorOf(carrier);
    CallbackRecorder& sensorLog = sensor.AddComponent<CallbackRecorder>();
    GameObject& doomed = FloatingBox("Doomed", {0.0f, 5.0f, 1.0f}, 0.5f, CollisionLayer::Default);
    CallbackRecorder& keptLog =
        FloatingBox("Kept", {0.0f, 5.0f, -1.0f}, 0.5f, CollisionLayer::Default)
            .AddComponent<CallbackRecorder>();
    RunSeconds(0.25f);
    ASSERT_THAT(sensorLog.events, ElementsAre("TriggerEnter:Doomed", "TriggerEnter:Kept"));

    _runtime.Destroy(doomed);
    RunSeconds(0.25f);
    // The destroyed box adds no exit to the log; its pair simply ends.
    EXPECT_THAT(sensorLog.events, ElementsAre("TriggerEnter:Doomed", "TriggerEnter:Kept"));
    FloatingBox("Newcomer", {0.5f, 5.0f, 1.0f}, 0.5f, CollisionLayer::Default);
    RunSeconds(0.25f);
    EXPECT_THAT(sensorLog.events,
                ElementsAre("TriggerEnter:Doomed", "TriggerEnter:Kept", "TriggerEnter:Newcomer"));

    // Switched off, the sensor lets go of what it holds; the boxes hear it.
    sensor.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    RunSeconds(0.25f);
    EXPECT_THAT(keptLog.events, ElementsAre("TriggerEnter:Sensor", "TriggerExit:Sensor"));
    // The old pair ended with the switch-off, so the box that never moved is entered anew.
    sensor.GetComponent<engine::SphereCollider>()->SetEnabled(true);
    RunSeconds(0.25f);
    EXPECT_THAT(keptLog.events,
                ElementsAre("TriggerEnter:Sensor", "TriggerExit:Sensor", "TriggerEnter:Sensor"));

    // Gone with its object, the sensor is never heard of again.
    _runtime.Destroy(sensor);
    // From here only the log on the kept box may be read: the sensor's own recorder is a component
    // of the destroyed object.
    RunSeconds(0.5f);
    EXPECT_THAT(keptLog.events,
                ElementsAre("TriggerEnter:Sensor", "TriggerExit:Sensor", "TriggerEnter:Sensor"));
}

// What a sensor passing a post and a buoy hears, with `crowd` more bodies far away: with
// few bodies about it checks them one by one, with many it asks the broadphase.
std::vector<std::string> SensorEventsAmong(int crowd) {
    // Each call builds its own runtime and world, so two crowd sizes can be compared without
    // sharing state.
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::SceneManager scenes(runtime);
    engine::PhysicsWorld world(runtime);
    runtime.AddService(world);
    GameObject& carrier = runtime.CreateObject("Carrier");
    carrier.SetPosition({-6.0f, 5.0f, 0.0f});
    Rigidbody& body = carrier.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({5.0f, 0.0f, 0.0f});
    carrier.AddComponent<engine::SphereCollider>();
    GameObject& sensor = runtime.CreateObject("Sensor");
    sensor.SetParent(&carrier, false);
    auto& volume = sensor.AddComponent<engine::SphereCollider>();
    volume.SetRadius(1.5f);
    volume.SetTrigger(true);
    CallbackRecorder& log = sensor.AddComponent<CallbackRecorder>();
    GameObject& post = runtime.CreateObject("Post");
    post.SetPosition({0.0f, 5.0f, 1.2f});
    post.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
    auto floating = [&](const std::string& name, const glm::vec3& position) {
        GameObject& box = runtime.CreateObject(name);
        box.SetPosition(position);
        box.AddComponent<Rigidbody>().SetUseGravity(false);
        box.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.5f));
    };
    floating("Buoy", {4.0f, 5.0f, -1.2f});
    for (int i = 0; i < crowd; ++i) {
        // The crowd stands in rows of ten, 2 m apart so that the half-metre boxes do not touch.
        // The integer division picks the row: i = 37 gives x = 14 and z = 16. At y = 20 they are
        // far out of the sensor's reach.
        floating("Far", {2.0f * static_cast<float>(i % 10), 20.0f, 10.0f + 2.0f * (i / 10)});
    }
    for (int frame = 0; frame < 180; ++frame) {
        runtime.RunFrame(FrameSeconds);
    }
    // Copied before the unload, because the recorder that owns the list goes with its object.
    std::vector<std::string> events = log.events;
    scenes.UnloadAll();
    // The world is a local declared after the runtime and so is destroyed first; it has to be
    // taken out of the services while it still exists.
    runtime.RemoveService(world);
    return events;
}

TEST(TriggerVolumeAmongBodies, ATriggerHearsTheSameAmongManyBodiesAsAmongFew) {
    const std::vector<std::string> amongFew = SensorEventsAmong(0);
    // The small run is held to a written list first, so the comparison below cannot pass on two
    // equally wrong or empty logs.
    EXPECT_THAT(amongFew, ElementsAre("TriggerEnter:Post", "TriggerExit:Post", "TriggerEnter:Buoy",
                                      "TriggerExit:Buoy"));
    EXPECT_EQ(SensorEventsAmong(100), amongFew);
}

}  // namespace
}  // namespace physicstest
