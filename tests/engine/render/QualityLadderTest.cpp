#include "engine/render/QualityLadder.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::QualityChoice;
using engine::QualityLadder;
using engine::QualityLevel;

constexpr float Ms = 0.001f;

// Feeds `seconds` worth of frames of `frameSeconds` each; returns the levels stepped to.
std::vector<QualityLevel> Feed(QualityLadder& ladder, float frameSeconds, float seconds) {
    std::vector<QualityLevel> steps;
    for (float elapsed = 0.0f; elapsed < seconds; elapsed += frameSeconds) {
        if (ladder.RecordFrame(frameSeconds)) {
            steps.push_back(ladder.Current());
        }
    }
    return steps;
}

TEST(QualityLadderTest, AutoStartsAtHighAndStepsDownOneLevelAtATimeWhileFramesStaySlow) {
    QualityLadder ladder(QualityChoice::Auto);
    EXPECT_EQ(ladder.Current(), QualityLevel::High);

    // Under a second of slow frames is not yet "a while".
    EXPECT_TRUE(Feed(ladder, 60 * Ms, 0.9f).empty());
    EXPECT_EQ(ladder.Current(), QualityLevel::High);

    // Each level is judged on its own frames: a second more for each step, then low is
    // the floor however slow the frames stay.
    const std::vector<QualityLevel> steps = Feed(ladder, 60 * Ms, 10.0f);
    EXPECT_EQ(steps, (std::vector<QualityLevel>{QualityLevel::Medium, QualityLevel::Low}));
}

TEST(QualityLadderTest, SingleSlowFramesSuchAsALevelLoadDoNotStepDown) {
    QualityLadder ladder(QualityChoice::Auto);
    std::vector<QualityLevel> steps;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        // A 200 ms stall every second, and the usual 20 ms in between.
        const float seconds = frame % 50 == 0 ? 200 * Ms : 20 * Ms;
        if (ladder.RecordFrame(seconds)) {
            steps.push_back(ladder.Current());
        }
    }
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(ladder.Current(), QualityLevel::High);
}

TEST(QualityLadderTest, FramesJustUnderTheTargetNeitherStepDownNorUp) {
    QualityLadder ladder(QualityChoice::Auto);
    ASSERT_EQ(Feed(ladder, 60 * Ms, 1.1f).size(), 1u);
    ASSERT_EQ(ladder.Current(), QualityLevel::Medium);
    // 30 ms is within the 33 ms target but too close to it to try a dearer level.
    EXPECT_TRUE(Feed(ladder, 30 * Ms, 120.0f).empty());
    EXPECT_EQ(ladder.Current(), QualityLevel::Medium);
}

TEST(QualityLadderTest, StepsUpOnlyAfterALongGoodStretch) {
    QualityLadder ladder(QualityChoice::Auto);
    Feed(ladder, 60 * Ms, 2.1f);
    ASSERT_EQ(ladder.Current(), QualityLevel::Low);

    EXPECT_TRUE(Feed(ladder, 10 * Ms, 9.0f).empty());
    EXPECT_EQ(Feed(ladder, 10 * Ms, 2.5f), std::vector<QualityLevel>{QualityLevel::Medium});
    EXPECT_EQ(Feed(ladder, 10 * Ms, 12.0f), std::vector<QualityLevel>{QualityLevel::High});
    EXPECT_TRUE(Feed(ladder, 10 * Ms, 60.0f).empty());
}

TEST(QualityLadderTest, AStepUpThatIsTooSlowWaitsTwiceAsLongBeforeTheNextTry) {
    QualityLadder ladder(QualityChoice::Auto);
    Feed(ladder, 60 * Ms, 1.1f);
    ASSERT_EQ(ladder.Current(), QualityLevel::Medium);

    // Medium draws in 15 ms, high in 45 ms: a machine where high never fits.
    auto frameAt = [](QualityLevel level) {
        return level == QualityLevel::High ? 45 * Ms : 15 * Ms;
    };
    std::vector<float> tries;
    float clock = 0.0f;
    for (; clock < 400.0f; clock += frameAt(ladder.Current())) {
        const QualityLevel before = ladder.Current();
        if (ladder.RecordFrame(frameAt(before)) && ladder.Current() == QualityLevel::High) {
            tries.push_back(clock);
        }
    }
    // Tries after about 10, 20, 40, 80, 160 and then every 160 s of good frames: the
    // time spent at the level that does not fit shrinks to under 1 % of the run.
    ASSERT_GE(tries.size(), 4u);
    for (std::size_t i = 2; i < tries.size(); ++i) {
        EXPECT_GT(tries[i] - tries[i - 1], 1.8f * (tries[i - 1] - tries[i - 2]) - 2.0f)
            << "try " << i;
    }
    EXPECT_LE(tries.size(), 6u);
    EXPECT_EQ(ladder.Current(), QualityLevel::Medium);
}

// Each frame at a level that does not fit is a stutter: a step up that turns out far too
// slow is taken back within a few frames, where a step down from a level the run started
// at waits a second to be sure.
TEST(QualityLadderTest, AStepUpThatDoesNotFitIsTakenBackWithinAFewFrames) {
    // Good frames at low until the moment it steps up.
    auto steppedUpFromLow = [] {
        auto ladder = std::make_unique<QualityLadder>(QualityChoice::Auto);
        Feed(*ladder, 60 * Ms, 2.1f);
        EXPECT_EQ(ladder->Current(), QualityLevel::Low);
        for (int frame = 0; frame < 2000 && !ladder->RecordFrame(10 * Ms); ++frame) {
        }
        EXPECT_EQ(ladder->Current(), QualityLevel::Medium);
        return ladder;
    };
    const std::unique_ptr<QualityLadder> tooSlow = steppedUpFromLow();
    QualityLadder& ladder = *tooSlow;

    int framesAtMedium = 0;
    while (ladder.Current() == QualityLevel::Medium && framesAtMedium < 100) {
        ++framesAtMedium;
        ladder.RecordFrame(85 * Ms);
    }
    EXPECT_EQ(ladder.Current(), QualityLevel::Low);
    EXPECT_LE(framesAtMedium, 3);

    // A step up that fits stays, and after its trial a single slow frame does not undo it.
    const std::unique_ptr<QualityLadder> fitting = steppedUpFromLow();
    QualityLadder& fits = *fitting;
    EXPECT_TRUE(Feed(fits, 20 * Ms, 2.0f).empty());
    EXPECT_FALSE(fits.RecordFrame(200 * Ms));
    EXPECT_TRUE(Feed(fits, 20 * Ms, 2.0f).empty());
    EXPECT_EQ(fits.Current(), QualityLevel::Medium);
}

TEST(QualityLadderTest, AFixedChoiceHoldsItsLevelWhateverTheFrameTime) {
    const std::pair<QualityChoice, QualityLevel> cases[] = {
        {QualityChoice::Low, QualityLevel::Low},
        {QualityChoice::Medium, QualityLevel::Medium},
        {QualityChoice::High, QualityLevel::High},
    };
    for (const auto& [choice, level] : cases) {
        SCOPED_TRACE(static_cast<int>(choice));
        QualityLadder ladder(choice);
        EXPECT_EQ(ladder.Current(), level);
        EXPECT_TRUE(Feed(ladder, 200 * Ms, 30.0f).empty());
        EXPECT_TRUE(Feed(ladder, 1 * Ms, 60.0f).empty());
        EXPECT_EQ(ladder.Current(), level);
    }
}

TEST(QualityLadderTest, ChoosingAgainStartsOverFromTheChoicesLevel) {
    QualityLadder ladder(QualityChoice::Auto);
    Feed(ladder, 60 * Ms, 2.1f);
    ASSERT_EQ(ladder.Current(), QualityLevel::Low);
    ladder.Choose(QualityChoice::Medium);
    EXPECT_EQ(ladder.Current(), QualityLevel::Medium);
    ladder.Choose(QualityChoice::Auto);
    EXPECT_EQ(ladder.Current(), QualityLevel::High);
    EXPECT_EQ(ladder.Choice(), QualityChoice::Auto);
}

TEST(QualityLadderTest, TheLevelsCostLessFromHighToLow) {
    const engine::QualitySettings high = engine::SettingsFor(QualityLevel::High);
    const engine::QualitySettings medium = engine::SettingsFor(QualityLevel::Medium);
    const engine::QualitySettings low = engine::SettingsFor(QualityLevel::Low);
    EXPECT_EQ(high.samples, 4);
    EXPECT_EQ(medium.samples, 2);
    EXPECT_EQ(low.samples, 0);
    EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_FLOAT_EQ(high.renderScale, 1.0f);
    EXPECT_LT(medium.renderScale, high.renderScale);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_FLOAT_EQ(low.anisotropy, 1.0f);
    EXPECT_GE(high.anisotropy, medium.anisotropy);
    EXPECT_GT(medium.anisotropy, low.anisotropy);
}

TEST(QualityLadderTest, ChoicesReadBackFromTheirNames) {
    for (QualityChoice choice :
         {QualityChoice::Auto, QualityChoice::Low, QualityChoice::Medium, QualityChoice::High}) {
        EXPECT_EQ(engine::QualityChoiceNamed(engine::QualityChoiceName(choice)), choice);
    }
    EXPECT_FALSE(engine::QualityChoiceNamed("ultra"));
}

}  // namespace
}  // namespace enginetest
