#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gl/Gl.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"
#include "support/BackBufferPixel.h"
#include "support/OffscreenGlTest.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::PrimitiveShape;

constexpr int Width = 90;
constexpr int Height = 160;

using testsupport::Pixel;

Pixel At(const std::vector<std::uint8_t>& pixels, int x, int y) {
    return testsupport::PixelAt(pixels, Width, x, y);
}

// A real 3D frame on the GPU.
class GlRenderTest : public testsupport::OffscreenGlTest {
protected:
    GlRenderTest() : OffscreenGlTest(Width, Height) {}

    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::string error;
        auto backend = engine::GlRenderBackend::Create(error);
        ASSERT_TRUE(backend) << error;
        _backend = backend.get();
        _scene = std::make_unique<RenderTestScene>(std::move(backend));
    }
    void TearDown() override {
        _scene.reset();
        OffscreenGlTest::TearDown();
    }

    engine::GlRenderBackend* _backend = nullptr;
    std::unique_ptr<RenderTestScene> _scene;
};

TEST_F(GlRenderTest, ARedBoxInFrontOfTheSkyShowsRedWhereItIsAndSkyElsewhere) {
    _scene->AddCamera({0, 1, -6}, {5, 0, 0});
    _scene->AddSun({40, 30, 0});
    auto sky = RenderTestScene::MakeMaterial("Sky");
    sky->SetColor("_SkyColor1", {0.2f, 0.5f, 1.0f, 1.0f});
    sky->SetColor("_SkyColor2", {0.2f, 0.5f, 1.0f, 1.0f});
    sky->SetColor("_SkyColor3", {0.2f, 0.5f, 1.0f, 1.0f});
    _scene->runtime.CreateObject("Sky").AddComponent<engine::Sky>().material = sky;
    auto red = RenderTestScene::MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1.0f});
    _scene->AddShape(PrimitiveShape::Box, {0, 1, 0}, red)
        .GetGameObject()
        .SetEulerAngles({0, 30, 0});
    auto ground = RenderTestScene::MakeMaterial("Ground", {0.4f, 0.8f, 0.3f, 1.0f});
    _scene->AddShape(PrimitiveShape::Plane, {0, 0, 0}, ground)
        .GetGameObject()
        .SetLocalScale({20, 1, 20});

    _scene->Frame();
    const std::vector<std::uint8_t> pixels = _context->ReadPixels();

    // The box covers the middle of the picture.
    const Pixel box = At(pixels, Width / 2, Height / 2);
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, box.r / 2);
    EXPECT_LT(box.b, box.r / 2);
    // The sky fills the top corner with its colour.
    const Pixel sky_ = At(pixels, 2, Height - 3);
    EXPECT_NEAR(sky_.r, 51, 4);
    EXPECT_NEAR(sky_.g, 128, 4);
    EXPECT_NEAR(sky_.b, 255, 4);
    // Every call the frame planned was made: shadow pass, box, ground, sky.
    EXPECT_EQ(_backend->LastDrawCalls(), _scene->renderer.LastDrawCallCount());
    EXPECT_EQ(_scene->renderer.LastDrawCallCount(), 5u);
}

TEST_F(GlRenderTest, TheBoxCastsAShadowOnTheGroundBesideIt) {
    // Looking straight down; the sun low from +X throws the shadow towards -X.
    _scene->AddCamera({0, 12, 0}, {90, 0, 0});
    _scene->AddSun({45, -90, 0});
    auto white = RenderTestScene::MakeMaterial("White", {0.9f, 0.9f, 0.9f, 1.0f});
    _scene->AddShape(PrimitiveShape::Box, {0, 1, 0}, white)
        .GetGameObject()
        .SetLocalScale({1, 2, 1});
    _scene->AddShape(PrimitiveShape::Plane, {0, 0, 0}, white)
        .GetGameObject()
        .SetLocalScale({30, 1, 30});

    _scene->Frame();
    const std::vector<std::uint8_t> pixels = _context->ReadPixels();

    // +X is right on screen: the shadow lies left of the box, the right side is lit.
    const int pixelsPerMetre = static_cast<int>(Height / (2.0f * 12.0f * 0.577f));
    const Pixel shadowed = At(pixels, Width / 2 - pixelsPerMetre * 2, Height / 2);
    const Pixel lit = At(pixels, Width / 2 + pixelsPerMetre * 2, Height / 2);
    EXPECT_LT(shadowed.r + 30, lit.r) << "shadow " << shadowed.r << " lit " << lit.r;
}

// Each level of the quality ladder draws the whole picture: stretched to the window at a
// lower render scale, smoothed or not, with shadows where the level has them. The levels
// are changed on one renderer, as the ladder does in play.
TEST_F(GlRenderTest, EveryQualityLevelDrawsTheWholeSceneWithShadowsWhereItHasThem) {
    // Looking straight down on a red box over white ground; the sun low from +X, a
    // blue sky in the top corners past the ground's edge.
    _scene->AddCamera({0, 12, 0}, {90, 0, 0});
    _scene->AddSun({45, -90, 0});
    auto sky = RenderTestScene::MakeMaterial("Sky");
    for (const char* colour : {"_SkyColor1", "_SkyColor2", "_SkyColor3"}) {
        sky->SetColor(colour, {0.2f, 0.5f, 1.0f, 1.0f});
    }
    _scene->runtime.CreateObject("Sky").AddComponent<engine::Sky>().material = sky;
    auto red = RenderTestScene::MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1.0f});
    _scene->AddShape(PrimitiveShape::Box, {0, 1, 0}, red).GetGameObject().SetLocalScale({1, 2, 1});
    auto white = RenderTestScene::MakeMaterial("White", {0.9f, 0.9f, 0.9f, 1.0f});
    _scene->AddShape(PrimitiveShape::Plane, {0, 0, 0}, white)
        .GetGameObject()
        .SetLocalScale({10, 1, 10});
    const int metre = static_cast<int>(Height / (2.0f * 12.0f * 0.577f));

    struct Case {
        engine::QualityChoice choice;
        bool shadows;
    };
    const Case cases[] = {
        {engine::QualityChoice::Low, false},
        {engine::QualityChoice::Medium, true},
        {engine::QualityChoice::High, true},
        {engine::QualityChoice::Low, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::QualityChoiceName(c.choice)));
        _scene->renderer.Quality().Choose(c.choice);
        _scene->Frame();
        const std::vector<std::uint8_t> pixels = _context->ReadPixels();

        EXPECT_EQ(_backend->ShadowMapSize(),
                  engine::SettingsFor(engine::StartingLevel(c.choice)).shadowMapSize);
        const Pixel box = At(pixels, Width / 2, Height / 2);
        EXPECT_GT(box.r, 120);
        EXPECT_LT(box.g, box.r / 2);
        // The corners of the window, not of a smaller picture: the scene was stretched.
        for (const int x : {1, Width - 2}) {
            const Pixel corner = At(pixels, x, Height - 2);
            EXPECT_NEAR(corner.r, 51, 6) << "x " << x;
            EXPECT_NEAR(corner.b, 255, 6) << "x " << x;
        }
        const Pixel shadowed = At(pixels, Width / 2 - metre * 2, Height / 2);
        const Pixel lit = At(pixels, Width / 2 + metre * 2, Height / 2);
        EXPECT_GT(lit.r, 150);
        if (c.shadows) {
            EXPECT_LT(shadowed.r + 30, lit.r) << "shadow " << shadowed.r << " lit " << lit.r;
        } else {
            EXPECT_NEAR(shadowed.r, lit.r, 10);
        }
    }
}

// Anisotropic filtering costs a software rasteriser dearly on thin striped trunks: the
// cheap levels drop it from textures already on the GPU, the dearer ones bring it back.
TEST_F(GlRenderTest, TexturesFollowTheQualityLevelsAnisotropicFiltering) {
    if (engine::GlTexture::SupportedAnisotropy(8.0f) <= 1.0f) {
        GTEST_SKIP() << "no anisotropic filtering in this context";
    }
    engine::GlTextureCache cache;
    auto texture = std::make_shared<engine::Texture>("Stripes", 4, 4);
    auto anisotropyOfBound = [&] {
        cache.Bind(texture);
        GLfloat anisotropy = 0.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        return anisotropy;
    };
    const float high = engine::SettingsFor(engine::QualityLevel::High).anisotropy;
    EXPECT_GT(anisotropyOfBound(), 1.0f);
    for (const engine::QualityLevel level :
         {engine::QualityLevel::Low, engine::QualityLevel::High, engine::QualityLevel::Low}) {
        SCOPED_TRACE(std::string(engine::QualityName(level)));
        cache.LimitAnisotropy(engine::SettingsFor(level).anisotropy);
        const float expected = level == engine::QualityLevel::Low
                                   ? 1.0f
                                   : std::min(high, engine::GlTexture::SupportedAnisotropy(high));
        EXPECT_FLOAT_EQ(anisotropyOfBound(), expected);
    }
    // Uploaded while low: plain filtering from the start.
    auto later = std::make_shared<engine::Texture>("Checker", 4, 4);
    cache.Bind(later);
    GLfloat anisotropy = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_FLOAT_EQ(anisotropy, 1.0f);
}

// A guard's view cone is rebuilt from code every few frames: the GPU copy must follow.
TEST_F(GlRenderTest, AMeshRebuiltBetweenFramesDrawsItsNewShape) {
    _scene->AddCamera({0, 10, 0}, {90, 0, 0});
    auto cone = RenderTestScene::MakeMaterial("Cone", {1.0f, 0.2f, 0.2f, 0.6f});
    engine::MeshRenderer& shape = _scene->AddShape(PrimitiveShape::None, {0, 0, 0}, cone);
    auto mesh = std::make_shared<engine::Mesh>("ViewCone");
    shape.GetGameObject().GetComponent<engine::MeshFilter>()->SetMesh(mesh);
    // A triangle on the ground pointing to -X or +X, 3 m long.
    auto pointTo = [&mesh](float side) {
        mesh->SetVertices({{0, 0, -1}, {0, 0, 1}, {3 * side, 0, 0}});
        mesh->SetTriangles(side > 0 ? std::vector<std::uint32_t>{0, 1, 2}
                                    : std::vector<std::uint32_t>{0, 2, 1});
    };
    const int metre = static_cast<int>(Height / (2.0f * 10.0f * 0.577f));
    auto redAt = [&](int dx) {
        const Pixel pixel = At(_context->ReadPixels(), Width / 2 + dx, Height / 2);
        return pixel.r > pixel.b + 60;
    };

    pointTo(-1.0f);
    _scene->Frame();
    EXPECT_TRUE(redAt(-2 * metre));
    EXPECT_FALSE(redAt(2 * metre));

    pointTo(1.0f);
    _scene->Frame();
    EXPECT_FALSE(redAt(-2 * metre));
    EXPECT_TRUE(redAt(2 * metre));
}

}  // namespace
}  // namespace enginetest
