/*
 * Checks how labels and shapes turn into lines, letter rectangles, vertices and batches, without a
 * runtime or a window. The text tests share a fixture that loads a system font and skips them when
 * it is absent; the mesh test passes no font and needs none. Labels go either straight to
 * TextLayout or through a UiDrawList into UiMeshBuilder. The mesh checks pick vertices by index,
 * so they rest on four vertices and six indices a quad, laid down in drawing order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMeshBuilder.h"

namespace uitest {
namespace {

using engine::Font;
using engine::TextLayout;
using engine::UiLabel;

// The game's font from the system package it is copied from.
std::unique_ptr<Font> LoadFont(const char* file) {
    const std::filesystem::path path =
        std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
    std::string error;
    // A missing file gives null, which SetUp turns into a skip.
    return std::filesystem::exists(path) ? Font::Load(path, error) : nullptr;
}

class UiText : public ::testing::Test {
protected:
    void SetUp() override {
        _font = LoadFont("DejaVuSans-Bold.ttf");
        if (!_font) {
            // A skip in SetUp keeps the test body from running, so the bodies can use *_font
            // without a check.
            GTEST_SKIP() << "DejaVu fonts (fonts-dejavu-core) are not installed";
        }
    }
    UiLabel Label(const std::string& text, engine::TextAlignment alignment) const {
        UiLabel label;
        // The rectangle runs from x 100 to 500 and y 200 to 300, so its middle is (300, 250). The
        // alignment checks take their expected numbers from here.
        label.rect = {{100.0f, 200.0f}, {500.0f, 300.0f}};
        label.text = text;
        label.fontSize = 40.0f;
        label.alignment = alignment;
        return label;
    }

    std::unique_ptr<Font> _font;
};

TEST_F(UiText, LinesBreakBetweenWordsToFitAndAtLineBreaks) {
    // The room is measured with the same font, so the test holds no letter widths of its own. One
    // unit more than "TAP TO PLAY" fits that text but not the next word. The two spaces before the
    // line break end up in no line.
    const float playWidth = TextLayout::Measure(*_font, U"TAP TO PLAY", 40.0f);
    const auto lines =
        TextLayout::BreakLines(*_font, U"TAP TO PLAY AGAIN  \nNOW", 40.0f, playWidth + 1.0f);
    EXPECT_EQ(lines, (std::vector<std::u32string>{U"TAP TO PLAY", U"AGAIN", U"NOW"}));
    // A word wider than the room stays whole on its own line.
    EXPECT_EQ(TextLayout::BreakLines(*_font, U"GO SUPERCALIFRAGILISTIC", 40.0f, 60.0f),
              (std::vector<std::u32string>{U"GO", U"SUPERCALIFRAGILISTIC"}));
    // Two bytes give 0xE9 and three give 0x20AC. 0xFF can't begin a UTF-8 sequence, so it becomes
    // the replacement character 0xFFFD instead of ending the decoding.
    EXPECT_EQ(TextLayout::DecodeUtf8("Tip :\xC3\xA9\xE2\x82\xAC\xFF"),
              (std::u32string{U'T', U'i', U'p', U' ', U':', 0xE9, 0x20AC, 0xFFFD}));
}

TEST_F(UiText, LinesAlignInTheRectangleAndCapitalsSitInItsMiddle) {
    // A letter's rectangle is wider than the letter by the font's spread, scaled from the base
    // size to 40. Adding it on the left or taking it off on the right gives the edge of the letter
    // itself.
    const float pad = Font::Spread * 40.0f / Font::BaseSize;
    auto left = TextLayout::Arrange(*_font, Label("HUH", engine::TextAlignment::Left));
    ASSERT_EQ(left.size(), 3u);
    EXPECT_NEAR(left.front().rect.min.x + pad, 100.0f, 4.0f);
    auto right = TextLayout::Arrange(*_font, Label("HUH", engine::TextAlignment::Right));
    EXPECT_NEAR(right.back().rect.max.x - pad, 500.0f, 4.0f);
    auto centred = TextLayout::Arrange(*_font, Label("HUH", engine::TextAlignment::Center));
    // No pad is needed here: it is the same on both outer sides and cancels out in the average.
    EXPECT_NEAR((centred.front().rect.min.x + centred.back().rect.max.x) * 0.5f, 300.0f, 2.0f);
    // The H's image is its box padded evenly, so its middle is the capitals' middle.
    EXPECT_NEAR(centred.front().rect.Center().y, 250.0f, 1.0f);
}

TEST_F(UiText, AnOutlinedShadowedLabelIsThreePassesOfTheSameLetters) {
    UiLabel label = Label("WIN!", engine::TextAlignment::Center);
    label.bold = true;
    label.outlineWidth = 4.0f;
    label.shadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
    label.shadowOffset = {0.0f, 5.0f};
    engine::UiDrawList list;
    list.Add("Result", label);
    engine::SpriteLibrary sprites;
    engine::UiMesh mesh;
    engine::UiMeshBuilder(nullptr, _font.get()).Build(list, sprites, mesh);

    ASSERT_EQ(mesh.batches.size(), 1u);
    EXPECT_EQ(mesh.batches[0].texture, engine::UiTextureKind::BoldFont);
    const std::size_t letters = 4;
    // Four letters, four vertices each, three passes: 48 vertices and 72 indices. They share one
    // texture, so they fit in one batch.
    ASSERT_EQ(mesh.vertices.size(), letters * 4 * 3);
    EXPECT_EQ(mesh.batches[0].indexCount, letters * 6 * 3);
    // Shadow first (moved down), then the outline (a lower edge), then the fill.
    const float shadowEdge = mesh.vertices[0].params.x;
    // The passes lie one after another, 16 vertices each: the shadow starts at 0, the outline at
    // 16 and the fill at 32. All three indices point at the same corner of the W.
    const float outlineEdge = mesh.vertices[letters * 4].params.x;
    const float fillEdge = mesh.vertices[letters * 8].params.x;
    EXPECT_LT(outlineEdge, fillEdge);
    // The shadow has the edge of the outline, not of the fill, so it is as wide as the outlined
    // letters.
    EXPECT_FLOAT_EQ(shadowEdge, outlineEdge);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.y, mesh.vertices[letters * 8].position.y + 5.0f);
}

TEST(UiMesh, FillsCutTheShapeAndBatchesFollowTextures) {
    engine::SpriteLibrary sprites;
    sprites.Add("Coin", engine::SpriteImage{1, 1, {255, 200, 0, 255}});
    engine::UiShape bar;
    bar.rect = {{0.0f, 0.0f}, {200.0f, 20.0f}};
    bar.fillAmount = 0.25f;
    engine::UiShape level = bar;
    level.fillMethod = engine::FillMethod::Vertical;
    engine::UiShape ring = bar;
    ring.fillMethod = engine::FillMethod::Radial;
    ring.sprite = "Coin";
    engine::UiShape missing = bar;
    missing.sprite = "NoSuchSprite";
    engine::UiDrawList list;
    // The order fixes the vertex numbers below: bar 0 to 3, level 4 to 7, ring 8 to 11, missing 12
    // to 15. The bar is 200 by 20, so a quarter cuts it at x = 50, or at y = 20 - 5 = 15 from the
    // bottom.
    for (const engine::UiShape& shape : {bar, level, ring, missing}) {
        list.Add("Shape", shape);
    }
    engine::UiMesh mesh;
    engine::UiMeshBuilder(nullptr, nullptr).Build(list, sprites, mesh);

    ASSERT_EQ(mesh.vertices.size(), 16u);
    // Left to right: a quarter of the width, from the left edge.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 50.0f);
    // Bottom up (window y runs down): the lowest quarter.
    EXPECT_FLOAT_EQ(mesh.vertices[4].position.y, 15.0f);
    // Radial: the whole quad, cut by the shader at a quarter turn.
    EXPECT_FLOAT_EQ(mesh.vertices[10].position.x, 201.0f);
    // The fraction travels to the shader in params.w, since the corners of a radial fill don't
    // show it.
    EXPECT_FLOAT_EQ(mesh.vertices[8].params.w, 0.25f);
    // Plain, plain, sprite, and the unknown sprite drawn plain.
    ASSERT_EQ(mesh.batches.size(), 3u);
    // Only neighbours with the same texture share a batch. The first two quads make 12 indices;
    // the last plain one can't join them without being drawn before the coin.
    EXPECT_EQ(mesh.batches[0].texture, engine::UiTextureKind::White);
    EXPECT_EQ(mesh.batches[0].indexCount, 12u);
    EXPECT_EQ(mesh.batches[1].texture, engine::UiTextureKind::Sprite);
    EXPECT_EQ(mesh.batches[1].sprite, "Coin");
    EXPECT_EQ(mesh.batches[2].texture, engine::UiTextureKind::White);
}

}  // namespace
}  // namespace uitest
