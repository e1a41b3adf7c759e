#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "support/BackBufferPixel.h"
#include "support/OffscreenGlTest.h"

namespace enginetest {
namespace {

constexpr int Width = 90;
constexpr int Height = 160;
constexpr float FrameSeconds = 1.0f / 60.0f;

using testsupport::Pixel;

// The whole platform drawing into a window: a frame that builds a scene spends its time
// on the load and its bake, and the window shows the picture before it once more.
class HeldPictureTest : public testsupport::OffscreenGlTest {
protected:
    HeldPictureTest() : OffscreenGlTest(Width, Height) {}

    Pixel Middle() const {
        return testsupport::PixelAt(_context->ReadPixels(), Width, Width / 2, Height / 2);
    }
};

TEST_F(HeldPictureTest, TheFrameThatBuildsASceneDrawsNothingAndTheNextDrawsIt) {
    engine::Platform platform(engine::Platform::Output::Window);
    engine::Runtime& runtime = platform.GetRuntime();
    runtime.GetLog().SetEchoToStandardError(false);
    // A camera looking along +Z at nothing yet; the level puts a red box in front of it.
    runtime.CreateObject("Camera").AddComponent<engine::Camera>();
    auto red = std::make_shared<engine::Material>("Red");
    red->SetMainColor({0.9f, 0.1f, 0.1f, 1.0f});
    Scenes(runtime).RegisterScene("Level", [&](engine::Scene& scene) {
        engine::GameObject& box = scene.CreateObject("Box");
        box.SetPosition({0, 0, 4});
        box.AddComponent<engine::MeshFilter>().primitive = engine::PrimitiveShape::Box;
        box.AddComponent<engine::MeshRenderer>().material = red;
    });

    runtime.RunFrame(FrameSeconds);
    const Pixel before = Middle();
    EXPECT_LT(before.r, 150);
    EXPECT_FALSE(Scenes(runtime).FinishedLoadThisFrame());

    Scenes(runtime).LoadSceneAsync("Level");
    runtime.RunFrame(FrameSeconds);
    EXPECT_TRUE(Scenes(runtime).FinishedLoadThisFrame());
    EXPECT_NE(runtime.FindByName("Box"), nullptr);
    EXPECT_EQ(Middle(), before);
    EXPECT_TRUE(platform.GetRenderer().LastFrame().opaqueBatches.empty());

    runtime.RunFrame(FrameSeconds);
    EXPECT_FALSE(Scenes(runtime).FinishedLoadThisFrame());
    const Pixel after = Middle();
    EXPECT_GT(after.r, 150);
    EXPECT_LT(after.g, after.r / 2);
}

TEST(HeldPictureHeadlessTest, OnlyTheFrameThatBuiltASceneCountsAsALoadFrame) {
    engine::Platform platform(engine::Platform::Output::Headless);
    engine::Runtime& runtime = platform.GetRuntime();
    runtime.GetLog().SetEchoToStandardError(false);
    Scenes(runtime).RegisterScene("Level", [](engine::Scene& scene) { scene.CreateObject("A"); });
    Scenes(runtime).RegisterScene("Other", [](engine::Scene& scene) { scene.CreateObject("B"); });
    // Built before the first frame, as the boot scene is: no frame of the run is held.
    Scenes(runtime).LoadSceneImmediately("Other");
    runtime.RunFrame(FrameSeconds);
    EXPECT_FALSE(Scenes(runtime).FinishedLoadThisFrame());

    Scenes(runtime).LoadSceneAsync("Level");
    EXPECT_FALSE(Scenes(runtime).FinishedLoadThisFrame());
    runtime.RunFrame(FrameSeconds);
    EXPECT_TRUE(Scenes(runtime).FinishedLoadThisFrame());
    EXPECT_NE(runtime.FindByName("A"), nullptr);
    // An unload builds nothing.
    Scenes(runtime).UnloadSceneAsync("Other");
    runtime.RunFrame(FrameSeconds);
    EXPECT_FALSE(Scenes(runtime).FinishedLoadThisFrame());
}

}  // namespace
}  // namespace enginetest
