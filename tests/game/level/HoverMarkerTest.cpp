/*
 * Runs a hover marker in a headless scene at a fixed frame time and checks its bobbing, its
 * turning, and how it behaves with time stopped or a period of zero. Marker() builds the scene
 * description, MarkerScene loads it under a post and steps the frames, and the tests compare the
 * arrow's local place and yaw with values worked out from the elapsed time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"

namespace gametest {
namespace {
using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;

// A headless platform with one scene: a marker written as a level writes it, as the
// child of a post (so its authored place is a local one).
class MarkerScene {
public:
    // Takes the description by value because it writes the name into it. The game components are
    // registered before the scene loads, so that the HoverMarker type named in the description is
    // known by then.
    explicit MarkerScene(json marker) {
        engine::Runtime& runtime = _platform.GetRuntime();
        runtime.GetLog().SetEchoToStandardError(false);
        game::RegisterGameComponents(_platform.Registry());
        marker["name"] = "Arrow";
        json post = {
            {"name", "Post"}, {"position", {4, 0, 7}}, {"children", json::array({marker})}};
        _platform.Content().AddScene("MarkerTest", {{"objects", json::array({post})}});
        Scenes(runtime).LoadSceneImmediately("MarkerTest");
        _post = runtime.FindByName("Post");
        _arrow = runtime.FindByName("Arrow");
    }

    engine::Runtime& Runtime() { return _platform.GetRuntime(); }
    engine::GameObject& Post() { return *_post; }
    engine::GameObject& Arrow() { return *_arrow; }
    void RunSeconds(float seconds) {
        // Rounded to the nearest frame, since the float division can land just under a whole
        // number: 0.5 s gives 30 frames, where cutting off could give 29.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            Runtime().RunFrame(kFrame);
        }
    }

    // Degrees the arrow has turned about the vertical axis, in [0, 360).
    float Yaw() {
        // Follows where local +z ends up: pointing to +x gives 90, and pointing to -x gives -90,
        // which becomes 270.
        const glm::vec3 forward = Arrow().LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        const float degrees = glm::degrees(std::atan2(forward.x, forward.z));
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }

private:
    engine::Platform _platform{engine::Platform::Output::Headless};
    engine::GameObject* _post = nullptr;
    engine::GameObject* _arrow = nullptr;
};

// The authored height is 2, the rest height that the tests measure against.
json Marker(float bobHeight, float bobPeriod, float spinSpeed) {
    return {{"position", {0, 2, 0}},
            {"components", json::array({{{"type", "HoverMarker"},
                                         {"bobHeight", bobHeight},
                                         {"bobPeriod", bobPeriod},
                                         {"spinSpeed", spinSpeed}}})}};
}

TEST(HoverMarkerTest, BobsAroundItsAuthoredPlaceAndComesBackEachPeriod) {
    MarkerScene scene(Marker(0.5f, 2.0f, 0.0f));
    struct Step {
        float seconds;  // time since the previous check
        float height;   // expected local height
    };
    // Quarter periods: top, rest, bottom, rest.
    for (const Step& step :
         {Step{0.5f, 2.5f}, Step{0.5f, 2.0f}, Step{0.5f, 1.5f}, Step{0.5f, 2.0f}}) {
        // Steps add up in the same scene, so the checks fall at 0.5, 1.0, 1.5 and 2.0 s of a 2 s
        // period. The tolerance of 0.03 is slightly more than the 0.026 that a sine of this height
        // and period covers in one frame at its fastest.
        scene.RunSeconds(step.seconds);
        EXPECT_NEAR(scene.Arrow().LocalPosition().y, step.height, 0.03f);
        EXPECT_FLOAT_EQ(scene.Arrow().LocalPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(scene.Arrow().LocalPosition().z, 0.0f);
    }
    // Authored as a child: the world place follows the post.
    EXPECT_NEAR(scene.Arrow().Position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(scene.Arrow().Position().z, 7.0f, 1e-4f);
}

TEST(HoverMarkerTest, TurnsAtItsSpinSpeedEitherWay) {
    struct Case {
        float spinSpeed;
        float seconds;
        float yaw;
    };
    // The third case passes a full turn: 120 deg/s for 4 s is 480 degrees, which reads as 120.
    for (const Case& c : {Case{90.0f, 1.0f, 90.0f}, Case{-90.0f, 1.0f, 270.0f},
                          Case{120.0f, 4.0f, 120.0f}, Case{0.0f, 2.0f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.spinSpeed << " deg/s for " << c.seconds << " s");
        MarkerScene scene(Marker(0.0f, 1.0f, c.spinSpeed));
        scene.RunSeconds(c.seconds);
        // Measures the shorter way round the circle. With 0 expected and a yaw of 359.5, the plain
        // difference is 359.5 but the error is 0.5.
        const float off = std::fmod(std::abs(scene.Yaw() - c.yaw), 360.0f);
        EXPECT_LT(std::min(off, 360.0f - off), 2.0f) << scene.Yaw();
        EXPECT_NEAR(scene.Arrow().LocalPosition().y, 2.0f, 1e-4f);
    }
}

TEST(HoverMarkerTest, HoldsStillWhileTheGameIsStopped) {
    MarkerScene scene(Marker(0.5f, 2.0f, 90.0f));
    scene.RunSeconds(0.25f);
    const glm::vec3 place = scene.Arrow().LocalPosition();
    const float yaw = scene.Yaw();
    scene.Runtime().GetTime().SetTimeScale(0.0f);
    scene.RunSeconds(1.0f);
    // Compared exactly: with a time scale of 0, even the 60 frames run here must not move it at
    // all.
    EXPECT_EQ(scene.Arrow().LocalPosition(), place);
    EXPECT_NEAR(scene.Yaw(), yaw, 1e-3f);
    // It goes on from where it stopped.
    scene.Runtime().GetTime().SetTimeScale(1.0f);
    // Scaled time is now 0.25 + 0.25 = 0.5 s, a quarter period, so the arrow is at its top. Had
    // the stopped second counted, 1.5 s would put it at the bottom, 1.5.
    scene.RunSeconds(0.25f);
    EXPECT_NEAR(scene.Arrow().LocalPosition().y, 2.5f, 0.03f);
}

TEST(HoverMarkerTest, AZeroPeriodKeepsTheHeightFixed) {
    MarkerScene scene(Marker(0.5f, 0.0f, 45.0f));
    // The bob height is not zero, so only the period can hold the marker at 2. A height that
    // became NaN would fail the comparison too.
    scene.RunSeconds(1.3f);
    EXPECT_FLOAT_EQ(scene.Arrow().LocalPosition().y, 2.0f);
}

}  // namespace
}  // namespace gametest
