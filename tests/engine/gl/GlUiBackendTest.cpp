/*
 * Draws UI shapes through the OpenGL backend into a small window and compares single pixels with
 * the colours expected there. The base fixture sets up the context before the backend is made; a
 * test then fills a draw list, passes it to Draw with the sprites and the log, and reads the
 * pixels from `_context`.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gl/GlUiBackend.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiDrawList.h"
#include "support/BackBufferPixel.h"
#include "support/OffscreenGlTest.h"

namespace enginetest {
namespace {

constexpr int Width = 90;
constexpr int Height = 160;

using testsupport::Pixel;

// Both colours are the same, so a sample has one expected value wherever it falls inside the
// shape.
engine::UiShape Square(engine::UiRect rect, engine::Color color) {
    engine::UiShape shape;
    shape.rect = rect;
    shape.color = color;
    shape.bottomColor = color;
    return shape;
}

// The UI drawn by the real GL backend into a window of its own.
class GlUiBackendTest : public testsupport::OffscreenGlTest {
protected:
    GlUiBackendTest() : OffscreenGlTest(Width, Height) {}

    void SetUp() override {
        OffscreenGlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // backend would still be built.
        if (IsSkipped()) {
            return;
        }
        _backend = std::make_unique<engine::GlUiBackend>(std::vector<std::filesystem::path>{}, [] {
            return glm::vec2(static_cast<float>(Width), static_cast<float>(Height));
        });
    }
    void TearDown() override {
        // Released ahead of the base teardown, in the reverse order of SetUp.
        _backend.reset();
        OffscreenGlTest::TearDown();
    }

    // In window pixels, y down, as the UI places things.
    Pixel At(const std::vector<std::uint8_t>& pixels, int x, int y) const {
        // Rows are flipped: y = 40 from the top becomes row 119.
        return testsupport::PixelAt(pixels, Width, x, Height - 1 - y);
    }

    std::unique_ptr<engine::GlUiBackend> _backend;
    engine::SpriteLibrary _sprites;
    engine::Log _log;
};

TEST_F(GlUiBackendTest, ShapesAndSpritesShowWhereTheyAreOverWhatIsBehindThem) {
    engine::SpriteImage yellow{4, 4, {}};
    for (int i = 0; i < 16; ++i) {
        yellow.rgba.insert(yellow.rgba.end(), {255, 255, 0, 255});
    }
    _sprites.Add("yellow", yellow);

    engine::UiDrawList list;
    // Added first and covering the whole window, so the later shapes have to appear on top of it.
    list.Add("back", Square({{0, 0}, {Width, Height}}, {0, 0, 1, 1}));
    list.Add("left", Square({{0, 0}, {40, 80}}, {1, 0, 0, 1}));
    engine::UiShape sprite = Square({{50, 100}, {90, 160}}, {1, 1, 1, 1});
    sprite.sprite = "yellow";
    list.Add("sprite", sprite);
    _backend->Draw(list, _sprites, _log);
    const std::vector<std::uint8_t> pixels = _context->ReadPixels();

    const struct {
        int x;
        int y;
        // One sample in each quarter of the window: a picture flipped vertically would show red at
        // (20, 130) instead of blue.
        Pixel expected;
    } cases[] = {{20, 40, {255, 0, 0}},
                 {70, 130, {255, 255, 0}},
                 {70, 40, {0, 0, 255}},
                 {20, 130, {0, 0, 255}}};
    for (const auto& sample : cases) {
        EXPECT_EQ(At(pixels, sample.x, sample.y), sample.expected)
            << "at " << sample.x << ", " << sample.y;
    }
}

TEST_F(GlUiBackendTest, TheWindowSizeIsTheOneTheWindowSystemReports) {
    EXPECT_EQ(_backend->WindowSize(), glm::vec2(Width, Height));
}

}  // namespace
}  // namespace enginetest
