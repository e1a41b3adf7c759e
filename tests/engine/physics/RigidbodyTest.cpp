/*
 * Drives bodies through forces, constraints, kinematic switches and direct moves, then compares
 * position and velocity with values worked out by hand. The tests build small scenes, change a
 * body through its public calls and let RunSeconds advance frames of 1/60 s. Physics itself moves
 * in steps of 0.02 s, so frames and steps do not line up; where the exact number of steps matters,
 * StepHook counts them. Effects that come at once are read without running a frame.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "CallbackRecorder.h"
#include "PhysicsTest.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

using RigidbodyTest = PhysicsTest;

// Counts physics steps and runs an action in each, as game code does in FixedUpdate.
class StepHook : public engine::Component {
public:
    std::function<void()> action;
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        if (action) {
            action();
        }
    }
};

struct RestCase {
    const char* shape;
    std::function<void(GameObject&)> addCollider;
    // Height of the object's origin once it rests on the ground.
    float restingHeight;
};

// Half the shape's height decides where the origin rests: 0.5 for a unit box, 0.5 * 0.5 = 0.25 for
// the scaled one, and 0 when the capsule's centre is lifted by half its height. Rotation is frozen
// so that the capsules cannot topple nor the sphere roll away.
TEST_F(RigidbodyTest, DroppedBodiesLandAndRestOnTheGround) {
    const RestCase cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<engine::BoxCollider>(); }, 0.5f},
        {"sphere", [](GameObject& o) { o.AddComponent<engine::SphereCollider>(); }, 0.5f},
        {"capsule", [](GameObject& o) { o.AddComponent<engine::CapsuleCollider>(); }, 1.0f},
        // Pivot at the feet, as characters have it: the body becomes a compound.
        {"capsule on its feet",
         [](GameObject& o) {
             o.AddComponent<engine::CapsuleCollider>().SetCenter({0.0f, 1.0f, 0.0f});
         },
         0.0f},
        {"scaled box",
         [](GameObject& o) {
             o.SetLocalScale({2.0f, 0.5f, 2.0f});
             o.AddComponent<engine::BoxCollider>();
         },
         0.25f},
    };
    Ground();
    // The five bodies fall side by side at x = -8, -4, 0, 4 and 8, too far apart to touch and well
    // inside the ground's edges at -20 and 20.
    float x = -8.0f;
    std::vector<std::pair<const RestCase*, GameObject*>> dropped;
    for (const RestCase& test : cases) {
        GameObject& object = _runtime.CreateObject(test.shape);
        object.SetPosition({x, 3.0f, 0.0f});
        object.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
        test.addCollider(object);
        dropped.emplace_back(&test, &object);
        x += 4.0f;
    }

    RunSeconds(5.0f);

    for (const auto& [test, object] : dropped) {
        SCOPED_TRACE(test->shape);
        EXPECT_NEAR(object->Position().y, test->restingHeight, 0.02f);
        EXPECT_NEAR(object->Position().z, 0.0f, 1e-3f);
        EXPECT_LT(glm::length(BodyOf(*object).Velocity()), 0.05f);
        EXPECT_TRUE(BodyOf(*object).IsSleeping());
    }
}

struct ForceCase {
    ForceMode mode;
    float amount;
    float lightSpeed;
    float heavySpeed;
};

// A force of 100 gives 100 * 0.02 / 1 = 2 to the light body and 100 * 0.02 / 10 = 0.2 to the heavy
// one. An impulse of 3 gives 3 and 3 / 10 = 0.3; the other two modes ignore mass.
TEST_F(RigidbodyTest, ForceModesTakeMassIntoAccountOrNot) {
    // Force and Acceleration last one step of 0.02 s; the other two act at once.
    const ForceCase cases[] = {
        {ForceMode::Force, 100.0f, 2.0f, 0.2f},
        {ForceMode::Acceleration, 100.0f, 2.0f, 2.0f},
        {ForceMode::Impulse, 3.0f, 3.0f, 0.3f},
        {ForceMode::VelocityChange, 3.0f, 3.0f, 3.0f},
    };
    float z = 0.0f;
    for (const ForceCase& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        Rigidbody& light = BodyOf(Box("Light", {0.0f, 10.0f, z}, 1.0f, 1.0f));
        Rigidbody& heavy = BodyOf(Box("Heavy", {5.0f, 10.0f, z}, 1.0f, 10.0f));
        // Bodies of earlier cases stay in the world and drift along x, so each pair gets its own
        // lane in z.
        z += 5.0f;
        for (Rigidbody* body : {&light, &heavy}) {
            body->SetUseGravity(false);
            body->AddForce({test.amount, 0.0f, 0.0f}, test.mode);
        }

        // Several steps run here, so a force not cleared after its first would keep adding speed.
        RunSeconds(0.2f);

        EXPECT_NEAR(light.Velocity().x, test.lightSpeed, 1e-4f);
        EXPECT_NEAR(heavy.Velocity().x, test.heavySpeed, 1e-4f);
    }
}

TEST_F(RigidbodyTest, AnImpulseWakesASleepingBody) {
    Ground();
    Rigidbody& box = BodyOf(Box("Box", {0.0f, 0.5f, 0.0f}));
    RunSeconds(3.0f);
    ASSERT_TRUE(box.IsSleeping());

    // An impulse of 5 on mass 1 gives 5 m/s, at most 0.5 m in 0.1 s; asking for a rise of 0.3 m
    // leaves room for gravity.
    box.AddForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
    RunSeconds(0.1f);

    EXPECT_FALSE(box.IsSleeping());
    EXPECT_GT(box.GetGameObject().Position().y, 0.8f);
}

TEST_F(RigidbodyTest, FrozenPositionsKeepABodyOnItsVerticalLineWhilePushed) {
    Ground();
    GameObject& pole = Box("Pole", {0.0f, 3.0f, 0.0f});
    Rigidbody& body = BodyOf(pole);
    body.SetConstraints(RigidbodyConstraints::FreezePositionX |
                        RigidbodyConstraints::FreezePositionZ);
    body.SetVelocity({4.0f, 0.0f, -4.0f});
    // Pushed by forces every step and hit by a heavy ball from the side.
    pole.AddComponent<StepHook>().action = [&] { body.AddForce({30.0f, 0.0f, 20.0f}); };
    GameObject& ball = _runtime.CreateObject("Ball");
    // The ball starts 9 m short of the pole's face, about 0.9 s at 10 m/s, so the pole can land
    // first. The 0.3 m offset in z makes the hit push along both frozen axes.
    ball.SetPosition({-10.0f, 0.5f, 0.3f});
    ball.AddComponent<Rigidbody>().SetMass(20.0f);
    ball.AddComponent<engine::SphereCollider>();
    BodyOf(ball).SetVelocity({10.0f, 0.0f, 0.0f});
    const CallbackRecorder& ballContacts = ball.AddComponent<CallbackRecorder>();

    RunSeconds(2.0f);

    // Exact zeros: a frozen axis may not drift at all, not even by rounding.
    EXPECT_EQ(pole.Position().x, 0.0f);
    EXPECT_EQ(pole.Position().z, 0.0f);
    EXPECT_NEAR(pole.Position().y, 0.5f, 0.05f);
    EXPECT_EQ(ballContacts.Count("Collision:Pole"), 1);

    // None clears every constraint at once.
    body.SetConstraints(RigidbodyConstraints::None);
    // The hook still pushes at every step, so the freed pole moves off along x and z.
    RunSeconds(0.5f);
    EXPECT_GT(pole.Position().x, 0.1f);
    EXPECT_GT(pole.Position().z, 0.05f);
}

TEST_F(RigidbodyTest, ALiveBodySwitchesToKinematicAndBack) {
    Ground();
    GameObject& box = Box("Box", {0.0f, 6.0f, 0.0f});
    Rigidbody& body = BodyOf(box);
    RunSeconds(0.5f);
    ASSERT_LT(box.Position().y, 5.5f);

    body.SetKinematic(true);
    const glm::vec3 heldAt = box.Position();
    RunSeconds(1.0f);
    EXPECT_EQ(box.Position(), heldAt);
    EXPECT_LT(glm::length(body.Velocity()), 1e-4f);

    body.SetKinematic(false);
    // Read before a step runs: gravity has added nothing yet, and speed left from the first fall
    // would show.
    EXPECT_LT(glm::length(body.Velocity()), 1e-4f) << "it starts falling from rest";
    RunSeconds(3.0f);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f) << "it lands on the ground, not through it";

    // The same while resting on the ground.
    body.SetKinematic(true);
    RunSeconds(0.5f);
    body.SetKinematic(false);
    RunSeconds(1.0f);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ExplosionsPushHarderNearerAndNotBeyondTheirRadius) {
    const glm::vec3 centre(0.0f, 10.0f, 0.0f);
    Rigidbody& near = BodyOf(Box("Near", centre + glm::vec3(1.0f, 0.0f, 0.0f)));
    Rigidbody& far = BodyOf(Box("Far", centre + glm::vec3(-3.0f, 0.0f, 0.0f)));
    Rigidbody& outside = BodyOf(Box("Outside", centre + glm::vec3(0.0f, 0.0f, 6.0f)));
    Rigidbody& lifted = BodyOf(Box("Lifted", centre + glm::vec3(0.0f, 0.0f, -2.0f)));
    for (Rigidbody* body : {&near, &far, &outside, &lifted}) {
        body->SetUseGravity(false);
    }

    for (Rigidbody* body : {&near, &far, &outside}) {
        body->AddExplosionForce(10.0f, centre, 5.0f, 0.0f, ForceMode::VelocityChange);
    }
    // The 2 lowers only the point the push comes from, to height 8: the offset (0, 2, -2) points
    // up and away equally. Strength still falls off with the true distance, 10 * (1 - 2 / 5) = 6;
    // the lowered point's distance of 2.83 would give about 4.3.
    lifted.AddExplosionForce(10.0f, centre, 5.0f, 2.0f, ForceMode::VelocityChange);

    // Falling off linearly: 10 * (1 - d / 5), away from the centre.
    EXPECT_NEAR(near.Velocity().x, 8.0f, 1e-4f);
    EXPECT_NEAR(far.Velocity().x, -4.0f, 1e-4f);
    EXPECT_EQ(outside.Velocity(), glm::vec3(0.0f));
    // From a centre lowered by 2: as much up as away.
    EXPECT_GT(lifted.Velocity().y, 0.0f);
    EXPECT_NEAR(lifted.Velocity().y, -lifted.Velocity().z, 1e-4f);
    EXPECT_NEAR(glm::length(lifted.Velocity()), 6.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDragTimesTheStep) {
    GameObject& box = Box("Box", {0.0f, 10.0f, 0.0f});
    Rigidbody& body = BodyOf(box);
    body.SetUseGravity(false);
    body.SetDrag(2.0f);
    body.SetAngularDrag(0.0f);
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    StepHook& counter = box.AddComponent<StepHook>();

    RunSeconds(1.0f);

    ASSERT_GT(counter.steps, 0);
    // Each step divides the speed by 1.04, so 50 steps leave about 1.41 of 10. The exponent comes
    // from the counter, as rounding can shift the number of steps that fit in a second of frames.
    const float expected = 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), counter.steps);
    EXPECT_NEAR(body.Velocity().x, expected, 1e-3f);
}

TEST_F(RigidbodyTest, MovingTheObjectTeleportsADynamicBodyAndKeepsItsVelocity) {
    Ground();
    GameObject& box = Box("Box", {0.0f, 0.5f, 0.0f});
    RunSeconds(0.5f);

    box.SetPosition({5.0f, 3.0f, 0.0f});
    // Set before any step has seen the move: the teleport must not wipe this velocity, nor the old
    // pose overwrite the new position.
    BodyOf(box).SetVelocity({0.0f, 0.0f, 2.0f});
    RunSeconds(0.1f);
    EXPECT_NEAR(box.Position().x, 5.0f, 1e-3f);
    EXPECT_GT(box.Position().y, 2.5f);
    EXPECT_NEAR(BodyOf(box).Velocity().z, 2.0f, 0.05f);

    RunSeconds(2.0f);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByItsObjectPushesDynamicOnes) {
    Ground();
    GameObject& crate = Box("Crate", {2.0f, 0.5f, 0.0f});
    GameObject& pusher = Box("Pusher", {0.0f, 0.5f, 0.0f});
    BodyOf(pusher).SetKinematic(true);
    RunSeconds(0.2f);

    // As a navigation agent would: set the position every frame.
    for (int frame = 0; frame < 60; ++frame) {
        pusher.SetPosition(pusher.Position() + glm::vec3(3.0f * FrameSeconds, 0.0f, 0.0f));
        _runtime.RunFrame(FrameSeconds);
    }

    EXPECT_NEAR(pusher.Position().x, 3.0f, 1e-4f);
    // The pusher's front ends at 3.5, so a crate pushed ahead has its centre near 4; 3.8 allows
    // for some overlap.
    EXPECT_GT(crate.Position().x, 3.8f) << "the crate was pushed ahead";
    EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-6f) << "kinematic bodies do not fall";
}

}  // namespace
}  // namespace physicstest
