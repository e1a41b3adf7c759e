/*
 * Checks the mapping between window pixels, with y down, and a 720 × 1280 reference screen, with y
 * up, that is shown whole and centred in the window. Each WindowCase states the expected scale and
 * offset, from which the test derives the points it maps in both directions.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "engine/input/ScreenMapping.h"

namespace {

using engine::ScreenMapping;

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct WindowCase {
    const char* name;
    glm::vec2 windowSize;
    float scale;
    // Window pixel of the picture's top-left corner.
    glm::vec2 offset;
};

// The case's name stands for it in test names and messages.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenMappingTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ScreenMappingTest, ThePictureFitsTheWindowCentredAndUpsideUp) {
    const WindowCase& window = GetParam();
    const ScreenMapping mapping(window.windowSize);
    EXPECT_FLOAT_EQ(mapping.Scale(), window.scale);
    ExpectNear(mapping.Offset(), window.offset);

    const glm::vec2 picture = glm::vec2(720, 1280) * window.scale;
    // Top-left of the picture is the reference's top-left; y grows upwards.
    ExpectNear(mapping.ToReference(window.offset), {0, 1280});
    ExpectNear(mapping.ToReference(window.offset + picture), {720, 0});
    ExpectNear(mapping.ToReference(window.offset + picture * 0.5f), {360, 640});
    ExpectNear(mapping.ToReference(window.offset + glm::vec2(0, picture.y * 0.25f)), {0, 960});
    // A quarter across and a quarter up from the bottom, which is three quarters down in window
    // pixels.
    ExpectNear(mapping.ToWindow({180, 320}), window.offset + picture * glm::vec2(0.25f, 0.75f));
}

// In the wide case the scale is 1080 / 1280 = 0.84375, the picture is 607.5 wide and each bar
// 656.25. A window without area falls back to scale 1.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenMappingTest,
    ::testing::Values(WindowCase{"Reference", {720, 1280}, 1.0f, {0, 0}},
                      WindowCase{"HalfSize", {360, 640}, 0.5f, {0, 0}},
                      WindowCase{"WideBarsLeftAndRight",
                                 {1920, 1080},
                                 1080.0f / 1280.0f,
                                 {(1920 - 720 * 1080.0f / 1280.0f) / 2, 0}},
                      WindowCase{"TallBarsAboveAndBelow", {720, 1680}, 1.0f, {0, 200}},
                      WindowCase{"NoAreaMapsOneToOne", {0, 0}, 1.0f, {0, 0}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST(ScreenMappingBarsTest, PointsInTheBarsLieOutsideTheReferenceScreen) {
    // Scale 1 leaves bars of 360 on each side, so x = 100 maps to -260 and x = 1400 to 1040.
    const ScreenMapping mapping({1440, 1280});
    EXPECT_LT(mapping.ToReference({100, 640}).x, 0.0f);
    EXPECT_GT(mapping.ToReference({1400, 640}).x, 720.0f);
}

}  // namespace
