/*
 * Covers the life of a carried prop: pickup by running into it, the ride above the head, the
 * throw, the landing, and what death or a level end does to it. Tests of the whole chain start a
 * run and use RunInto, which returns with finger 1 still down, so lifting that finger is what
 * throws. Tests of the flight call PickedUp and Thrown on the ThrowbableObject directly and leave
 * the player out of it. Velocities are read after a further frame, once the physics has acted.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"
#include "tests/game/player/PlayerWorld.h"

namespace gametest {
namespace {

using game::GameState;
using game::ThrowbableObject;

const glm::vec2 kOrigin{360.0f, 640.0f};

// The object must have a ThrowbableObject, as the props from AddProp do; the pointer is
// dereferenced unchecked.
ThrowbableObject& ThrowableOf(engine::GameObject& object) {
    return *object.GetComponent<ThrowbableObject>();
}

TEST(PlayerPickupTest, StandingNextToAPropNeverPicksItUp) {
    PlayerWorld world;
    world.StartRun();
    // Touching the capsule's side.
    world.AddProp("Crate", {0.0f, 0.4f, 0.8f});
    world.RunSeconds(1.0f);
    EXPECT_FALSE(world.Player().IsCarrying());
}

TEST(PlayerPickupTest, RunningIntoAPropCarriesItAboveTheHead) {
    PlayerWorld world;
    world.StartRun();
    engine::GameObject& crate = world.AddProp("Crate", {0.0f, 0.4f, 3.0f});
    // The crate starts tilted so that the upright check after the pickup means something.
    crate.SetEulerAngles({0.0f, 40.0f, 20.0f});
    ASSERT_TRUE(world.RunInto(crate));

    EXPECT_EQ(crate.Parent(), &world.PlayerObject());
    // Compared exactly, since the prop is placed on the head point itself and not moved towards
    // it.
    EXPECT_EQ(crate.LocalPosition(), world.Player().HeadPoint());
    // Above the capsule, standing on the floor when the head point was taken.
    const float height = world.PlayerObject().GetComponent<engine::CapsuleCollider>()->Height();
    EXPECT_NEAR(world.Player().HeadPoint().y, height + 0.35f, 0.01f);
    // A local w of 1 or -1 means the tilt is gone and the prop is aligned with the player.
    EXPECT_NEAR(std::abs(crate.LocalRotation().w), 1.0f, 1e-6f);
    const engine::Rigidbody& body = *crate.GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Constraints(), engine::RigidbodyConstraints::FreezePositionX |
                                      engine::RigidbodyConstraints::FreezePositionZ);

    // It rides along, and the player is not pushed by what it carries.
    world.RunSeconds(0.5f);
    EXPECT_EQ(crate.Parent(), &world.PlayerObject());
    EXPECT_NEAR(world.PlayerObject().GetComponent<engine::Rigidbody>()->Velocity().z,
                world.Player()._baseSpeed, 0.1f);
}

TEST(PlayerPickupTest, WhileCarryingASecondPropIsLeftAlone) {
    PlayerWorld world;
    world.StartRun();
    engine::GameObject& first = world.AddProp("First", {0.0f, 0.4f, 2.0f});
    // It stands in the running lane behind the first one, so the player meets it during the next
    // second while already carrying.
    engine::GameObject& second = world.AddProp("Second", {0.0f, 0.4f, 6.0f});
    ASSERT_TRUE(world.RunInto(first));
    world.RunSeconds(1.0f);
    EXPECT_EQ(world.Player().Throwable(), &ThrowableOf(first));
    EXPECT_EQ(second.Parent(), nullptr);
}

TEST(PlayerPickupTest, ThrowLeavesWithTheWeightedFacingTimesTheForce) {
    PlayerWorld world;
    // Facing +z with force 40, the forward weight 1 gives 1 * 40 = 40 along z, and the second
    // weight of -0.5 comes out as an upward 20.
    world.Player()._throwOffset = {1.0f, -0.5f};
    world.Player()._throwForce = 40.0f;
    world.StartRun();
    // A mass of 30 must not show in the result, since the expected velocity is made of the weights
    // and the force alone.
    engine::GameObject& crate = world.AddProp("Crate", {0.0f, 0.4f, 3.0f}, 30.0f);
    ASSERT_TRUE(world.RunInto(crate));
    engine::Animator& animator = *world.PlayerObject().GetComponent<engine::Animator>();

    world.FingerUp(1, kOrigin + glm::vec2(0.0f, 200.0f));
    world.RunFrames(1);
    EXPECT_FALSE(world.Player().IsCarrying());
    // The animator may already have used up the trigger by entering the state, so either one
    // proves the throw.
    EXPECT_TRUE(animator.IsInState("Throw") || animator.IsTriggerSet("throw"));
    EXPECT_FALSE(animator.GetBool("isRunning"));
    EXPECT_EQ(crate.Parent(), nullptr);
    EXPECT_TRUE(ThrowableOf(crate).IsThrown());
    world.RunFrames(1);
    // One physics step of gravity at most.
    const glm::vec3 velocity = crate.GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(velocity.x, 0.0f, 0.05f);
    EXPECT_NEAR(velocity.y, 20.0f, 0.5f);
    EXPECT_NEAR(velocity.z, 40.0f, 0.05f);
}

TEST(PlayerPickupTest, EveryMassLeavesWithTheSameSpeed) {
    for (float mass : {0.5f, 5.0f, 120.0f}) {
        SCOPED_TRACE(mass);
        PlayerWorld world;
        // Five metres up, the prop cannot touch the floor in the few frames of the test.
        engine::GameObject& prop = world.AddProp("Prop", {0.0f, 5.0f, 0.0f}, mass);
        world.RunFrames(1);
        ThrowableOf(prop).PickedUp();
        // Expected velocity is direction times force with no division by mass: (0, 0.5, 1) * 10 =
        // (0, 5, 10).
        ThrowableOf(prop).Thrown({0.0f, 0.5f, 1.0f}, 10.0f);
        world.RunFrames(1);
        const glm::vec3 velocity = prop.GetComponent<engine::Rigidbody>()->Velocity();
        EXPECT_NEAR(velocity.z, 10.0f, 0.05f);
        EXPECT_NEAR(velocity.y, 5.0f, 0.5f);
        // GetSpeed returns the squared speed: for (0, 5, 10) that is about 125 and not 11.2, so
        // thresholds compared with it must be squared as well.
        EXPECT_NEAR(ThrowableOf(prop).GetSpeed(), glm::dot(velocity, velocity), 1e-3f);
    }
}

TEST(PlayerPickupTest, AFlightEndsOnGroundAndStaysOnAnythingElse) {
    struct Case {
        const char* floorName;
        bool stillThrown;
    };
    // The two floors differ only in name, and the name decides whether a landing clears the thrown
    // flag.
    for (const Case& c : {Case{"Ground (2)", false}, Case{"Crate Stack", true}}) {
        SCOPED_TRACE(c.floorName);
        PlayerWorld world;
        // A raised floor far from the player, the prop dropped onto it from above.
        world.AddBlock(c.floorName, {20.0f, 1.5f, 20.0f}, {4.0f, 1.0f, 4.0f});
        engine::GameObject& prop = world.AddProp("Cone", {20.0f, 4.0f, 20.0f}, 2.0f, 0.5f);
        world.RunFrames(1);
        ThrowableOf(prop).PickedUp();
        // The throw is a weak upward nudge of 0.1, just enough to mark the prop as thrown while it
        // still comes down on the block.
        ThrowableOf(prop).Thrown({0.0f, 0.1f, 0.0f}, 1.0f);
        world.RunSeconds(1.5f);
        EXPECT_GT(prop.Position().y, 2.0f);  // lies on the block
        EXPECT_EQ(ThrowableOf(prop).IsThrown(), c.stillThrown);

        // Carried and dropped again, the flag stays as it was.
        ThrowableOf(prop).PickedUp();
        ThrowableOf(prop).Drop();
        EXPECT_EQ(ThrowableOf(prop).IsThrown(), c.stillThrown);
        EXPECT_FALSE(prop.GetComponent<engine::Rigidbody>()->IsKinematic());
    }
}

TEST(PlayerPickupTest, ALandingBouncesButAPropAtRestDoesNot) {
    // The bounce is an explosion force at the contact point: a landing thrown prop gets
    // an extra push up; the same fall unthrown does not.
    auto peakAfterLanding = [](bool thrown) {
        PlayerWorld world;
        engine::GameObject& prop = world.AddProp("Prop", {10.0f, 0.6f, 10.0f}, 0.2f, 0.5f);
        world.RunFrames(1);
        if (thrown) {
            ThrowableOf(prop).PickedUp();
            // Zero direction and zero force set the thrown flag without adding speed, so both runs
            // fall alike and differ only in the bounce.
            ThrowableOf(prop).Thrown({0.0f, 0.0f, 0.0f}, 0.0f);
        }
        // Starting at zero leaves the downward speeds out, so the result is the strongest upward
        // motion in the 60 frames.
        float peak = 0.0f;
        for (int i = 0; i < 60; ++i) {
            world.RunFrames(1);
            peak = std::max(peak, prop.GetComponent<engine::Rigidbody>()->Velocity().y);
        }
        return peak;
    };
    EXPECT_GT(peakAfterLanding(true), peakAfterLanding(false) + 0.01f);
}

TEST(PlayerPickupTest, DeathActsOnlyInItsState) {
    struct Case {
        bool boss;
        GameState state;
        bool dies;
    };
    // Die works only in PREEND and DieBoss only in RUNGAME; in the other state the call has no
    // effect at all.
    for (const Case& c :
         {Case{false, GameState::PREEND, true}, Case{false, GameState::RUNGAME, false},
          Case{true, GameState::RUNGAME, true}, Case{true, GameState::PREEND, false}}) {
        SCOPED_TRACE(std::string(c.boss ? "DieBoss in " : "Die in ") +
                     std::string(game::GameStateName(c.state)));
        PlayerWorld world;
        world.StartRun();
        engine::GameObject& crate = world.AddProp("Crate", {0.0f, 0.4f, 3.0f});
        ASSERT_TRUE(world.RunInto(crate));
        engine::Handle<engine::GameObject> carried(crate);
        // The state changes only after the pickup, because the player has to be in a run to reach
        // the crate.
        if (c.state != GameState::RUNGAME) {
            world.Enter(c.state);
        }
        int failures = 0;
        world.Game().OnLevelEnded.Subscribe(world.Player(), [&](bool won) {
            EXPECT_FALSE(won);
            ++failures;
        });
        const glm::vec3 killer = world.PlayerObject().Position() + glm::vec3(3.0f, 0.0f, 0.0f);
        // Three calls in a row must still report a single failure: the first one ends the level,
        // and the repeats change nothing.
        for (int i = 0; i < 3; ++i) {
            c.boss ? world.Player().DieBoss(killer) : world.Player().Die(killer);
        }
        world.RunFrames(1);
        EXPECT_EQ(world.Player().IsDead(), c.dies);
        EXPECT_EQ(failures, c.dies ? 1 : 0);
        // A death destroys the carried prop with the frame that follows, while a refused one
        // leaves it in place.
        EXPECT_EQ(static_cast<bool>(carried), !c.dies);
        if (c.dies) {
            EXPECT_EQ(world.Game().CurrentGameState(), GameState::ENDGAME);
            // The killer stands 3 m away along +x, so a dead player ends up facing +x instead of
            // the +z he ran in.
            EXPECT_NEAR(world.PlayerObject().Forward().x, 1.0f, 1e-4f);
        }
    }
}

TEST(PlayerPickupTest, DyingAtTheOwnPositionKeepsTheFacing) {
    PlayerWorld world;
    world.StartRun();
    world.Swipe(kOrigin, kOrigin + glm::vec2(200.0f, 0.0f));
    world.RunFrames(2);
    // The direction to the killer has zero length here and cannot be normalised, so the facing
    // from the swipe, +x, has to stay.
    world.Player().DieBoss(world.PlayerObject().Position());
    EXPECT_TRUE(world.Player().IsDead());
    EXPECT_NEAR(world.PlayerObject().Forward().x, 1.0f, 1e-4f);
}

TEST(PlayerPickupTest, ALevelEndDropsTheCarriedProp) {
    PlayerWorld world;
    world.StartRun();
    engine::GameObject& crate = world.AddProp("Crate", {0.0f, 0.4f, 3.0f});
    ASSERT_TRUE(world.RunInto(crate));
    world.Game().EndGame(true);
    EXPECT_FALSE(world.Player().IsCarrying());
    EXPECT_EQ(crate.Parent(), nullptr);
    // A level end lets go of the prop without throwing it, so it is detached and falls under
    // gravity from where it was held.
    EXPECT_FALSE(ThrowableOf(crate).IsThrown());
    const float heldAt = crate.Position().y;
    world.RunSeconds(1.0f);
    EXPECT_LT(crate.Position().y, heldAt - 1.0f);
}

TEST(PlayerPickupTest, WritingIsDeadTwiceEndsTheLevelOnce) {
    PlayerWorld world;
    world.StartRun();
    int ends = 0;
    world.Game().OnLevelEnded.Subscribe(world.Player(), [&](bool) { ++ends; });
    world.Player().SetIsDead(true);
    // The second write finds the flag already set and must not raise OnLevelEnded again.
    world.Player().SetIsDead(true);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace gametest
