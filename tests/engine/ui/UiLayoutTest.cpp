/*
 * Checks where UI elements land, from the arithmetic of a single RectTransform up to the shapes a
 * canvas hands to the drawing backend. The placement cases call Place directly with a fixed
 * parent. The other tests build a UiTestWorld, run frames and read the drawn shapes by object
 * name, so they cover parenting, scaling and the fit to the window as well. Layout uses a
 * reference screen of 720 by 1280 with y running up, while drawn shapes are in window coordinates
 * with y running down, so expected rectangles are flipped vertically.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <glm/vec2.hpp>

#include "UiTestWorld.h"
#include "engine/ui/RectTransform.h"

namespace uitest {
namespace {

using engine::RectTransform;
using engine::UiRect;

// One set of RectTransform values and the rectangle they must give. Anchors and pivot are
// fractions, of the parent and of the element itself; positions and sizes are lengths.
struct PlacementCase {
    const char* what;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    // Offset of the pivot from its reference point, which lies between the two anchors at the
    // pivot's own fraction.
    glm::vec2 anchoredPosition;
    // Added to the distance between the anchors, so it is the full size when they coincide and a
    // margin when they are apart.
    glm::vec2 size;
    // Lower corner first, then upper corner, in the same coordinates as the parent.
    UiRect expected;
};

// Lets GoogleTest show the description instead of the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.what;
}

class RectPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RectPlacement, PlacesInsideTheParent) {
    const PlacementCase& c = GetParam();
    RectTransform rect;
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.size = c.size;
    // The parent is 400 by 800 and does not start at the origin, so leaving out its position or
    // mixing up its axes changes the result.
    const UiRect parent{{100.0f, 200.0f}, {500.0f, 1000.0f}};
    EXPECT_EQ(rect.Place(parent), c.expected) << c.what;
}

// In the first case the anchor point is (300, 600), and half of 100 by 50 on either side gives
// (250, 575) to (350, 625). In the stretched case the anchors span 400 by 800; adding -40 leaves
// 360 by 760, which is 20 less on each side. The bar has no anchor span in height, so its 100
// comes from size alone and hangs down from the top because the pivot's y is 1.
INSTANTIATE_TEST_SUITE_P(Cases, RectPlacement,
                         ::testing::Values(PlacementCase{"centred point anchor",
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {0.0f, 0.0f},
                                                         {100.0f, 50.0f},
                                                         {{250.0f, 575.0f}, {350.0f, 625.0f}}},
                                           PlacementCase{"moved from the centre",
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {10.0f, -20.0f},
                                                         {100.0f, 50.0f},
                                                         {{260.0f, 555.0f}, {360.0f, 605.0f}}},
                                           PlacementCase{"top-right corner, pivot on the corner",
                                                         {1.0f, 1.0f},
                                                         {1.0f, 1.0f},
                                                         {1.0f, 1.0f},
                                                         {-10.0f, -10.0f},
                                                         {100.0f, 50.0f},
                                                         {{390.0f, 940.0f}, {490.0f, 990.0f}}},
                                           PlacementCase{"stretched, inset by a negative size",
                                                         {0.0f, 0.0f},
                                                         {1.0f, 1.0f},
                                                         {0.5f, 0.5f},
                                                         {0.0f, 0.0f},
                                                         {-40.0f, -40.0f},
                                                         {{120.0f, 220.0f}, {480.0f, 980.0f}}},
                                           PlacementCase{"a bar across the top",
                                                         {0.0f, 1.0f},
                                                         {1.0f, 1.0f},
                                                         {0.5f, 1.0f},
                                                         {0.0f, 0.0f},
                                                         {0.0f, 100.0f},
                                                         {{100.0f, 900.0f}, {500.0f, 1000.0f}}}));

TEST(UiLayout, AWindowWithNoAreaIsGivenNothingToDrawYetTheButtonsStillTakeTaps) {
    UiTestWorld world;
    // A window with no area leaves no room for the picture, so any scale taken from it is zero.
    // Layout and taps must not depend on that scale.
    world.Backend().SetWindowSize({0.0f, 0.0f});
    engine::Canvas& canvas = world.MakeCanvas("Canvas");
    engine::Button& play = world.MakeButton("Play", canvas.GetGameObject(), {360.0f, 640.0f});
    int clicks = 0;
    play.Clicked.Subscribe([&clicks] { ++clicks; });

    world.RunFrames(2);
    EXPECT_TRUE(world.Drawn("Play").empty());
    EXPECT_EQ(world.Backend().FramesDrawn(), 2) << "the backend still closes every frame";
    // The point is the button's centre on the reference screen, so the tap counts if the button
    // kept its place there.
    world.Tap({360.0f, 640.0f});
    EXPECT_EQ(clicks, 1);

    // Drawing must come back with the next frame once the window has an area, without building the
    // canvas again.
    world.Backend().SetWindowSize({720.0f, 1280.0f});
    world.RunFrames(1);
    EXPECT_FALSE(world.Drawn("Play").empty());
}

TEST(UiLayout, ChildrenAreLaidOutInsideTheirParentsAndScaledWithThem) {
    UiTestWorld world;
    engine::Canvas& canvas = world.MakeCanvas("Canvas");
    // Centred on (360, 640), so it covers x 160 to 560 and y 540 to 740 on the reference screen.
    engine::GameObject& panel =
        world.MakeElement("Panel", canvas.GetGameObject(), {360.0f, 640.0f}, {400.0f, 200.0f});
    panel.AddComponent<engine::Image>();
    engine::GameObject& badge = world.GetRuntime().CreateObject("Badge");
    badge.SetParent(&panel, false);
    auto& rect = badge.AddComponent<RectTransform>();
    // Both anchors are the panel's top-right corner, (560, 740), and the badge is centred on it.
    // It therefore reaches 20 units outside the panel on two sides.
    rect.anchorMin = rect.anchorMax = {1.0f, 1.0f};
    rect.size = {40.0f, 40.0f};
    badge.AddComponent<engine::Image>();

    world.RunFrames(1);
    // Window y runs down: the panel's top edge (reference y 740) is window y 540.
    ASSERT_NE(world.DrawnShape("Badge"), nullptr);
    // The badge covers y 720 to 760 on the reference screen. Taken from 1280, that becomes 520 to
    // 560 in the window.
    EXPECT_EQ(world.DrawnShape("Badge")->rect, (UiRect{{540.0f, 520.0f}, {580.0f, 560.0f}}));

    // A tween that doubles the panel doubles what it holds, about the panel's pivot.
    panel.SetLocalScale({2.0f, 2.0f, 1.0f});
    world.RunFrames(1);
    // At 800 by 400 around the same centre the panel is wider than the window. The rectangle is
    // expected in full, negative x included, and not cut to the window.
    EXPECT_EQ(world.DrawnShape("Panel")->rect, (UiRect{{-40.0f, 440.0f}, {760.0f, 840.0f}}));
    // The badge's centre was (200, 100) from the panel's pivot and is now (400, 200) from it, at
    // (760, 840). With its size doubled to 80 it covers y 800 to 880, which is window y 400 to
    // 480.
    EXPECT_EQ(world.DrawnShape("Badge")->rect, (UiRect{{720.0f, 400.0f}, {800.0f, 480.0f}}));
}

// A window size and the window rectangles expected for it, with y running down.
struct WindowCase {
    glm::vec2 window;
    // Where the whole reference screen and a 100×100 square in its bottom-left corner land.
    UiRect screen;
    UiRect corner;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.window.x << "x" << c.window.y;
}

class UiLetterbox : public ::testing::TestWithParam<WindowCase> {};

// The scale is the smaller of window width / 720 and window height / 1280, and the space left over
// is split evenly between the two sides. A full-screen background shows the picture's edges, and a
// small square shows scale, offset and vertical flip together.
TEST_P(UiLetterbox, TheReferenceScreenIsScaledToFitAndCentred) {
    const WindowCase& c = GetParam();
    UiTestWorld world;
    world.Backend().SetWindowSize(c.window);
    engine::Canvas& canvas = world.MakeCanvas("Canvas");
    engine::GameObject& background = world.GetRuntime().CreateObject("Background");
    background.SetParent(&canvas.GetGameObject(), false);
    auto& stretch = background.AddComponent<RectTransform>();
    stretch.anchorMin = {0.0f, 0.0f};
    stretch.anchorMax = {1.0f, 1.0f};
    // With the anchors on opposite corners, a size of zero means no margin, so the background
    // fills the canvas exactly.
    stretch.size = {0.0f, 0.0f};
    background.AddComponent<engine::Image>().cornerRadius = 10.0f;
    // Centre and size put the square at 0 to 100 on both axes of the reference screen.
    world.MakeElement("Corner", canvas.GetGameObject(), {50.0f, 50.0f}, {100.0f, 100.0f})
        .AddComponent<engine::Image>();

    world.RunFrames(1);
    ASSERT_NE(world.DrawnShape("Background"), nullptr);
    EXPECT_EQ(world.DrawnShape("Background")->rect, c.screen);
    EXPECT_EQ(world.DrawnShape("Corner")->rect, c.corner);
    // Lengths scale with the picture.
    const float scale = c.screen.Size().x / 720.0f;
    // A radius of 10 becomes 15 in the 1080 by 1920 window and 5 in the 360 by 1280 one.
    EXPECT_FLOAT_EQ(world.DrawnShape("Background")->cornerRadius, 10.0f * scale);
}

// For 1440 by 1280 the ratios are 2 and 1, so the scale is 1 and the spare 720 leaves 360 on each
// side. For 360 by 1280 they are 0.5 and 1, so the picture is 360 by 640 with 320 above and below,
// and the square becomes 50 wide, ending at the picture's bottom edge, 960.
INSTANTIATE_TEST_SUITE_P(Windows, UiLetterbox,
                         ::testing::Values(WindowCase{{720.0f, 1280.0f},
                                                      {{0.0f, 0.0f}, {720.0f, 1280.0f}},
                                                      {{0.0f, 1180.0f}, {100.0f, 1280.0f}}},
                                           WindowCase{{1080.0f, 1920.0f},
                                                      {{0.0f, 0.0f}, {1080.0f, 1920.0f}},
                                                      {{0.0f, 1770.0f}, {150.0f, 1920.0f}}},
                                           // Wider than the picture: bars left and right.
                                           WindowCase{{1440.0f, 1280.0f},
                                                      {{360.0f, 0.0f}, {1080.0f, 1280.0f}},
                                                      {{360.0f, 1180.0f}, {460.0f, 1280.0f}}},
                                           // Taller: bars above and below.
                                           WindowCase{{360.0f, 1280.0f},
                                                      {{0.0f, 320.0f}, {360.0f, 960.0f}},
                                                      {{0.0f, 910.0f}, {50.0f, 960.0f}}}));

}  // namespace
}  // namespace uitest
