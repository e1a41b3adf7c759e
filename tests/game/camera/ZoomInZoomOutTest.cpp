/*
 * Tests zooming by mouse wheel and by pinch, read from the camera's field of view in degrees.
 * Every step hands an input action to the game world and then runs frames, because the zoom reacts
 * only when a frame is processed. Wheel input is held between 70 and 130 degrees, while a view
 * already outside those bounds is sent to a fixed value instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

class ZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        // Lets the camera's opening glide finish, so that it does not change the field of view
        // during a test.
        game.RunSeconds(1.2f);
    }

    engine::Camera& Lens() { return *game.Rig().GetGameObject().GetComponent<engine::Camera>(); }
    void Input(std::function<void(engine::Input&)> action) { game.Input(std::move(action)); }

    testsupport::TempDirectory data;
    GameWorld game{data.Path(), {.totalLevels = 20, .adverts = false}};
};

TEST_F(ZoomTest, WheelChangesTheViewWithinTheBounds) {
    struct Case {
        float startFov;
        float wheel;
        float expected;
    };
    // The last two rows would overshoot: 125 + 15 gives 140 and is cut to 130, 80 - 15 gives 65
    // and is raised to 70.
    const Case cases[] = {
        {100.0f, 0.1f, 101.5f},  // 15 degrees per unit
        {100.0f, -0.2f, 97.0f},  // the other way
        {125.0f, 1.0f, 130.0f},  // up to the upper bound
        {80.0f, -1.0f, 70.0f},   // down to the lower bound
    };
    for (const Case& c : cases) {
        Lens().SetFieldOfView(c.startFov);
        // The wheel value is captured by copy, as the action may run later than this statement.
        Input([wheel = c.wheel](engine::Input& in) { in.MouseWheel(wheel); });
        game.RunFrames(1);
        EXPECT_FLOAT_EQ(Lens().FieldOfView(), c.expected) << "wheel " << c.wheel;
    }
}

TEST_F(ZoomTest, PinchZoomsOnlyWithExactlyTwoFingers) {
    Input([](engine::Input& in) { in.MarkTouchSupported(); });
    const float start = Lens().FieldOfView();

    // Two fingers 20 pixels closer: 2 degrees wider.
    Input([](engine::Input& in) { in.FingerDown(1, {300, 600}); });
    Input([](engine::Input& in) { in.FingerDown(2, {420, 600}); });
    // Lets both touches settle before they move, so the next frame measures a change between two
    // known fingers.
    game.RunFrames(2);
    Input([](engine::Input& in) { in.FingerMove(1, {310, 600}); });
    Input([](engine::Input& in) { in.FingerMove(2, {410, 600}); });
    // The gap shrinks from 120 to 100 pixels, and at 0.1 degree per pixel that is 2 degrees.
    game.RunFrames(1);
    EXPECT_NEAR(Lens().FieldOfView(), start + 2.0f, 1e-4f);

    // Spreading them zooms in.
    Input([](engine::Input& in) { in.FingerMove(1, {290, 600}); });
    Input([](engine::Input& in) { in.FingerMove(2, {430, 600}); });
    // The gap grows from 100 to 140 pixels, which takes off 4 degrees: from start + 2 to start -
    // 2.
    game.RunFrames(1);
    EXPECT_NEAR(Lens().FieldOfView(), start - 2.0f, 1e-4f);

    // A third finger: no zoom, whatever the fingers do.
    Input([](engine::Input& in) { in.FingerDown(3, {360, 900}); });
    game.RunFrames(2);
    Input([](engine::Input& in) { in.FingerMove(1, {360, 600}); });
    Input([](engine::Input& in) { in.FingerMove(2, {360, 620}); });
    // The first two fingers close from 140 to 20 pixels, which would add 12 degrees if the pair
    // still counted.
    game.RunFrames(1);
    EXPECT_NEAR(Lens().FieldOfView(), start - 2.0f, 1e-4f);

    // One finger alone: none either.
    Input([](engine::Input& in) { in.FingerUp(2, {360, 620}); });
    Input([](engine::Input& in) { in.FingerUp(3, {360, 900}); });
    // Gives the lifted fingers time to drop out before the remaining one moves.
    game.RunFrames(3);
    Input([](engine::Input& in) { in.FingerMove(1, {100, 100}); });
    game.RunFrames(1);
    EXPECT_NEAR(Lens().FieldOfView(), start - 2.0f, 1e-4f);
}

TEST_F(ZoomTest, OutOfRangeViewsJumpToTheFixedCorrections) {
    Input([](engine::Input& in) { in.MarkTouchSupported(); });
    Lens().SetFieldOfView(60.0f);
    game.RunFrames(1);
    // Not raised to the lower bound of 70: a view below it goes to 30.
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 30.0f);
    // 30 is below the bound too: it stays there.
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 30.0f);
    Lens().SetFieldOfView(140.0f);
    game.RunFrames(1);
    // From above 130 the view lands at 75, which lies within the bounds.
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 75.0f);
}

}  // namespace
}  // namespace gametest
