/*
 * Builds small scenes, runs them for a frame or more and checks the batches, instance counts and
 * draw calls that come out. A test fills the fixture's scene with a camera, shapes and materials,
 * and scene.Frame() then advances it and returns the frame that was drawn. Opaque, shadow and
 * transparent batches are kept in separate lists, and a batch points at its objects through
 * firstInstance and instanceCount. Whatever must be drawn has to be in the scene before Frame() is
 * called, since the checks read the finished frame.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/DrawBatch.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::DrawBatch;
using engine::PrimitiveShape;
using engine::RenderFrame;

// GoogleTest makes a new fixture for every test, so the log and the scene start afresh. The exact
// batch and log counts below rely on that.
class RendererTest : public ::testing::Test {
protected:
    RenderTestScene scene;
};

// Counts lines, not occurrences: a line that holds the text twice still adds one, and an empty log
// gives 0.
std::size_t CountLines(const std::vector<std::string>& log, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [&](const auto& line) {
        return line.find(part) != std::string::npos;
    }));
}

TEST_F(RendererTest, ManyCopiesOfOneMeshAndMaterialDrawInOneCallPerPass) {
    // Looking straight down on a 20 × 20 m yard of crates.
    scene.AddCamera({0, 40, 0}, {90, 0, 0});
    scene.AddSun();
    auto crate = RenderTestScene::MakeMaterial("Crate");
    for (int i = 0; i < 200; ++i) {
        // The integer division i / 20 comes first and gives the row, so a row stays straight. For
        // i = 45 the column is 5 and the row 2, which puts the crate at x = -5, z = -6.
        const glm::vec3 at{static_cast<float>(i % 20) - 10.0f, 0.5f, i / 20 * 2.0f - 10.0f};
        engine::MeshRenderer& copy = scene.AddShape(PrimitiveShape::Box, at, crate);
        // Tints differ per copy and still share the batch.
        copy.color = Color{1.0f, 1.0f - i / 400.0f, 1.0f, 1.0f};
    }

    const RenderFrame& frame = scene.Frame();

    // An ASSERT, because the next line indexes element 0 and must not run on an empty list.
    ASSERT_EQ(frame.opaqueBatches.size(), 1u);
    EXPECT_EQ(frame.opaqueBatches[0].instanceCount, 200u);
    ASSERT_EQ(frame.shadowBatches.size(), 1u);
    EXPECT_EQ(frame.shadowBatches[0].instanceCount, 200u);
    // One opaque call plus one shadow call, however many copies there are.
    EXPECT_EQ(scene.renderer.LastDrawCallCount(), 2u);
}

TEST_F(RendererTest, BatchesSplitByMeshAndMaterialWhileShadowsSplitByMeshOnly) {
    scene.AddCamera({0, 10, -10}, {40, 0, 0});
    scene.AddSun();
    auto red = RenderTestScene::MakeMaterial("Red", {1, 0, 0, 1});
    auto blue = RenderTestScene::MakeMaterial("Blue", {0, 0, 1, 1});
    // The three kinds are added in turn, so equal shapes are never neighbours in creation order.
    // Batches of ten only come out if equal ones are gathered from the whole scene.
    for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>(i) - 5.0f;
        scene.AddShape(PrimitiveShape::Box, {x, 0.5f, 0}, red);
        scene.AddShape(PrimitiveShape::Box, {x, 0.5f, 3}, blue);
        scene.AddShape(PrimitiveShape::Sphere, {x, 0.5f, 6}, red);
    }

    const RenderFrame& frame = scene.Frame();

    // Red boxes, blue boxes and red spheres make three batches of ten. Shadows ignore the
    // material, so the 20 boxes merge and only box and sphere remain, which gives 3 + 2 = 5 calls.
    EXPECT_EQ(frame.opaqueBatches.size(), 3u);
    EXPECT_EQ(frame.InstanceCount(frame.opaqueBatches), 30u);
    EXPECT_EQ(frame.shadowBatches.size(), 2u);
    EXPECT_EQ(frame.DrawCallCount(), 5u);
}

// The shape of a big level: a floor, hundreds of props, a crowd of characters in a few
// skins, a sky and a see-through view cone per guard.
TEST_F(RendererTest, ALevelOfHundredsOfObjectsStaysFarUnderTheDrawCallBudget) {
    scene.AddCamera({0, 14, -12}, {45, 0, 0});
    scene.AddSun();
    // The sky goes into none of the three batch lists checked below but still adds a draw call to
    // the total.
    scene.runtime.CreateObject("Sky").AddComponent<engine::Sky>().material =
        RenderTestScene::MakeMaterial("Sky");
    scene.AddShape(PrimitiveShape::Plane, {0, 0, 0}, RenderTestScene::MakeMaterial("Ground"))
        .GetGameObject()
        .SetLocalScale({20, 1, 40});
    // The two arrays run in parallel, so their order must match. Barrel and Coin share the
    // cylinder: they need two opaque batches but only one shadow batch.
    const char* props[] = {"Crate", "Barrel", "Rock", "Coin"};
    const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Cylinder,
                                     PrimitiveShape::Sphere, PrimitiveShape::Cylinder};
    for (int kind = 0; kind < 4; ++kind) {
        // Made once per kind, outside the inner loop, so that all hundred copies share one
        // material object.
        auto material = RenderTestScene::MakeMaterial(props[kind]);
        for (int i = 0; i < 100; ++i) {
            // Ten columns by ten rows, with the kind shifting the rows by one metre each. For i =
            // 37 this gives x = 4 and z = 12 + kind.
            scene.AddShape(shapes[kind], {(i % 10) * 2.0f - 10.0f, 0.5f, (i / 10) * 4.0f + kind},
                           material);
        }
    }
    // An alpha below one is what sends the cones to the transparent list.
    auto cone = RenderTestScene::MakeMaterial("ViewCone", {1, 0, 0, 0.4f});
    for (int skin = 0; skin < 3; ++skin) {
        auto material = RenderTestScene::MakeMaterial("Skin" + std::to_string(skin));
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 at{i * 2.0f - 10.0f, 0.0f, 10.0f + skin * 3.0f};
            // Body and limbs share a capsule; head and eyes a sphere, as the rig builds them.
            for (int part = 0; part < 5; ++part) {
                scene.AddShape(PrimitiveShape::Capsule, at + glm::vec3(0, 0.5f + part * 0.1f, 0),
                               material);
            }
            for (int part = 0; part < 3; ++part) {
                scene.AddShape(PrimitiveShape::Sphere, at + glm::vec3(0, 1.2f, part * 0.1f),
                               material);
            }
            // The cone takes the shared cone material, not the skin's. With a material per skin
            // the single transparent batch expected below could split.
            scene.AddShape(PrimitiveShape::Cone, at + glm::vec3(0, 0.02f, 2), cone);
        }
    }

    const RenderFrame& frame = scene.Frame();

    // One call per mesh and material: ground, four props, three skins of two meshes each.
    EXPECT_EQ(frame.opaqueBatches.size(), 11u);
    // One per mesh that casts: plane, box, cylinder, sphere, capsule.
    EXPECT_EQ(frame.shadowBatches.size(), 5u);
    // The cones, sorted by distance, still share one look and so one call.
    EXPECT_EQ(frame.transparentBatches.size(), 1u);
    // 11 opaque, 5 shadow and 1 transparent batch make 17, and the sky adds the last call.
    EXPECT_EQ(scene.renderer.LastDrawCallCount(), 18u);
    EXPECT_LE(scene.renderer.LastDrawCallCount(), 150u);
}

TEST_F(RendererTest, HiddenDisabledAndMeshlessRenderersAreNotDrawn) {
    scene.AddCamera();
    auto material = RenderTestScene::MakeMaterial("Plain");
    // All straight ahead, so that only their flags keep them out.
    scene.AddShape(PrimitiveShape::Box, {0, 0, 5}, material);
    // Three separate switches are tried here: the renderer's enabled field, SetEnabled on the
    // component and SetActive on the whole object. Any one of them must be enough to keep a shape
    // out.
    scene.AddShape(PrimitiveShape::Box, {0, 0, 7}, material).enabled = false;
    scene.AddShape(PrimitiveShape::Box, {0, 0, 9}, material).SetEnabled(false);
    scene.AddShape(PrimitiveShape::Box, {0, 0, 11}, material).GetGameObject().SetActive(false);
    scene.AddShape(PrimitiveShape::None, {0, 0, 13}, material);
    // Behind the camera: culled.
    scene.AddShape(PrimitiveShape::Box, {0, 0, -5}, material);

    const RenderFrame& frame = scene.Frame();

    // Six shapes were added and only the box at z = 5 may remain. Checking the instance count as
    // well matters, because a wrongly drawn box would join the same batch and leave the batch
    // count at 1.
    ASSERT_EQ(frame.opaqueBatches.size(), 1u);
    EXPECT_EQ(frame.opaqueBatches[0].instanceCount, 1u);
}

TEST_F(RendererTest, TransparentObjectsDrawAfterOpaqueOnesFarthestFirst) {
    scene.AddCamera();
    auto glass = RenderTestScene::MakeMaterial("Glass", {1, 1, 1, 0.5f});
    auto solid = RenderTestScene::MakeMaterial("Solid");
    // The depths are added as 4, 12, 8, which is neither ascending nor descending, so creation
    // order cannot pass for sorting.
    scene.AddShape(PrimitiveShape::Box, {0, 0, 4}, glass, "Near");
    scene.AddShape(PrimitiveShape::Box, {0, 0, 12}, glass, "Far");
    // The flag moves the shape to the transparent list although its material is fully opaque. The
    // next shape has the same material and depth without the flag and stays opaque.
    scene.AddShape(PrimitiveShape::Box, {0, 0, 8}, solid, "Middle").transparent = true;
    scene.AddShape(PrimitiveShape::Box, {1.5f, 0, 8}, solid, "Opaque");

    const RenderFrame& frame = scene.Frame();

    ASSERT_EQ(frame.opaqueBatches.size(), 1u);
    // Near and Far share a mesh and a material but cannot share a batch: Middle lies between them,
    // and merging them would break the far-to-near order.
    ASSERT_EQ(frame.transparentBatches.size(), 3u);
    std::vector<float> depths;
    for (const DrawBatch& batch : frame.transparentBatches) {
        // Column 3 of a glm matrix holds the translation, so this is the object's world z. The
        // camera looks along +z, so a larger z is farther away.
        depths.push_back(frame.instances[batch.firstInstance].model[3].z);
    }
    EXPECT_EQ(depths, (std::vector<float>{12.0f, 8.0f, 4.0f}));
}

TEST_F(RendererTest, ChangingASharedMaterialsTextureChangesItForEveryUser) {
    scene.AddCamera();
    auto skin = RenderTestScene::MakeMaterial("Skin");
    // Registered under its name first, so that the material can refer to it by that string alone.
    scene.renderer.Textures().Add(std::make_shared<engine::Texture>("stripes", 4, 4));
    skin->SetMainTexture("stripes");
    scene.AddShape(PrimitiveShape::Box, {-1, 0, 5}, skin);
    scene.AddShape(PrimitiveShape::Sphere, {1, 0, 5}, skin);
    const RenderFrame& before = scene.Frame();
    // One material but two meshes, hence two batches, and both must show the texture.
    ASSERT_EQ(before.opaqueBatches.size(), 2u);
    for (const DrawBatch& batch : before.opaqueBatches) {
        ASSERT_TRUE(batch.texture);
        EXPECT_EQ(batch.texture->Name(), "stripes");
    }

    auto dots = std::make_shared<engine::Texture>("dots", 8, 8);
    // This overload takes the texture itself, so "dots" is never added to the texture library.
    skin->SetMainTexture(dots);
    skin->SetMainColor({0.2f, 0.4f, 0.6f, 1.0f});
    // The first frame's checks are finished by now, so it does not matter whether this call reuses
    // the frame that the earlier reference points to.
    const RenderFrame& after = scene.Frame();

    ASSERT_EQ(after.opaqueBatches.size(), 2u);
    for (const DrawBatch& batch : after.opaqueBatches) {
        // Compares the pointers, so another texture with the same name would not pass.
        EXPECT_EQ(batch.texture, dots);
        EXPECT_EQ(batch.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    }
}

TEST_F(RendererTest, AnUnknownTextureIsLoggedOnceAndDrawnPlain) {
    scene.AddCamera();
    auto material = RenderTestScene::MakeMaterial("Odd");
    material->SetMainTexture("no-such-texture");
    scene.AddShape(PrimitiveShape::Box, {0, 0, 5}, material);

    // Two frames are drawn because one could not tell "logged once" from "logged every frame".
    scene.Frame();
    const RenderFrame& frame = scene.Frame();

    ASSERT_EQ(frame.opaqueBatches.size(), 1u);
    EXPECT_EQ(frame.opaqueBatches[0].texture, nullptr);
    EXPECT_EQ(CountLines(scene.log, "no-such-texture"), 1u);
}

TEST_F(RendererTest, ABrokenMeshIsLoggedOnceAndSkippedWhileTheRestDraws) {
    scene.AddCamera();
    auto material = RenderTestScene::MakeMaterial("Plain");
    auto broken = std::make_shared<engine::Mesh>("Broken");
    broken->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Index 7 is out of range: three vertices allow only 0 to 2.
    broken->SetTriangles({0, 1, 7});
    // A shape of kind None still has a MeshFilter, which the next line needs to put the broken
    // mesh in.
    engine::MeshRenderer& shape = scene.AddShape(PrimitiveShape::None, {0, 0, 5}, material);
    shape.GetGameObject().GetComponent<engine::MeshFilter>()->SetMesh(broken);
    scene.AddShape(PrimitiveShape::Box, {1, 0, 5}, material);

    scene.Frame();
    const RenderFrame& frame = scene.Frame();

    // Only the good box counts, so the broken mesh must neither be drawn nor stop the frame.
    EXPECT_EQ(frame.InstanceCount(frame.opaqueBatches), 1u);
    EXPECT_EQ(CountLines(scene.log, "mesh 'Broken'"), 1u);
}

TEST_F(RendererTest, TheFirstEnabledCameraDrawsAndWithoutOneOnlyTheClearColourIs) {
    // Checked before any camera is added. The frame still comes back, but with nothing drawn.
    const RenderFrame& empty = scene.Frame();
    EXPECT_FALSE(empty.hasCamera);
    EXPECT_EQ(empty.DrawCallCount(), 0u);

    // The disabled camera is added first, so picking by order alone would give z = -50 rather than
    // -20.
    engine::Camera& off = scene.AddCamera({0, 0, -50});
    off.SetEnabled(false);
    engine::Camera& on = scene.AddCamera({0, 0, -20});
    on.clearColor = {0.1f, 0.2f, 0.3f, 1.0f};
    const RenderFrame& frame = scene.Frame();
    EXPECT_TRUE(frame.hasCamera);
    EXPECT_EQ(frame.cameraPosition, glm::vec3(0, 0, -20));
    EXPECT_EQ(frame.clearColor, on.clearColor);
}

TEST_F(RendererTest, TheSkyTakesItsGradientFromItsMaterialAsTweensChangeIt) {
    scene.AddCamera();
    auto material = RenderTestScene::MakeMaterial("Sky");
    material->SetColor("_SkyColor1", {0, 0, 1, 1});
    material->SetColor("_SkyColor2", {1, 1, 1, 1});
    scene.runtime.CreateObject("Sky").AddComponent<engine::Sky>().material = material;

    EXPECT_TRUE(scene.Frame().hasSky);
    EXPECT_EQ(scene.renderer.LastFrame().skyTop, (Color{0, 0, 1, 1}));

    engine::TweenManager tweens(scene.runtime.GetTime());
    // As a service the tween manager is advanced by the runtime's own frames, so scene.Frame() is
    // enough to move the colour.
    scene.runtime.AddService(tweens);
    // The raw pointer stays valid because the local material owns the object for the whole test.
    engine::Material* sky = material.get();
    tweens.Color(
        material, [sky] { return sky->GetColor("_SkyColor1"); },
        [sky](const Color& c) { sky->SetColor("_SkyColor1", c); }, {1, 0, 0, 1}, 0.05f);
    // The five frames together must cover the 0.05 s tween, which takes at least 0.01 s a frame.
    // The colour is then compared exactly, so the tween has to land on its end value.
    for (int i = 0; i < 5; ++i) {
        scene.Frame();
    }
    // The manager is a local and dies before the fixture's runtime, so it has to be taken out of
    // the runtime first.
    scene.runtime.RemoveService(tweens);
    const RenderFrame& frame = scene.renderer.LastFrame();
    EXPECT_EQ(frame.skyTop, (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame.skyHorizon, (Color{1, 1, 1, 1}));
    // Unset below the horizon: a default, not white.
    EXPECT_NE(frame.skyBottom, (Color{1, 1, 1, 1}));
    // The sky is one more call, and fills what the scene leaves empty.
    EXPECT_EQ(frame.DrawCallCount(), 1u);
}

TEST_F(RendererTest, ParticlesDrawAsOneSeeThroughBatchPerBurst) {
    scene.AddCamera();
    engine::GameObject& chest = scene.runtime.CreateObject("Chest");
    chest.SetPosition({0, 0, 6});
    engine::ParticleBurst& burst = chest.AddComponent<engine::ParticleBurst>();
    // Set before Play, so that the burst being drawn is the one with 20 particles.
    burst.count = 20;
    burst.Play();

    const RenderFrame& frame = scene.Frame();

    // The 20 particles are instances of one batch and do not cost a call each.
    ASSERT_EQ(frame.transparentBatches.size(), 1u);
    EXPECT_EQ(frame.transparentBatches[0].instanceCount, 20u);
}

}  // namespace
}  // namespace enginetest
