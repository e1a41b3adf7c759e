/*
 * Follows the camera rig through the game's states: locked to the player during a run, eased into
 * a celebration view on a win, frozen on a loss or a revive offer, and glided back for the menu.
 * Each test boots a whole game world, moves the player by hand or forces a state, runs frames and
 * compares the camera's position, angles and field of view.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;

// Offsets from the player to the camera in world axes: above and behind for the run, low and in
// front for the celebration.
const glm::vec3 NormalOffset{0, 12, -8};
const glm::vec3 CelebrationOffset{0, 2, 4};

// The tolerance holds for each axis separately, not for the distance between the points.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        game.RunSeconds(1.2f);  // the menu's glide into the normal view
    }

    engine::GameObject& Camera() { return game.Rig().GetGameObject(); }
    engine::Camera& Lens() { return *Camera().GetComponent<engine::Camera>(); }
    engine::GameObject& Player() { return game.Game().Player()->GetGameObject(); }

    // Goes straight to a state without the play that would normally lead there; UpdateState
    // applies it at once, before any frame runs.
    void Enter(GameState state) {
        game.Game()._nextGameState = state;
        game.Game().UpdateState();
    }

    // Declared before the world, which is built from its path and, being destroyed first, is gone
    // before the directory is deleted.
    testsupport::TempDirectory data;
    GameWorld game{data.Path(), {.totalLevels = 20, .adverts = false}};
};

TEST_F(CameraFollowTest, KeepsTheExactOffsetEveryFrameOfARun) {
    game.PlayLevel(2);
    EXPECT_TRUE(game.Rig().Following());
    // At frame 10 the player is put at (1, 2, 4), so the camera belongs at (1, 14, -4). A camera
    // one frame behind would be 0.3 off in height, far beyond the tolerance.
    for (int frame = 0; frame < 30; ++frame) {
        // Falling and running at once: the camera never lags.
        Player().SetPosition({0.1f * frame, 5.0f - 0.3f * frame, 0.4f * frame});
        game.RunFrames(1);
        ExpectNear(Camera().Position(), Player().Position() + NormalOffset, 1e-5f);
    }
}

TEST_F(CameraFollowTest, WonLevelEasesIntoTheCelebrationView) {
    game.PlayLevel(2);
    Player().SetPosition({2, 0, 6});
    game.RunFrames(1);
    const glm::vec3 start = Camera().Position();
    // For a player at (2, 0, 6) the camera goes from (2, 12, -2) to (2, 2, 10), which makes (2, 7,
    // 4) the half-way point.
    const glm::vec3 goal = Player().Position() + CelebrationOffset;

    game.Game().EndGame(true);
    EXPECT_FALSE(game.Rig().Following());
    EXPECT_TRUE(game.Rig().Celebrated());
    game.RunSeconds(0.5f);
    // In-out sine is half-way at half time, and the player's moves no longer count.
    Player().SetPosition({-5, 0, -5});
    ExpectNear(Camera().Position(), (start + goal) * 0.5f, 0.05f);
    // Half-way between the run's 100 degrees and the celebration's 75.
    EXPECT_NEAR(Lens().FieldOfView(), 87.5f, 0.2f);

    // 1.1 seconds in all, just past the end of the one-second ease. The goal was taken before the
    // player was moved, so reaching it shows that the target stayed fixed.
    game.RunSeconds(0.6f);
    ExpectNear(Camera().Position(), goal);
    ExpectNear(Camera().EulerAngles(), {15, 180, 0}, 0.05f);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 75.0f);
}

TEST_F(CameraFollowTest, LostLevelFreezesTheCamera) {
    game.PlayLevel(2);
    game.RunFrames(1);
    game.Game().Player()->DieBoss(Player().Position() + glm::vec3(0, 0, 1));
    ASSERT_TRUE(game.RunUntilState(GameState::ENDGAME));
    const glm::vec3 frozen = Camera().Position();
    const glm::vec3 rotation = Camera().EulerAngles();

    Player().SetPosition({7, 0, 7});
    // Longer than the celebration's ease, so a tween started by mistake would have moved the
    // camera by now.
    game.RunSeconds(1.5f);
    EXPECT_FALSE(game.Rig().Celebrated());
    ExpectNear(Camera().Position(), frozen);
    ExpectNear(Camera().EulerAngles(), rotation);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 100.0f);
}

TEST_F(CameraFollowTest, ReviveOfferFreezesAndTheResumedRunFollowsWithoutATween) {
    game.PlayLevel(2);
    game.RunFrames(1);
    const glm::vec3 frozen = Camera().Position();

    Enter(GameState::PREEND);
    Player().SetPosition({3, 0, 9});
    game.RunFrames(10);
    ExpectNear(Camera().Position(), frozen);

    Enter(GameState::RUNGAME);
    // A single frame is enough only if the camera jumps to the player; a glide would still be on
    // its way.
    game.RunFrames(1);
    ExpectNear(Camera().Position(), Player().Position() + NormalOffset, 1e-5f);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 100.0f);
}

TEST_F(CameraFollowTest, MenuAfterAWinGlidesBackAndFollowsOnceTurned) {
    game.PlayLevel(2);
    game.Game().EndGame(true);
    game.RunSeconds(1.1f);

    Enter(GameState::MAINMENU);
    EXPECT_FALSE(game.Rig().Celebrated());
    game.RunSeconds(0.5f);
    // Half a second in, the camera is still turning back, and following starts only when that is
    // done.
    EXPECT_FALSE(game.Rig().Following());
    game.RunSeconds(0.6f);
    EXPECT_TRUE(game.Rig().Following());
    ExpectNear(Camera().Position(), Player().Position() + NormalOffset);
    ExpectNear(Camera().EulerAngles(), {40, 0, 0}, 0.05f);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 100.0f);
}

TEST_F(CameraFollowTest, RunStraightAfterACelebrationSnapsPositionAndEasesTheRest) {
    game.PlayLevel(2);
    game.Game().EndGame(true);
    game.RunSeconds(1.1f);

    Enter(GameState::RUNGAME);
    game.RunFrames(1);
    ExpectNear(Camera().Position(), Player().Position() + NormalOffset, 1e-5f);
    // After one frame the position is already exact while the view is still widening from 75
    // degrees.
    EXPECT_LT(Lens().FieldOfView(), 100.0f);
    game.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 100.0f);
}

}  // namespace
}  // namespace gametest
