/*
 * Checks how per-frame costs become a summary of recent frames. Add collects seconds for the frame
 * in progress, FinishFrame closes it with its total length, and Recent averages the closed frames
 * inside a time window, giving costs in milliseconds.
 */
#include "engine/core/FrameTimings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The cost belongs to a frame that was never finished, so every figure stays at zero.
TEST(FrameTimingsTest, NothingIsReportedBeforeTheFirstFrameEnds) {
    FrameTimings timings;
    timings.Add(FrameCost::Physics, 0.004);
    const FrameTimings::Summary summary = timings.Recent();
    EXPECT_EQ(summary.framesPerSecond, 0.0);
    EXPECT_EQ(summary.frameP99Ms, 0.0);
    EXPECT_EQ(summary.physicsMs, 0.0);
}

// Costs are divided by all frames, also those without that cost: physics gives (4 + 0) / 2 = 2 ms
// and rendering (0 + 10) / 2 = 5 ms.
TEST(FrameTimingsTest, EachCostIsAMeanPerFrameOfTheFramesItWasSpentIn) {
    FrameTimings timings;
    // Two frames: physics 4 ms then none, navigation twice 1 ms, and so on.
    timings.Add(FrameCost::Physics, 0.004);
    timings.Add(FrameCost::Navigation, 0.001);
    timings.Add(FrameCost::Game, 0.002);
    timings.Add(FrameCost::Game, 0.002);
    timings.FinishFrame(0.020);
    timings.Add(FrameCost::Navigation, 0.001);
    timings.Add(FrameCost::Rendering, 0.010);
    timings.FinishFrame(0.020);
    const FrameTimings::Summary summary = timings.Recent();
    EXPECT_NEAR(summary.framesPerSecond, 50.0, 1e-9);
    EXPECT_NEAR(summary.physicsMs, 2.0, 1e-9);
    EXPECT_NEAR(summary.navigationMs, 1.0, 1e-9);
    EXPECT_NEAR(summary.gameMs, 2.0, 1e-9);
    EXPECT_NEAR(summary.renderingMs, 5.0, 1e-9);
}

TEST(FrameTimingsTest, TheP99IsTheFrameThatNinetyNineInAHundredDoNotExceed) {
    FrameTimings timings;
    // 98 quick frames and two hitches: the 99th of 100 is the first hitch.
    for (int frame = 0; frame < 98; ++frame) {
        timings.FinishFrame(0.010);
    }
    timings.FinishFrame(0.050);
    timings.FinishFrame(0.080);
    const FrameTimings::Summary summary = timings.Recent();
    EXPECT_NEAR(summary.frameP99Ms, 50.0, 1e-9);
    // The total is 98 × 0.010 + 0.050 + 0.080 = 1.11 s.
    EXPECT_NEAR(summary.framesPerSecond, 100.0 / 1.11, 1e-9);
}

TEST(FrameTimingsTest, OnlyTheLastSecondsCount) {
    FrameTimings timings;
    // A slow stretch long ago, then more than the window of quick frames.
    for (int frame = 0; frame < 10; ++frame) {
        timings.Add(FrameCost::Rendering, 0.1);
        timings.FinishFrame(0.5);
    }
    for (int frame = 0; frame < 300; ++frame) {
        timings.FinishFrame(0.01);
    }
    const FrameTimings::Summary summary = timings.Recent();
    EXPECT_NEAR(summary.framesPerSecond, 100.0, 1e-6);
    EXPECT_NEAR(summary.frameP99Ms, 10.0, 1e-9);
    // Compared exactly: frames that left the window may not leave even a rounding remainder.
    EXPECT_EQ(summary.renderingMs, 0.0);
}

// The long frame pushes out the short one but is itself kept, giving 1 / 5 = 0.2 frames per
// second.
TEST(FrameTimingsTest, AFrameLongerThanTheWindowStillCounts) {
    FrameTimings timings;
    timings.FinishFrame(0.01);
    timings.FinishFrame(5.0);
    const FrameTimings::Summary summary = timings.Recent();
    EXPECT_NEAR(summary.framesPerSecond, 0.2, 1e-9);
    EXPECT_NEAR(summary.frameP99Ms, 5000.0, 1e-9);
}

}  // namespace
}  // namespace engine
