/*
 * Checks the small studio that shows a dummy character in front of the game camera, in the shop
 * and beside a level reward. Tests press the real menu buttons by name, run a frame so that the
 * stage can react, and then look at active flags, viewport positions, materials and poses. The
 * fixture boots a complete game for each test, and its helpers look the stage up afresh on each
 * call. Positions are compared in viewport coordinates, because the dummy has to hold its place on
 * the screen and not in the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterPoser.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraFollow.h"
#include "game/core/GameManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PreviewStage.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

// `data` is declared before `game`, which takes its path, so the directory is made first and
// outlives the game that uses it.
class PreviewStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        game.RunSeconds(2.1f);
    }

    game::PreviewStage& Stage() {
        auto* stage = game.Runtime().FindComponent<game::PreviewStage>(true);
        // Throwing gives a readable test failure where a null reference would crash the whole run.
        if (stage == nullptr) {
            throw std::runtime_error("there is no preview stage");
        }
        return *stage;
    }
    engine::GameObject& Studio() { return *Stage()._studio.Get(); }
    engine::GameObject& Dummy() { return *Stage()._dummy.Get(); }
    engine::Camera& Lens() { return *game.Rig().GetGameObject().GetComponent<engine::Camera>(); }

    testsupport::TempDirectory data;
    // As many celebrations as the rig knows, as shipped.
    GameWorld game{data.Path(),
                   {.totalLevels = 20,
                    .design = {{"_celebrationAnimations",
                                {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"}}},
                    .adverts = false}};
};

TEST_F(PreviewStageTest, TheStudioIsOnShowOnlyWhileTheShopIsOpen) {
    game.RunFrames(1);
    EXPECT_FALSE(Studio().ActiveSelf());
    EXPECT_TRUE(game.Object("MenuPage").ActiveSelf());

    game.Press("ShopButton");
    game.RunFrames(1);
    EXPECT_TRUE(Studio().ActiveSelf());
    EXPECT_TRUE(Stage()._backdrop.Get()->ActiveSelf());
    // Shop and reward have a backdrop each, and just the one that belongs to the current use may
    // be active.
    EXPECT_FALSE(Stage()._rewardBackdrop.Get()->ActiveSelf());
    // The menu's own widgets would be drawn over the studio.
    EXPECT_FALSE(game.Object("MenuPage").ActiveSelf());

    game.Press("ShopPlayerSkinsButton");
    game.RunFrames(1);
    EXPECT_TRUE(Studio().ActiveSelf());

    game.Press("ShopCloseButton");
    game.RunFrames(1);
    EXPECT_FALSE(Studio().ActiveSelf());
    EXPECT_TRUE(game.Object("MenuPage").ActiveSelf());

    // A run puts the menu away, shop and all.
    game.Press("ShopButton");
    game.RunFrames(1);
    // Starts the run with the shop still open, so the studio has to go without the close button
    // being pressed.
    game.Object("MainMenuCanvas").GetComponent<game::MainMenu>()->StartGame();
    game.RunFrames(1);
    EXPECT_FALSE(Studio().ActiveSelf());
}

TEST_F(PreviewStageTest, TheDummyStandsOnTheSameSpotOfTheScreenWhateverTheZoom) {
    game.Press("ShopButton");
    game::PreviewStage& stage = Stage();
    // At a fixed distance a wider view makes things smaller: tan(62.5°) / tan(37.5°) is about 2.5,
    // so from 75 to 125 degrees the studio must grow some 2.5 times to look the same.
    for (float fieldOfView : {100.0f, 75.0f, 125.0f}) {
        Lens().SetFieldOfView(fieldOfView);
        // The stage fits itself to the lens while a frame runs, so a new field of view needs one
        // before anything is measured.
        game.RunFrames(1);
        SCOPED_TRACE(fieldOfView);
        const glm::vec3 feet = Lens().WorldToViewportPoint(Dummy().Position());
        EXPECT_NEAR(feet.x, stage.viewportPoint.x, 0.01f);
        EXPECT_NEAR(feet.y, stage.viewportPoint.y, 0.01f);
        // The z of a viewport point is its distance in front of the camera, in world units and not
        // as a share of the screen.
        EXPECT_NEAR(feet.z, stage.distance, 0.05f);
        // One metre of the studio upwards spans the authored part of the screen's height.
        const glm::vec3 up = Studio().LocalToWorld() * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
        // The point above has w = 1, so the studio's position, turn and scale all apply to it.
        // Subtracting the feet leaves the height of one studio unit, provided the dummy stands
        // level with the studio's origin.
        const float metre = Lens().WorldToViewportPoint(up).y - feet.y;
        EXPECT_NEAR(metre, stage.screenHeightPerMetre, 0.01f);
    }
}

TEST_F(PreviewStageTest, BesideALevelRewardTheDummyWearsTheDrawnItemInItsWindow) {
    game::DesignManager& design = game.Design();
    // Leaves skin 3 as the one item that can be drawn, so the random choice is certain and the
    // texture can be checked by its index.
    design._remainingPlayerTextures = {3};
    design._remainingEnemyTextures.clear();
    design._remainingCelebrations.clear();
    game.PlayLevel(2);
    // The failed level comes first to show that the studio answers to the offer and not to the end
    // of a run.
    game.Game().EndGame(false);
    game.RunFrames(1);
    EXPECT_FALSE(Studio().ActiveSelf()) << "a failed level offers nothing";

    game.PlayLevel(3);
    game.Game().EndGame(true);
    game.RunFrames(1);
    ASSERT_TRUE(Studio().ActiveSelf());
    EXPECT_FALSE(Stage()._backdrop.Get()->ActiveSelf());
    EXPECT_TRUE(Stage()._rewardBackdrop.Get()->ActiveSelf());
    const glm::vec3 feet = Lens().WorldToViewportPoint(Dummy().Position());
    EXPECT_NEAR(feet.x, Stage().rewardViewportPoint.x, 0.01f);
    EXPECT_NEAR(feet.y, Stage().rewardViewportPoint.y, 0.01f);
    EXPECT_EQ(design._dummyMaterial->MainTexture(), design._playerTextures[3]);

    game.Press("RewardCloseButton");
    game.RunFrames(1);
    EXPECT_FALSE(Studio().ActiveSelf());
}

TEST_F(PreviewStageTest, NothingInTheStudioCastsAShadowOnTheLevelBelow) {
    game.Press("ShopButton");
    game.RunFrames(2);
    std::vector<engine::MeshRenderer*> renderers;
    Studio().GetComponentsInChildren(renderers);
    // Without this the loop below would pass on an empty list.
    ASSERT_GT(renderers.size(), 6u) << "the stage and the dummy's parts";
    for (const engine::MeshRenderer* renderer : renderers) {
        EXPECT_FALSE(renderer->castShadows) << renderer->GetGameObject().Name();
    }
}

TEST_F(PreviewStageTest, TheDummyPlaysTheCelebrationOnShowAndStandsForASkin) {
    game.Press("ShopButton");
    game.Press("ShopCelebrationsButton");
    // Three steps on from celebration 0 reach number 3 of the nine, 0 to 8, that the fixture
    // names.
    for (int i = 0; i < 3; ++i) {
        game.Press("ShopNextButton");
    }
    // Gives the animator time to finish its blend; during a transition the pose would be a mix and
    // match neither state.
    game.RunSeconds(0.5f);
    const auto& animator = *Dummy().GetComponent<engine::Animator>();
    const auto& rig = *Dummy().GetComponent<engine::CharacterRig>();
    ASSERT_EQ(animator.CurrentStateName(), "Celebrate");
    ASSERT_FALSE(animator.IsInTransition());
    // Celebration 3, neither the first nor the last.
    const engine::CharacterPose expected =
        engine::CharacterPoser::Pose("Celebrate", animator.Phase(), 3);
    // The dot product of two equal unit rotations is 1, so a single number compares the whole
    // limb. The offset is a plain length and is compared directly.
    EXPECT_NEAR(glm::dot(rig.CurrentPose().leftArm, expected.leftArm), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(rig.CurrentPose().rightLeg, expected.rightLeg), 1.0f, 1e-4f);
    EXPECT_NEAR(rig.CurrentPose().offset.y, expected.offset.y, 1e-4f);

    game.Press("ShopHomeButton");
    game.Press("ShopPlayerSkinsButton");
    // `animator` still refers to the same dummy, so this also shows that the change of shop page
    // switches its state and does not replace it.
    game.RunSeconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace gametest
