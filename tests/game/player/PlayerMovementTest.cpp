/*
 * Drives the player with simulated touches or the mouse and checks running, steering, stopping and
 * the reactions to game state changes. Each test builds its own PlayerWorld, most start a run, and
 * input is queued so that it reaches the player in the frames run afterwards. Swipe leaves finger
 * 1 down, so a run lasts until a test lifts that finger or changes the state. Results are read
 * from the controller's flags, the rigidbody's velocity and the object's position and rotation.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/player/PlayerWorld.h"

namespace gametest {
namespace {

using game::GameState;

// Touches start here, and the offsets added to it are the swipe the player sees.
const glm::vec2 kOrigin{360.0f, 640.0f};

// The speed the player template gives the shipped player.
float RunSpeed(PlayerWorld& world) {
    return world.Player()._baseSpeed;
}

glm::vec3 Velocity(PlayerWorld& world) {
    return world.PlayerObject().GetComponent<engine::Rigidbody>()->Velocity();
}

TEST(PlayerMovementTest, SwipeMustBeLongerThanTheThreshold) {
    struct Case {
        float beyondThreshold;
        bool runs;
    };
    // A swipe of exactly swipeDelta does not count; one unit more does.
    for (const Case& c : {Case{0.0f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.beyondThreshold);
        PlayerWorld world;
        world.StartRun();
        // The length is built from the player's own threshold, so the cases still hold when that
        // setting changes.
        const float length = world.Player().swipeDelta + c.beyondThreshold;
        world.Swipe(kOrigin, kOrigin + glm::vec2(0.0f, length));
        world.RunFrames(3);
        EXPECT_EQ(world.Player().IsMoving(), c.runs);
        EXPECT_NEAR(Velocity(world).z, c.runs ? RunSpeed(world) : 0.0f, 0.1f);
        EXPECT_EQ(world.PlayerObject().GetComponent<engine::Animator>()->GetBool("isRunning"),
                  c.runs);
    }
}

TEST(PlayerMovementTest, SwipesMapToFixedWorldAxes) {
    struct Case {
        glm::vec2 swipe;
        glm::vec3 direction;
    };
    // Up on the screen is world +z and right is world +x, whichever way the character faced
    // before.
    for (const Case& c : {Case{{0, 200}, {0, 0, 1}}, Case{{200, 0}, {1, 0, 0}},
                          Case{{0, -200}, {0, 0, -1}}, Case{{-200, 0}, {-1, 0, 0}}}) {
        // Mixing both components gives each case its own trace value: 2000, 200, -2000 and -200.
        SCOPED_TRACE(c.swipe.x + 10 * c.swipe.y);
        PlayerWorld world;
        world.StartRun();
        world.Swipe(kOrigin, kOrigin + c.swipe);
        world.RunSeconds(0.5f);
        const glm::vec3 travelled = world.PlayerObject().Position();
        EXPECT_NEAR(glm::distance(world.Player().MoveDirection(), c.direction), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(world.PlayerObject().Forward(), c.direction), 0.0f, 1e-4f);
        // Half a second at the run speed, give or take a step.
        EXPECT_NEAR(glm::dot(travelled, c.direction), 0.5f * RunSpeed(world), 0.5f);
    }
}

TEST(PlayerMovementTest, HoldingKeepsRunningAndLiftingStopsOnlyTheHorizontalMotion) {
    PlayerWorld world;
    world.StartRun();
    world.Swipe(kOrigin, kOrigin + glm::vec2(0.0f, 120.0f));
    // The finger stays where it is: stationary touches keep the run going.
    world.RunSeconds(0.5f);
    EXPECT_TRUE(world.Player().IsMoving());
    // Set to the run speed before each step; floor friction takes a little during it.
    EXPECT_NEAR(Velocity(world).z, RunSpeed(world), 0.1f);

    // Off the floor, then lift: the run stops, the fall goes on.
    world.PlayerObject().SetPosition(world.PlayerObject().Position() + glm::vec3(0, 20, 0));
    world.RunFrames(2);
    // Finger 1 is the one Swipe put down; lifting another id would leave the run going.
    world.FingerUp(1, kOrigin + glm::vec2(0.0f, 120.0f));
    world.RunFrames(3);
    EXPECT_FALSE(world.Player().IsMoving());
    const glm::vec3 velocity = Velocity(world);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);
    // Stopping must clear x and z only. If the whole velocity were zeroed, the fall would start
    // again and this speed would not be reached.
    EXPECT_LT(velocity.y, -0.5f);
}

TEST(PlayerMovementTest, TwoFingersGiveNoInputUntilOneLifts) {
    PlayerWorld world;
    world.StartRun();
    world.Swipe(kOrigin, kOrigin + glm::vec2(0.0f, 120.0f));
    ASSERT_TRUE(world.Player().IsMoving());

    // A second finger: the run goes on, and dragging the first does not steer.
    world.FingerDown(2, {100, 100});
    world.RunFrames(1);
    // This move arrives while two fingers are down, so it must not steer yet, but the finger's new
    // position is kept.
    world.FingerMove(1, kOrigin + glm::vec2(200.0f, 0.0f));
    world.RunFrames(2);
    EXPECT_TRUE(world.Player().IsMoving());
    EXPECT_NEAR(world.Player().MoveDirection().z, 1.0f, 1e-5f);

    // The second lifts: the first is a held touch again, measured from where it went down.
    world.FingerUp(2, {100, 100});
    world.RunFrames(3);
    EXPECT_TRUE(world.Player().IsMoving());
    // Measured from where finger 1 went down, the offset is (200, 0), which turns the run from +z
    // to +x although that finger has not moved since the second one lifted.
    EXPECT_NEAR(world.Player().MoveDirection().x, 1.0f, 1e-5f);

    // Lifting the last finger ends the swipe.
    world.FingerUp(1, kOrigin + glm::vec2(200.0f, 0.0f));
    world.RunFrames(2);
    EXPECT_FALSE(world.Player().IsMoving());
}

TEST(PlayerMovementTest, FingerBackWithinThresholdKeepsTheLastDirection) {
    PlayerWorld world;
    world.StartRun();
    world.Swipe(kOrigin, kOrigin + glm::vec2(120.0f, 0.0f));
    // Only 20 units from the starting point, this is too short to give a new direction, and it
    // must not end the run either.
    world.FingerMove(1, kOrigin + glm::vec2(0.0f, 20.0f));
    world.RunFrames(3);
    EXPECT_TRUE(world.Player().IsMoving());
    EXPECT_NEAR(world.Player().MoveDirection().x, 1.0f, 1e-5f);
}

TEST(PlayerMovementTest, InTheAuthoringToolTheMouseStandsInForTheFinger) {
    PlayerWorld world;
    // Editor mode is set before the run starts, and from then on the test sends mouse events only.
    world.Runtime().SetEditor(true);
    world.StartRun(1);
    world.Queue([](engine::Input& input) {
        // The cursor is placed before the button goes down, so the press starts at kOrigin and the
        // later move measures -100 in x.
        input.MouseMove(kOrigin);
        input.MouseButtonDown(engine::Input::LeftButton);
    });
    world.RunFrames(1);
    world.Queue([](engine::Input& input) { input.MouseMove(kOrigin + glm::vec2(-100.0f, 0.0f)); });
    world.RunFrames(3);
    EXPECT_TRUE(world.Player().IsMoving());
    EXPECT_NEAR(world.Player().MoveDirection().x, -1.0f, 1e-5f);
    EXPECT_TRUE(world.Player().partdone);

    world.Queue([](engine::Input& input) { input.MouseButtonUp(engine::Input::LeftButton); });
    world.RunFrames(2);
    EXPECT_FALSE(world.Player().IsMoving());
}

TEST(PlayerMovementTest, ReviveKeepsThePositionAndAFreshRunResetsIt) {
    struct Case {
        GameState before;
        bool backAtStart;
    };
    // PREEND followed by RUNGAME is the revive path and keeps the spot; from REVIVED or ENDGAME
    // the next run begins at the origin.
    for (const Case& c : {Case{GameState::PREEND, false}, Case{GameState::REVIVED, true},
                          Case{GameState::ENDGAME, true}}) {
        SCOPED_TRACE(game::GameStateName(c.before));
        PlayerWorld world;
        world.StartRun();
        world.Swipe(kOrigin, kOrigin + glm::vec2(200.0f, 200.0f));
        world.RunSeconds(0.3f);
        world.Enter(c.before);
        world.RunFrames(2);
        const glm::vec3 stoodAt = world.PlayerObject().Position();
        // The player has to be well away from the start, otherwise kept and reset positions would
        // look the same.
        ASSERT_GT(glm::length(glm::vec2(stoodAt.x, stoodAt.z)), 1.0f);

        world.Enter(GameState::RUNGAME);
        const glm::vec3 now = world.PlayerObject().Position();
        if (c.backAtStart) {
            EXPECT_NEAR(glm::length(now), 0.0f, 1e-5f);
            // A w of 1 or -1 is the identity rotation, so the diagonal facing from the swipe has
            // been reset too.
            EXPECT_NEAR(std::abs(world.PlayerObject().Rotation().w), 1.0f, 1e-5f);
        } else {
            EXPECT_NEAR(glm::distance(now, stoodAt), 0.0f, 1e-5f);
        }
        EXPECT_TRUE(world.Player().CanMove());
        EXPECT_FALSE(world.Player().IsDead());
    }
}

TEST(PlayerMovementTest, ACaughtPlayerStandsWhereHeWasCaught) {
    PlayerWorld world;
    world.StartRun();
    world.Swipe(kOrigin, kOrigin + glm::vec2(0.0f, 200.0f));
    world.RunSeconds(0.3f);
    // The player must really be running when caught; at more than 10 m/s, two seconds of leftover
    // motion would carry him over 20 m.
    ASSERT_GT(Velocity(world).z, 10.0f);
    world.Enter(GameState::PREEND);
    // One frame lets the state change reach the body before the position is noted.
    world.RunFrames(1);
    const glm::vec3 caughtAt = world.PlayerObject().Position();
    world.RunSeconds(2.0f);
    EXPECT_NEAR(glm::distance(world.PlayerObject().Position(), caughtAt), 0.0f, 0.05f);
}

TEST(PlayerMovementTest, NoMovementOutsideARun) {
    PlayerWorld world;
    world.StartRun();
    world.Enter(GameState::PREEND);
    // The swipe comes after the run has ended and is long enough to start one, so only the state
    // holds the player still.
    world.Swipe(kOrigin, kOrigin + glm::vec2(0.0f, 200.0f));
    world.RunFrames(3);
    EXPECT_FALSE(world.Player().IsMoving());
    EXPECT_NEAR(Velocity(world).z, 0.0f, 1e-4f);
}

TEST(PlayerMovementTest, AWonLevelTurnsToTheCelebrationYaw) {
    PlayerWorld world;
    world.StartRun();
    engine::Animator& animator = *world.PlayerObject().GetComponent<engine::Animator>();
    world.Game().EndGame(true);
    EXPECT_TRUE(animator.IsTriggerSet("celebrate"));
    world.RunSeconds(0.1f);
    const float midway = world.PlayerObject().EulerAngles().y;
    // After 0.1 s the yaw is strictly between the start at 0 and the goal of 135, which shows a
    // gradual turn and not a jump.
    EXPECT_GT(midway, 10.0f);
    EXPECT_LT(midway, 125.0f);
    world.RunSeconds(0.2f);
    EXPECT_NEAR(world.PlayerObject().EulerAngles().y, 135.0f, 0.01f);
    EXPECT_FALSE(world.Player().CanMove());
}

TEST(PlayerMovementTest, AResetDuringTheCelebrationTurnStopsIt) {
    PlayerWorld world;
    world.StartRun();
    world.Game().EndGame(true);
    world.RunSeconds(0.1f);
    world.Enter(GameState::MAINMENU);
    // In total 0.4 s pass, longer than the 0.3 s in which the turn completes when left alone, so a
    // turn that survived the reset would show in the yaw.
    world.RunSeconds(0.3f);
    EXPECT_NEAR(world.PlayerObject().EulerAngles().y, 0.0f, 0.01f);
}

TEST(PlayerMovementTest, ALostLevelPlaysNoCelebration) {
    PlayerWorld world;
    world.StartRun();
    engine::Animator& animator = *world.PlayerObject().GetComponent<engine::Animator>();
    // Passing the player's own position as the killer's leaves the facing alone, so the yaw check
    // below sees only a celebration turn.
    world.Player().DieBoss(world.PlayerObject().Position());
    ASSERT_EQ(world.Game().CurrentGameState(), GameState::ENDGAME);
    EXPECT_FALSE(animator.IsTriggerSet("celebrate"));
    world.RunSeconds(0.5f);
    EXPECT_NEAR(world.PlayerObject().EulerAngles().y, 0.0f, 0.01f);
}

TEST(PlayerMovementTest, TheTutorialStepStartsOnceOnTheFirstLevelOnly) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        PlayerWorld world;
        world.StartRun(level);
        EXPECT_FALSE(world.Player().partdone);
        // Twenty units are less than a steering swipe, yet on level 1 the touch is enough to set
        // partdone.
        world.Swipe(kOrigin, kOrigin + glm::vec2(0.0f, 20.0f));
        EXPECT_EQ(world.Player().partdone, level == 1);
        // A level end clears it for the next play.
        world.Game().EndGame(true);
        EXPECT_FALSE(world.Player().partdone);
    }
}

}  // namespace
}  // namespace gametest
