/*
 * Checks the character's poses on their own and then the rig that wears them. The poser tests call
 * it with a phase from 0 to 1 and measure the answers with Distance, which turns two poses into
 * one number. The rig tests put a CharacterRig on an object, run whole frames and compare its
 * current pose with what the poser gives for the same phase. Because the rig takes up changes as
 * frames run, these tests set values first, run frames and only then look.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/AnimatorControllerAsset.h"
#include "engine/render/CharacterPoser.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/RenderTestScene.h"

namespace enginetest {
namespace {

using engine::CharacterPose;
using engine::CharacterPoser;
using engine::CharacterRig;

// How far apart two poses are: summed joint angles (degrees) and body offset (rig units).
float Distance(const CharacterPose& a, const CharacterPose& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: at 90
    // degrees apart it is 0.707, acos gives 45 and doubling gives 90. The absolute value is needed
    // since q and -q are the same rotation, and the cap at 1 keeps rounding from making acos
    // return NaN.
    auto angle = [](const glm::quat& p, const glm::quat& q) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(p, q)))));
    };
    // An offset of 0.1 units weighs as much as 10 degrees, so poses that differ only in height or
    // place still count as apart.
    return angle(a.body, b.body) + angle(a.head, b.head) + angle(a.leftArm, b.leftArm) +
           angle(a.rightArm, b.rightArm) + angle(a.leftLeg, b.leftLeg) +
           angle(a.rightLeg, b.rightLeg) + glm::length(a.offset - b.offset) * 100.0f;
}

// The up direction of the body after the pose's body rotation.
glm::vec3 BodyUp(const CharacterPose& pose) {
    // A y near 1 means upright and near 0 means lying; the sign of z then tells which way the body
    // fell.
    return pose.body * glm::vec3(0, 1, 0);
}

TEST(CharacterPoserTest, EveryCelebrationMovesDifferentlyFromEveryOther) {
    const int count = CharacterPoser::CelebrationCount;
    // Several moments are sampled because two different moves may cross at one of them. The limit
    // below applies to the average over the four.
    const float phases[] = {0.1f, 0.3f, 0.55f, 0.8f};
    for (int a = 0; a < count; ++a) {
        // Starting at a + 1 takes each pair once and never compares a celebration with itself.
        for (int b = a + 1; b < count; ++b) {
            float apart = 0.0f;
            for (float phase : phases) {
                apart += Distance(CharacterPoser::Celebrate(phase, a),
                                  CharacterPoser::Celebrate(phase, b));
            }
            EXPECT_GT(apart / 4.0f, 60.0f) << "celebrations " << a << " and " << b;
        }
    }
    // Out-of-range choices fall back on the ends.
    EXPECT_LT(Distance(CharacterPoser::Celebrate(0.3f, 42), CharacterPoser::Celebrate(0.3f, 8)),
              0.5f);
}

TEST(CharacterPoserTest, TheRunSwingsLegsInTurnAndDeathEndsLyingOnTheBack) {
    const CharacterPose stepLeft = CharacterPoser::Run(0.25f);
    const CharacterPose stepRight = CharacterPoser::Run(0.75f);
    // At a quarter cycle the left leg is forward, half a cycle later the right one.
    const glm::vec3 down(0, -1, 0);
    // Turning the down vector by the leg's rotation gives the way the leg points, with +z ahead. A
    // z of 0.3 is the sine of about 17 degrees, the least swing accepted.
    EXPECT_GT((stepLeft.leftLeg * down).z, 0.3f);
    EXPECT_LT((stepLeft.rightLeg * down).z, -0.3f);
    EXPECT_GT((stepRight.rightLeg * down).z, 0.3f);

    EXPECT_GT(BodyUp(CharacterPoser::Death(0.0f)).y, 0.99f);
    const glm::vec3 lying = BodyUp(CharacterPoser::Death(1.0f));
    EXPECT_LT(std::abs(lying.y), 0.1f);
    // The body's up now points to -z, away from where the character faces, so it went over
    // backwards and not onto its face.
    EXPECT_LT(lying.z, -0.9f);
    // Loops come back to where they started, or they would jump each time round.
    EXPECT_LT(Distance(CharacterPoser::Idle(0.0f), CharacterPoser::Idle(1.0f)), 0.5f);
    EXPECT_LT(Distance(CharacterPoser::Run(0.0f), CharacterPoser::Run(1.0f)), 0.5f);
    for (int celebration = 0; celebration < CharacterPoser::CelebrationCount; ++celebration) {
        EXPECT_LT(Distance(CharacterPoser::Celebrate(0.0f, celebration),
                           CharacterPoser::Celebrate(1.0f, celebration)),
                  0.5f)
            << "celebration " << celebration;
    }
}

class CharacterRigTest : public ::testing::Test {
protected:
    // Googletest makes a new fixture for each test, so no objects or settings carry over.
    RenderTestScene _scene;
};

TEST_F(CharacterRigTest, TheRigBuildsItsPartsWearingTheObjectsMaterialAndHidesTheStandIn) {
    auto skin = RenderTestScene::MakeMaterial("Skin");
    engine::GameObject& hero = _scene.runtime.CreateObject("Hero");
    hero.SetActive(false);
    hero.AddComponent<engine::MeshFilter>().primitive = engine::PrimitiveShape::Capsule;
    engine::MeshRenderer& standIn = hero.AddComponent<engine::MeshRenderer>();
    standIn.material = skin;
    CharacterRig& rig = hero.AddComponent<CharacterRig>();
    hero.SetActive(true);

    std::vector<engine::MeshRenderer*> parts;
    hero.GetComponentsInChildren(parts);
    // The stand-in, body, head, two eyes, two arms, two legs.
    ASSERT_EQ(parts.size(), 9u);
    EXPECT_FALSE(standIn.IsVisible());
    for (engine::MeshRenderer* part : parts) {
        EXPECT_EQ(part->material, skin) << part->GetGameObject().Name();
    }
    for (const char* name : {"Body", "Head", "EyeLeft", "ArmRight", "LegLeft"}) {
        EXPECT_NE(rig.Part(name), nullptr) << name;
    }
    // Standing on the ground, head at the top of its height.
    EXPECT_NEAR(rig.Part("LegLeft")->Position().y, 0.225f, 0.01f);
    // The head's centre plus its half height of 0.25 gives the top of the character at 1.5.
    EXPECT_NEAR(rig.Part("Head")->Position().y + 0.25f, 1.5f, 0.02f);

    // A skin change on the object's renderer reaches every part.
    auto other = RenderTestScene::MakeMaterial("Other");
    standIn.material = other;
    // The parts take over the new material during a frame, not at the moment of the assignment.
    _scene.Frame();
    EXPECT_EQ(rig.Part("Head")->GetComponent<engine::MeshRenderer>()->material, other);
}

// The game's own controller, as the content files define it.
TEST_F(CharacterRigTest, TheRigFollowsTheCharactersAnimatorIntoRunAndCelebration) {
    engine::ComponentRegistry registry;
    engine::ContentLibrary library(_scene.runtime, registry);
    // The kind is registered before the scan, so that the scan can take in controller files and
    // the lookup by name finds one.
    library.RegisterAssetKind<engine::AnimatorController>();
    library.Scan(TOSSFALL_CONTENT_DIR);
    auto controller = library.FindAsset<engine::AnimatorController>("Character");
    ASSERT_TRUE(controller);

    engine::GameObject& hero = _scene.runtime.CreateObject("Hero");
    engine::Animator& animator = hero.AddComponent<engine::Animator>(controller);
    CharacterRig& rig = hero.AddComponent<CharacterRig>();
    // This hero has no renderer of its own to take a material from, so the rig is given one
    // directly.
    rig.material = RenderTestScene::MakeMaterial("Skin");

    for (int i = 0; i < 10; ++i) {
        _scene.Frame();
    }
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // The phase is read from the animator after the last frame, so the expected pose belongs to
    // the same moment of the clip as the rig's.
    EXPECT_LT(Distance(rig.CurrentPose(), CharacterPoser::Idle(animator.Phase())), 1.0f);

    animator.SetBool("isRunning", true);
    for (int i = 0; i < 20; ++i) {
        _scene.Frame();
    }
    ASSERT_EQ(animator.CurrentStateName(), "Run");
    // The rig reads the animator in the same late step, one frame behind at most.
    EXPECT_LT(Distance(rig.CurrentPose(), CharacterPoser::Run(animator.Phase())), 40.0f);

    // The choice is set before the trigger, so the celebration starts with the right number.
    animator.SetFloat("celebrationID", 6.0f);
    animator.SetTrigger("celebrate");
    for (int i = 0; i < 30; ++i) {
        _scene.Frame();
    }
    ASSERT_EQ(animator.CurrentStateName(), "Celebrate");
    const CharacterPose expected = CharacterPoser::Celebrate(animator.Phase(), 6);
    EXPECT_LT(Distance(rig.CurrentPose(), expected), 60.0f);
    // The check against celebration 0 shows that the number is really used; a rig that ignored it
    // could still be in the Celebrate state.
    EXPECT_GT(Distance(rig.CurrentPose(), CharacterPoser::Celebrate(animator.Phase(), 0)), 60.0f);

    // The game gives a blend value, 0 for the first of nine celebrations and 1 for the last.
    rig.celebrationScale = 8.0f;
    // 0.75 times the scale of 8 gives 6 again, so the same celebration is expected as with the
    // plain number.
    animator.SetFloat("celebrationID", 6.0f / 8.0f);
    _scene.Frame();
    EXPECT_LT(Distance(rig.CurrentPose(), CharacterPoser::Celebrate(animator.Phase(), 6)), 60.0f);
}

TEST_F(CharacterRigTest, WithoutAnAnimatorTheRigPlaysItsOwnPose) {
    engine::GameObject& shopModel = _scene.runtime.CreateObject("Shop Model");
    CharacterRig& rig = shopModel.AddComponent<CharacterRig>();
    rig.pose = "Death";
    // Enough frames for the clip to run out, so that the comparison is with its very end, phase 1.
    for (int i = 0; i < 90; ++i) {
        _scene.Frame();
    }
    // One-shot clips hold their last pose.
    EXPECT_LT(Distance(rig.CurrentPose(), CharacterPoser::Death(1.0f)), 0.5f);
}

TEST_F(CharacterRigTest, AnAnimatorAddedLaterIsFollowedAndOneThatGoesIsLetGo) {
    engine::ComponentRegistry registry;
    engine::ContentLibrary library(_scene.runtime, registry);
    library.RegisterAssetKind<engine::AnimatorController>();
    library.Scan(TOSSFALL_CONTENT_DIR);
    auto controller = library.FindAsset<engine::AnimatorController>("Character");
    ASSERT_TRUE(controller);

    engine::GameObject& hero = _scene.runtime.CreateObject("Hero");
    CharacterRig& rig = hero.AddComponent<CharacterRig>();
    rig.pose = "Death";
    for (int i = 0; i < 90; ++i) {
        _scene.Frame();
    }
    // Makes sure the rig is playing its own pose before the animator arrives; otherwise the change
    // to Run would prove little.
    ASSERT_LT(Distance(rig.CurrentPose(), CharacterPoser::Death(1.0f)), 0.5f);

    // The animator comes after the rig has already been running without one, so the rig cannot
    // rely on having looked for it once at the start.
    engine::Animator& animator = hero.AddComponent<engine::Animator>(controller);
    animator.SetBool("isRunning", true);
    for (int i = 0; i < 20; ++i) {
        _scene.Frame();
    }
    ASSERT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_LT(Distance(rig.CurrentPose(), CharacterPoser::Run(animator.Phase())), 40.0f);

    // Only the component is destroyed and the hero stays. The animator reference must not be used
    // after this.
    _scene.runtime.Destroy(animator);
    _scene.Frame();
    // As many frames as the first time, so the rig can leave the run and play its own Death to the
    // end again.
    for (int i = 0; i < 90; ++i) {
        _scene.Frame();
    }
    EXPECT_LT(Distance(rig.CurrentPose(), CharacterPoser::Death(1.0f)), 0.5f);
}

}  // namespace
}  // namespace enginetest
