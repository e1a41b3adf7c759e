/*
 * Checks tweens by running whole frames and looking at the values they write. Most tests start a
 * tween through the fixture's TweenManager, step the runtime with RunFrames, then compare the
 * value, the completion callback and the running count. Frame counts stand for time: 60 frames
 * make one second, so 30 frames finish a tween of 0.5 seconds. Tweens have a target or owner whose
 * end must stop them, and the getters and setters passed in refer to locals of the test.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/HookRecorder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::TweenManager;

// Compares axis by axis, so the tolerance bounds the error on one axis and not the distance
// between the points.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Degrees between two orientations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same orientation, so abs drops the sign. Rounding can
    // push the dot product just above 1, where acos would give NaN, hence the min. The result lies
    // between 0 and 180 degrees.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

class TweenTest : public RuntimeTest {
protected:
    TweenManager& Tweens() { return _tweens; }
};

TEST_F(TweenTest, MoveEndsExactlyAtTheTargetPosition) {
    GameObject& object = _runtime.CreateObject("O");
    object.SetPosition({1.0f, 1.0f, 1.0f});
    int completions = 0;
    Tweens().Move(object, {4.0f, -2.0f, 0.5f}, 0.5f).OnComplete([&] { ++completions; });

    // Half of the 30 frames. With the default ease a quarter of the way is still to go, about 1.07
    // units, far above the 0.01 limit.
    RunFrames(15);
    EXPECT_GT(glm::length(object.Position() - glm::vec3(4.0f, -2.0f, 0.5f)), 0.01f);
    RunFrames(15);
    ExpectNear(object.Position(), {4.0f, -2.0f, 0.5f});
    EXPECT_EQ(completions, 1);

    // Running on past the end shows that the callback does not fire again and that the finished
    // tween is dropped.
    RunFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, MoveOfAChildWorksInWorldSpace) {
    GameObject& parent = _runtime.CreateObject("P");
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    parent.SetLocalScale(glm::vec3(2.0f));
    GameObject& child = _runtime.CreateObject("C");
    child.SetParent(&parent);

    // The target is a world position. Under a parent at x 10 with scale 2 the child's local
    // position must end at (-5, 1.5, 0); writing the target as a local position would put the
    // child at world (10, 6, 0).
    Tweens().Move(child, {0.0f, 3.0f, 0.0f}, 0.1f);
    RunFrames(10);

    ExpectNear(child.Position(), {0.0f, 3.0f, 0.0f});
}

TEST_F(TweenTest, RotateEndsAtTheSameOrientationAsSetEulerAngles) {
    GameObject& object = _runtime.CreateObject("O");
    GameObject& reference = _runtime.CreateObject("Reference");
    const glm::vec3 target{30.0f, 120.0f, 15.0f};
    reference.SetEulerAngles(target);

    Tweens().Rotate(object, target, 0.25f);
    // The turn takes 15 frames, so this leaves one to spare.
    RunFrames(16);

    EXPECT_LT(AngleBetween(object.Rotation(), reference.Rotation()), 0.01f);
    ExpectNear(object.EulerAngles(), target, 1e-2f);
}

// Yaw 350 can be held by either sign of quaternion, depending on how it was reached;
// the turn to yaw 10 must take the short way from both.
TEST_F(TweenTest, RotateTurnsTheShortWay) {
    for (const bool fromEuler : {true, false}) {
        SCOPED_TRACE(fromEuler ? "start set from Euler angles" : "start set from an axis angle");
        GameObject& object = _runtime.CreateObject("O");
        if (fromEuler) {
            object.SetEulerAngles({0.0f, 350.0f, 0.0f});
        } else {
            // An axis angle of 350 degrees gives w = cos 175°, about -0.996, while yaw 10 can be
            // written with w = cos 5°, about 0.996. Blending those two without matching their
            // signs would go the long way round.
            object.SetRotation(glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 1, 0)));
        }
        // The glm constructor used here takes w first, so this is the identity rotation.
        const glm::quat facingZero{1.0f, 0.0f, 0.0f, 0.0f};
        Tweens().Rotate(object, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);

        float furthest = 0.0f;
        for (int frame = 1; frame <= 60; ++frame) {
            RunFrames(1);
            furthest = std::max(furthest, AngleBetween(object.Rotation(), facingZero));
            if (frame == 30) {
                // Half way round the 20 degree turn is yaw 0, not 180.
                EXPECT_LT(AngleBetween(object.Rotation(), facingZero), 0.1f);
            }
        }
        // Both ends of the turn are 10 degrees from yaw 0, so a short turn never gets further away
        // than that. The long way would pass through 180.
        EXPECT_LE(furthest, 10.01f);
        EXPECT_NEAR(object.EulerAngles().y, 10.0f, 1e-2f);
    }
}

TEST_F(TweenTest, ColorTweenEndsAtTheTargetColour) {
    // A shared colour stands for any shared asset with a colour setter.
    auto sky = std::make_shared<Color>(Color{0.0f, 0.0f, 0.0f, 1.0f});
    const Color target{1.0f, 0.5f, 0.25f, 0.0f};
    // The getter and setter use a plain pointer, so the tween's callbacks do not add an owner to
    // the colour.
    Color* value = sky.get();

    Tweens()
        .Color(
            sky, [value] { return *value; }, [value](const Color& c) { *value = c; }, target, 0.5f)
        .SetEase(Ease::Linear);
    // Half of a linear 0.5 second tween: green goes from 0 to 0.5 and must now be at 0.25.
    RunFrames(15);
    EXPECT_NEAR(sky->g, 0.25f, 1e-3f);
    RunFrames(15);

    EXPECT_NEAR(sky->r, target.r, 1e-5f);
    EXPECT_NEAR(sky->g, target.g, 1e-5f);
    EXPECT_NEAR(sky->b, target.b, 1e-5f);
    EXPECT_NEAR(sky->a, target.a, 1e-5f);
}

TEST_F(TweenTest, ColorTweenStopsWhenItsOwnerIsReleased) {
    auto tint = std::make_shared<Color>();
    // Capturing tint itself in the callbacks would keep the colour alive, and the reset below
    // could not release it.
    Color* value = tint.get();
    bool completed = false;
    Tweens()
        .Color(
            tint, [value] { return *value; }, [value](const Color& c) { *value = c; },
            Color{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f)
        .OnComplete([&] { completed = true; });
    RunFrames(5);

    // This drops the test's only shared pointer. From here value dangles, so the tween must end
    // without calling the getter or setter again.
    tint.reset();
    RunFrames(60);

    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, EasedProgressAtHalfTime) {
    struct Case {
        Ease ease;
        float atHalfTime;
    };
    // OutQuad is 1 - (1 - t)², which gives 0.75 at 0.5. The other two are symmetric about the
    // middle and give 0.5.
    for (const Case c :
         {Case{Ease::Linear, 0.5f}, Case{Ease::InOutSine, 0.5f}, Case{Ease::OutQuad, 0.75f}}) {
        SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(c.ease));
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalfTime, 1e-6f);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f);

        // The same through a running tween, half way through its time.
        HookLog log;
        // Built anew for each ease instead of using the fixture's runtime. The log is declared
        // first, so it outlives the runtime that holds the Recorder.
        engine::Runtime runtime;
        TweenManager tweens(runtime.GetTime());
        runtime.AddService(tweens);
        Recorder& owner = runtime.CreateObject("Owner").AddComponent<Recorder>(log, "Owner");
        float value = 10.0f;
        tweens
            .Float(
                owner, [&] { return value; }, [&](float v) { value = v; }, 20.0f, 1.0f)
            .SetEase(c.ease);
        for (int i = 0; i < 30; ++i) {
            runtime.RunFrame(FrameSeconds);
        }
        // The range from 10 to 20 shows that the start value is added in: OutQuad must read 17.5
        // here, the others 15.
        EXPECT_NEAR(value, 10.0f + 10.0f * c.atHalfTime, 1e-3f);
        for (int i = 0; i < 30; ++i) {
            runtime.RunFrame(FrameSeconds);
        }
        EXPECT_FLOAT_EQ(value, 20.0f);
    }
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
    for (const Ease ease : {Ease::Linear, Ease::InOutSine, Ease::OutQuad}) {
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, 1.5f), 1.0f);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Recorder& owner = Spawn("Owner");
    float value = 0.0f;
    Tweens().Float(
        owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    RunFrames(30);
    // 0.75 tells OutQuad apart from Linear and InOutSine, which would both read 0.5 at this point.
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, TweenStopsWithoutCompletingWhenItsTargetIsDestroyed) {
    GameObject& object = _runtime.CreateObject("O");
    Recorder& owner = Spawn("Owner");
    int moveCompletions = 0;
    int floatCompletions = 0;
    int writesAfterDestroy = 0;
    bool destroyed = false;
    Tweens().Move(object, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++moveCompletions; });
    Tweens()
        .Float(
            owner, [] { return 0.0f; },
            [&](float) {
                if (destroyed) {
                    ++writesAfterDestroy;
                }
            },
            1.0f, 1.0f)
        .OnComplete([&] { ++floatCompletions; });
    RunFrames(10);

    _runtime.Destroy(object);
    _runtime.Destroy(owner.GetGameObject());
    RunFrames(1);
    // Set one frame after the Destroy calls, so a write during the frame that carries them out is
    // not counted against the tween.
    destroyed = true;
    RunFrames(60);

    EXPECT_EQ(moveCompletions, 0);
    EXPECT_EQ(floatCompletions, 0);
    EXPECT_EQ(writesAfterDestroy, 0);
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroHoldsATween) {
    GameObject& object = _runtime.CreateObject("O");
    Tweens().Move(object, {6.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    RunFrames(30);
    const glm::vec3 halfWay = object.Position();
    EXPECT_NEAR(halfWay.x, 3.0f, 1e-3f);

    _runtime.GetTime().SetTimeScale(0.0f);
    // Two seconds of frames, twice the tween's length, would finish it if it ignored the time
    // scale.
    RunFrames(120);
    // Compared exactly: with no time passing, the position must not change by even a rounding
    // error.
    EXPECT_EQ(object.Position(), halfWay);

    _runtime.GetTime().SetTimeScale(1.0f);
    RunFrames(30);
    ExpectNear(object.Position(), {6.0f, 0.0f, 0.0f});
}

TEST_F(TweenTest, KilledTweenStopsWhereItIsWithoutCompleting) {
    GameObject& object = _runtime.CreateObject("O");
    bool completed = false;
    const engine::TweenId id =
        Tweens().Move(object, {6.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { completed = true; }).Id();
    // A sixth of the tween's time, so it is killed well before its end.
    RunFrames(10);
    EXPECT_TRUE(Tweens().IsRunning(id));

    Tweens().Kill(id);
    // Read after Kill, so the later comparison shows that no further frame moves the object.
    const glm::vec3 where = object.Position();
    RunFrames(60);

    EXPECT_FALSE(Tweens().IsRunning(id));
    EXPECT_FALSE(completed);
    EXPECT_EQ(object.Position(), where);
}

TEST_F(TweenTest, ZeroDurationTweenJumpsToTheEndOnTheNextTweenStep) {
    Recorder& owner = Spawn("Owner");
    float value = 0.0f;
    int completions = 0;
    Tweens()
        .Float(
            owner, [&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.0f)
        .OnComplete([&] { ++completions; });

    // A single frame must reach the end value and call the callback once. Progress cannot be
    // elapsed time divided by duration here, as the duration is zero.
    RunFrames(1);

    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenStartedFromACompletionCallbackStartsFromTheNewValue) {
    Recorder& owner = Spawn("Owner");
    float value = 0.0f;
    // Named so that both tweens share them. The inner one reads its start through get when the
    // callback runs, and by then value is 1.
    auto get = [&] { return value; };
    auto set = [&](float v) { value = v; };
    bool secondCompleted = false;
    Tweens().Float(owner, get, set, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens().Float(owner, get, set, 0.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
            secondCompleted = true;
        });
    });

    // Six frames make up 0.1 seconds, so the first tween ends on the last of them and its callback
    // starts the second. The value must still be 1: stepping the new tween in that same frame
    // would already have lowered it to about 0.83.
    RunFrames(6);
    EXPECT_FLOAT_EQ(value, 1.0f);
    RunFrames(6);

    EXPECT_TRUE(secondCompleted);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace enginetest
