/*
 * Checks when the physics world reports collisions and trigger events, to whom, and with what
 * data. Tests place bodies and recorders, run the fixture's world for a set time and compare the
 * recorded events. The run times matter: they are long enough for a fall or a crossing to finish,
 * and often leave time at rest in which a repeated report would show. Later tests act from inside
 * a callback by destroying, freezing or creating bodies, or by throwing, and check that the world
 * carries on correctly.
 */
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "CallbackRecorder.h"
#include "PhysicsTest.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::Rigidbody;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ContactTest = PhysicsTest;

// The box lands after about 0.64 s, so more than two seconds at rest follow. ElementsAre compares
// the full list, and a second report of the same contact would fail it.
TEST_F(ContactTest, FirstContactIsReportedOncePerPairWithItsPoints) {
    CallbackRecorder& ground = Ground().AddComponent<CallbackRecorder>();
    GameObject& box = Box("Box", {0.0f, 2.5f, 0.0f});
    CallbackRecorder& boxLog = box.AddComponent<CallbackRecorder>();

    RunSeconds(3.0f);

    EXPECT_THAT(boxLog.events, ElementsAre("Collision:Ground"));
    EXPECT_THAT(ground.events, ElementsAre("Collision:Box"));
    const engine::Collision& hit = boxLog.collisions.front();
    ASSERT_FALSE(hit.contacts.empty());
    for (const engine::ContactPoint& contact : hit.contacts) {
        // The contact points lie on the ground's surface at y = 0 and within the box's half width
        // of 0.5, plus a small margin.
        EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::abs(contact.point.x), 0.51f);
        EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "towards the box";
    }
    // The normal is given from the receiver's point of view and points towards it, so the ground
    // sees the opposite sign.
    EXPECT_NEAR(ground.collisions.front().contacts.front().normal.y, -1.0f, 1e-3f);
    // Dropped from 2 m: about 6.3 m/s; the ground comes up at the box.
    EXPECT_NEAR(hit.relativeVelocity.y, 6.3f, 0.3f);
    // The relative velocity is the other object's minus the receiver's own: 0 - (-6.3) = 6.3 for
    // the box, -6.3 - 0 = -6.3 for the ground.
    EXPECT_NEAR(ground.collisions.front().relativeVelocity.y, -6.3f, 0.3f);
}

TEST_F(ContactTest, APairThatSeparatedReportsItsNextContactAgain) {
    Ground();
    GameObject& box = Box("Box", {0.0f, 0.5f, 0.0f});
    CallbackRecorder& boxLog = box.AddComponent<CallbackRecorder>();
    RunSeconds(1.0f);
    // The box starts exactly at its resting height, so touching without a fall must count as a
    // first contact too.
    ASSERT_EQ(boxLog.Count("Collision:Ground"), 1);

    // 4 m/s upwards lifts the box about 0.8 m and brings it back after about 0.8 s. The pair truly
    // separates and has time to land again within the 2 s.
    BodyOf(box).AddForce({0.0f, 4.0f, 0.0f}, engine::ForceMode::VelocityChange);
    RunSeconds(2.0f);

    EXPECT_EQ(boxLog.Count("Collision:Ground"), 2);
}

TEST_F(ContactTest, BodiesAtRestReportEachContactOnce) {
    // Towers of boxes, and capsules standing side by side just touching: their contact
    // distances hover around zero for as long as they stay.
    std::vector<CallbackRecorder*> logs{&Ground().AddComponent<CallbackRecorder>()};
    for (int tower = 0; tower < 6; ++tower) {
        for (int level = 0; level < 3; ++level) {
            // Names must be unique, because the check below counts events by name. Towers stand 2
            // m apart with boxes 1 m wide, so they never touch each other.
            GameObject& box = Box(fmt::format("Box{}.{}", tower, level),
                                  {2.0f * tower, 0.5f + level, 0.0f}, 1.0f, 1.0f + tower % 3);
            logs.push_back(&box.AddComponent<CallbackRecorder>());
        }
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& capsule = _runtime.CreateObject(fmt::format("Capsule{}", i));
        // A grid of 4 by 2 with 1 m between centres, the width of a capsule of radius 0.5.
        // Neighbours touch along the rows (2 * 3) and across them (4), which makes the 10 pairs;
        // diagonal ones are about 1.41 m apart.
        capsule.SetPosition({-3.0f - (i % 4), 1.0f, 3.0f + (i / 4)});
        // Without this the capsules could topple and make contacts that the total does not
        // include.
        capsule.AddComponent<Rigidbody>().SetConstraints(
            engine::RigidbodyConstraints::FreezeRotation);
        capsule.AddComponent<engine::CapsuleCollider>();
        logs.push_back(&capsule.AddComponent<CallbackRecorder>());
    }
    // Collected once, since no body is created or destroyed while the frames run.
    std::vector<Rigidbody*> bodies = _runtime.FindComponents<Rigidbody>();

    // Kept awake, as bodies near the action are.
    for (int frame = 0; frame < 360; ++frame) {
        for (Rigidbody* body : bodies) {
            body->WakeUp();
        }
        _runtime.RunFrame(FrameSeconds);
    }

    int pairs = 0;
    for (const CallbackRecorder* log : logs) {
        for (const std::string& event : log->events) {
            EXPECT_EQ(log->Count(event), 1) << log->GetGameObject().Name() << " " << event;
            // The check above finds only repeats. The total also catches a contact that was never
            // reported, as each pair must add one event on either side.
            ++pairs;
        }
    }
    // 6 towers and 8 capsules on the ground, 12 box on box, 10 capsule pairs; both sides.
    EXPECT_EQ(pairs, 2 * (6 + 8 + 12 + 10));
}

// One body with two child colliders. The other side hears of the body's object, Cart, and not of
// the child that touched. On the cart's side, the callback goes to the body's object and to the
// child in contact, but not to the other child.
TEST_F(ContactTest, ACompoundBodyReportsToItsObjectAndToTheCollidersThatTouch) {
    CallbackRecorder& ground = Ground().AddComponent<CallbackRecorder>();
    GameObject& cart = _runtime.CreateObject("Cart");
    cart.SetPosition({0.0f, 2.0f, 0.0f});
    cart.AddComponent<Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    CallbackRecorder& cartLog = cart.AddComponent<CallbackRecorder>();
    GameObject& foot = _runtime.CreateObject("Foot");
    // With false the foot takes its place relative to the cart, at the cart's own position. Had it
    // kept its world position at the origin, it would hang 2 m below and the cart would come to
    // rest near y = 2.5 instead of 0.5.
    foot.SetParent(&cart, false);
    foot.AddComponent<engine::BoxCollider>();
    CallbackRecorder& footLog = foot.AddComponent<CallbackRecorder>();
    GameObject& head = _runtime.CreateObject("Head");
    head.SetParent(&cart, false);
    // At rest the head's centre is at y = 2 and its lowest point at 1.5. With rotation frozen it
    // cannot tip over and reach the ground.
    head.SetLocalPosition({0.0f, 1.5f, 0.0f});
    head.AddComponent<engine::SphereCollider>();
    CallbackRecorder& headLog = head.AddComponent<CallbackRecorder>();

    RunSeconds(3.0f);

    EXPECT_NEAR(cart.Position().y, 0.5f, 0.02f);
    EXPECT_THAT(ground.events, ElementsAre("Collision:Cart"));
    EXPECT_THAT(cartLog.events, ElementsAre("Collision:Ground"));
    EXPECT_THAT(footLog.events, ElementsAre("Collision:Ground"));
    EXPECT_THAT(headLog.events, IsEmpty());
}

TEST_F(ContactTest, ATriggerReportsOneEnterAndOneExitWhenABodyPassesThrough) {
    GameObject& zone = StaticBox("Zone", {0.0f, 5.0f, 0.0f}, glm::vec3(2.0f));
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    CallbackRecorder& zoneLog = zone.AddComponent<CallbackRecorder>();
    GameObject& ball = _runtime.CreateObject("Ball");
    ball.SetPosition({-5.0f, 5.0f, 0.0f});
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<engine::SphereCollider>();
    CallbackRecorder& ballLog = ball.AddComponent<CallbackRecorder>();
    body.SetUseGravity(false);
    body.SetVelocity({5.0f, 0.0f, 0.0f});

    RunSeconds(1.0f);
    EXPECT_THAT(zoneLog.events, ElementsAre("TriggerEnter:Ball"));
    RunSeconds(2.0f);

    EXPECT_THAT(zoneLog.events, ElementsAre("TriggerEnter:Ball", "TriggerExit:Ball"));
    // Both sides are told, the body as well as the trigger.
    EXPECT_THAT(ballLog.events, ElementsAre("TriggerEnter:Zone", "TriggerExit:Zone"));
    EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-3f) << "a trigger pushes nothing";
}

// One row: what carries the trigger, what lies inside it, and whether an enter is expected. The
// unnamed namespace keeps this type apart from the struct of the same name in the layer tests.
struct TriggerCase {
    const char* name;
    bool triggerOnKinematicBody;
    // "static", "kinematic" or "dynamic"
    std::string other;
    bool reported;
};

// A pair is left out only when neither side has a body. A kinematic body on either side is enough
// for a report, even against static geometry.
TEST_F(ContactTest, TriggersReportEverythingButStaticGeometryMeetingStaticTriggers) {
    const TriggerCase cases[] = {
        {"static trigger, static box", false, "static", false},
        {"static trigger, kinematic box", false, "kinematic", true},
        {"static trigger, dynamic box", false, "dynamic", true},
        {"trigger on a kinematic body, static box", true, "static", true},
        {"trigger on a kinematic body, kinematic box", true, "kinematic", true},
    };
    // All rows share one world, so their zones are set 10 m apart to keep them from meeting.
    float x = 0.0f;
    // Holds pointers into `cases`, which therefore must live until the checks are done. The zones
    // can share one name because each row is read through its own recorder.
    std::vector<std::pair<const TriggerCase*, CallbackRecorder*>> zones;
    for (const TriggerCase& test : cases) {
        GameObject& zone = _runtime.CreateObject("Zone");
        zone.SetPosition({x, 5.0f, 0.0f});
        if (test.triggerOnKinematicBody) {
            zone.AddComponent<Rigidbody>().SetKinematic(true);
        }
        zone.AddComponent<engine::SphereCollider>().SetTrigger(true);
        zones.emplace_back(&test, &zone.AddComponent<CallbackRecorder>());
        // The other object overlaps the zone from the start, so the enter has to be reported
        // without any movement.
        const glm::vec3 inside(x + 0.2f, 5.0f, 0.0f);
        if (test.other == "static") {
            StaticBox("Other", inside, glm::vec3(0.5f));
        } else {
            Rigidbody& other = BodyOf(Box("Other", inside, 0.5f));
            // Keeps the dynamic box from falling out of its zone before the check.
            other.SetUseGravity(false);
            other.SetKinematic(test.other == "kinematic");
        }
        x += 10.0f;
    }

    RunSeconds(0.5f);

    for (const auto& [test, log] : zones) {
        SCOPED_TRACE(test->name);
        EXPECT_EQ(log->Count("TriggerEnter:Other"), test->reported ? 1 : 0);
    }
}

// Two recorders sit on the same object. The enabled one proves that the collision took place, so
// the other's empty list can only come from being switched off.
TEST_F(ContactTest, ComponentsSwitchedOffGetNoCallbacks) {
    Ground();
    GameObject& box = Box("Box", {0.0f, 1.0f, 0.0f});
    CallbackRecorder& on = box.AddComponent<CallbackRecorder>();
    CallbackRecorder& off = box.AddComponent<CallbackRecorder>();
    off.SetEnabled(false);

    RunSeconds(1.0f);

    EXPECT_EQ(on.Count("Collision:Ground"), 1);
    EXPECT_THAT(off.events, IsEmpty());
}

// The zone spans y = -1 to 3, so the box is inside it both at its start and when it lands.
// Destroying the box ends the overlap, but no exit is expected for it, unlike for a hidden object.
TEST_F(ContactTest, DestroyedObjectsAreNeverReportedAgain) {
    CallbackRecorder& ground = Ground().AddComponent<CallbackRecorder>();
    GameObject& zone = StaticBox("Zone", {0.0f, 1.0f, 0.0f}, glm::vec3(4.0f));
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    CallbackRecorder& zoneLog = zone.AddComponent<CallbackRecorder>();
    GameObject& box = Box("Box", {0.0f, 1.5f, 0.0f});
    // A plain reference would dangle once the box is destroyed. The handle turns false instead,
    // which is checked below.
    Handle<GameObject> boxHandle = box.GetHandle();
    // The box goes as soon as it lands.
    box.AddComponent<CallbackRecorder>().onCollision = [&](const engine::Collision&) {
        _runtime.Destroy(*boxHandle);
    };

    RunSeconds(2.0f);

    EXPECT_FALSE(boxHandle);
    // The ground still hears of the collision, although the box asks for its own destruction while
    // handling it.
    EXPECT_THAT(ground.events, ElementsAre("Collision:Box"));
    EXPECT_THAT(zoneLog.events, ElementsAre("TriggerEnter:Box"));
    // The ray starts above the zone and passes through it, yet must report the ground: rays ignore
    // triggers, and the destroyed box no longer blocks the way.
    std::optional<engine::RaycastHit> below = _world.Raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 10);
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->object->Name(), "Ground");

    // A new body in the same place is a new pair, not a leftover.
    Box("Box2", {0.0f, 1.5f, 0.0f});
    RunSeconds(2.0f);
    EXPECT_THAT(ground.events, ElementsAre("Collision:Box", "Collision:Box2"));
    EXPECT_THAT(zoneLog.events, ElementsAre("TriggerEnter:Box", "TriggerEnter:Box2"));
}

// Queries and callbacks follow a change of visibility at different times. A ray sees it at once,
// before another step, while the trigger's exit and second enter are checked after more steps have
// run.
TEST_F(ContactTest, AHiddenObjectLeavesTheWorldAndComesBackWhenShown) {
    Ground();
    GameObject& zone = StaticBox("Zone", {0.0f, 1.0f, 0.0f}, glm::vec3(4.0f));
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    CallbackRecorder& zoneLog = zone.AddComponent<CallbackRecorder>();
    GameObject& box = Box("Box", {0.0f, 0.5f, 0.0f});
    RunSeconds(1.0f);
    ASSERT_THAT(zoneLog.events, ElementsAre("TriggerEnter:Box"));
    auto hitName = [&] {
        auto hit = _world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
        // A miss gives an empty name, so a failed check shows a plain comparison and no empty
        // optional is read.
        return hit ? hit->object->Name() : std::string();
    };
    ASSERT_EQ(hitName(), "Box");

    box.SetActive(false);
    EXPECT_EQ(hitName(), "Ground");
    RunSeconds(0.5f);
    // Hiding counts as leaving: the zone gets an exit although the box did not move.
    EXPECT_THAT(zoneLog.events, ElementsAre("TriggerEnter:Box", "TriggerExit:Box"));

    box.SetActive(true);
    EXPECT_EQ(hitName(), "Box");
    RunSeconds(0.5f);
    EXPECT_THAT(zoneLog.events,
                ElementsAre("TriggerEnter:Box", "TriggerExit:Box", "TriggerEnter:Box"));
    // The box comes back at the place where it was hidden and stays at rest there.
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, CallbacksMaySwitchBodiesAndCreateNewOnes) {
    Ground();
    GameObject& first = Box("First", {0.0f, 2.0f, 0.0f});
    GameObject* second = nullptr;
    first.AddComponent<CallbackRecorder>().onCollision = [&](const engine::Collision& hit) {
        // Needed because the second box later lands on the first and calls this again. Without the
        // check, that landing would create yet another box.
        if (hit.other->Name() == "Ground") {
            // Changes the very body whose contact is being reported, then adds a new one, all
            // while the callbacks are being delivered.
            BodyOf(first).SetKinematic(true);
            second = &Box("Second", {0.0f, 3.0f, 0.0f});
        }
    };

    RunSeconds(3.0f);

    // Stops the test if the landing never happened, before the pointer is used.
    ASSERT_NE(second, nullptr);
    // Held where the landing step left it, a little sunk into the ground.
    const float firstTop = first.Position().y + 0.5f;
    EXPECT_NEAR(firstTop, 1.0f, 0.1f);
    EXPECT_NEAR(second->Position().y, firstTop + 0.5f, 0.02f) << "it lands on the first one";
}

// The throwing recorder is added before `after`, so `after` shows that a later component on the
// same object still gets its call. The ground's recorder shows the same for the other side of the
// pair.
TEST_F(ContactTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    CallbackRecorder& ground = Ground().AddComponent<CallbackRecorder>();
    GameObject& box = Box("Box", {0.0f, 1.0f, 0.0f});
    box.AddComponent<CallbackRecorder>().onCollision = [](const engine::Collision&) {
        throw std::runtime_error("broken handler");
    };
    CallbackRecorder& after = box.AddComponent<CallbackRecorder>();

    RunSeconds(1.0f);

    EXPECT_EQ(ground.Count("Collision:Box"), 1);
    EXPECT_EQ(after.Count("Collision:Ground"), 1);
    // The contact is reported once, so the handler throws once and leaves a single line. That line
    // has to name the callback and carry the exception's text.
    ASSERT_EQ(_logLines.size(), 1u);
    EXPECT_THAT(_logLines.front(), HasSubstr("OnCollisionEnter"));
    EXPECT_THAT(_logLines.front(), HasSubstr("broken handler"));
}

}  // namespace
}  // namespace physicstest
