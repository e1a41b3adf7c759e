/*
 * Builds the game's sound library into a content library and measures the sample data of the clips
 * it synthesises. A table gives the length of each clip and whether it loops. The test walks the
 * library's own name list, finds the clip by name, then checks length, peak, loudness and how the
 * clip behaves at its edges. The measuring helpers come from TestClips.h.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "content/procedural/SoundLibrary.h"
#include "engine/audio/TestClips.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/AudioClipAsset.h"
#include "engine/core/Runtime.h"

namespace audiotest {
namespace {

// The length must match to within one frame. The loop flag picks the loudness floor and the edge
// rule. Sixteen beats at 100 a minute last 16 * 60 / 100 = 9.6 s, and at 128 a minute 7.5 s.
struct Expected {
    double seconds;
    bool loop;
};

// Music loops are four whole bars, so they repeat on the beat.
const std::map<std::string, Expected> ExpectedClips = {
    {"MenuMusic", {16 * 60.0 / 100.0, true}},
    {"RunMusic", {16 * 60.0 / 128.0, true}},
    {"CollisionThud", {0.35, false}},
    {"CoinChime", {0.75, false}},
    {"WinFanfare", {2.2, false}},
    {"FailSting", {1.7, false}},
    {"ButtonTap", {0.09, false}},
};

TEST(SoundLibraryTest, EverySynthesisedClipHasItsLengthIsHeardAndStaysInRange) {
    engine::Runtime runtime;
    engine::ComponentRegistry registry;
    engine::ContentLibrary content(runtime, registry);
    content::SoundLibrary::AddTo(content);
    // Equal counts here and the lookup of each name below together catch a clip missing from
    // either side; the table must grow with the library.
    ASSERT_EQ(content::SoundLibrary::Names().size(), ExpectedClips.size());

    for (const std::string& name : content::SoundLibrary::Names()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ExpectedClips.count(name), 1u);
        const Expected& expected = ExpectedClips.at(name);
        const auto clip = content.FindAsset<engine::AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_NEAR(clip->LengthSeconds(), expected.seconds, 1.0 / FramesPerSecond);

        const std::vector<float>& samples = clip->Samples();
        float peak = 0.0f;
        for (float sample : samples) {
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        // Heard, not a blip: loud for a good part of its length.
        EXPECT_GT(Rms(samples), expected.loop ? 0.05 : 0.02);

        const int channels = clip->Channels();
        // Takes the first and last channel, which covers both sides of a stereo clip; for mono the
        // two calls measure the same channel.
        const float steepest = std::max(LargestJump(samples, channels, 0),
                                        LargestJump(samples, channels, channels - 1));
        if (expected.loop) {
            // Round the seam no steeper than anywhere inside.
            for (int c = 0; c < channels; ++c) {
                // Compares the first frame with the last, channel by channel: in stereo, sample 0
                // meets size - 2 and sample 1 meets size - 1.
                const float seam =
                    std::abs(samples[static_cast<std::size_t>(c)] -
                             samples[samples.size() - static_cast<std::size_t>(channels - c)]);
                EXPECT_LE(seam, steepest);
            }
        } else {
            // A one-shot starts and ends at rest, so it can be cut in anywhere.
            EXPECT_LT(std::abs(samples.front()), 0.01f);
            EXPECT_EQ(samples.back(), 0.0f);
        }
    }
}

}  // namespace
}  // namespace audiotest
