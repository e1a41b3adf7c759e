/*
 * Renders clips from JSON scores and measures the samples: pitch, timing, level, panning and how a
 * loop joins up. Each score is added to a content library and looked up as an audio clip, so
 * reading, checking and synthesis are covered together. The final test feeds in broken scores and
 * checks that the error says which clip and which field is at fault.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/TestClips.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/AudioClipAsset.h"
#include "engine/core/Runtime.h"

namespace audiotest {
namespace {

using nlohmann::json;

// Scores go through the content like any clip a file would name.
class ClipSynthesiserTest : public ::testing::Test {
protected:
    // The library has to know the clip kind before a score can be looked up as one.
    ClipSynthesiserTest() { _content.RegisterAssetKind<engine::AudioClip>(); }

    // Reuses one asset name, so a test that renders twice relies on the later score taking the
    // place of the earlier one. Clips already handed out stay alive through their shared pointer.
    std::shared_ptr<engine::AudioClip> Render(const json& score) {
        _content.AddAsset("clips", "Test", score);
        return _content.FindAsset<engine::AudioClip>("Test");
    }

    // Builds the smallest useful score: one instrument called "voice" and one note. The default
    // pitch of 69 is A at 440 Hz in MIDI numbering. The extra braces around the note make `notes`
    // an array holding one object.
    static json OneNote(json instrument, double seconds, double at, double length,
                        double pitch = 69.0) {
        return {
            {"seconds", seconds},
            {"instruments", {{"voice", std::move(instrument)}}},
            {"notes", {{{"instrument", "voice"}, {"at", at}, {"for", length}, {"pitch", pitch}}}}};
    }

    engine::Runtime _runtime;
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
};

TEST_F(ClipSynthesiserTest, ANoteSoundsAtItsPitchForItsTimeInAClipOfTheScoresLength) {
    // A 440 Hz sine crosses zero upwards 440 times a second.
    const auto clip = Render(OneNote({{"wave", "sine"}, {"release", 0.1}}, 1.5, 0.25, 1.0, 69.0));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Test");
    EXPECT_EQ(clip->Channels(), 1);
    // 1.5 s × 44100 = 66150 frames: the length comes from the score and not from where the note
    // ends.
    EXPECT_EQ(clip->FrameCount(), 66150u);
    const std::vector<float>& samples = clip->Samples();
    int upwardCrossings = 0;
    // Counts over the half second from 0.5 to 1.0 s, well inside the note, which gives 440 / 2 =
    // 220 crossings. One more or less depends on where the wave stands at the edges.
    for (std::size_t i = FramesPerSecond / 2; i < FramesPerSecond; ++i) {
        upwardCrossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(upwardCrossings, 220, 1);

    // Silent before the note and after its release, normalised to the default peak.
    const auto noteStart = static_cast<std::size_t>(0.25 * FramesPerSecond);
    // The note ends at 0.25 + 1.0 s and its release at 1.35 s; the further 0.01 s is slack.
    const auto releaseEnd = static_cast<std::size_t>(1.36 * FramesPerSecond);
    float loudest = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i < noteStart || i > releaseEnd) {
            ASSERT_EQ(samples[i], 0.0f) << i;
        }
        loudest = std::max(loudest, std::abs(samples[i]));
    }
    EXPECT_NEAR(loudest, 0.9f, 1e-5f);
    // The attack rises, it does not jump.
    EXPECT_LT(LargestJump(samples, 1, 0), 2.0 * M_PI * 440.0 / FramesPerSecond);
}

TEST_F(ClipSynthesiserTest, ALoopsTailRingsOnIntoItsStartSoItRepeatsWithoutASeam) {
    const json ringing = {{"wave", "triangle"}, {"release", 0.4}, {"reverb", 0.5}};
    // The note stops at 0.9 s and its release lasts until 1.3 s, so 0.3 s of it, and the reverb
    // with it, lie beyond the clip's one second. A loop has to carry that part round to its start.
    json score = OneNote(ringing, 1.0, 0.7, 0.2, 60.0);
    score["reverb"] = {{"room", 0.8}};
    const auto once = Render(score);
    score["loop"] = true;
    const auto looped = Render(score);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(looped->FrameCount(), once->FrameCount());

    const std::vector<float>& a = once->Samples();
    const std::vector<float>& b = looped->Samples();
    // The first 4410 frames are 0.1 s. The note begins at 0.7 s, so any sound there can only be
    // the carried tail.
    const std::vector<float> onceStart(a.begin(), a.begin() + 4410);
    const std::vector<float> loopStart(b.begin(), b.begin() + 4410);
    EXPECT_EQ(Rms(onceStart), 0.0);
    EXPECT_GT(Rms(loopStart), 0.01);
    // From the end back round to the start is as smooth as anywhere in the clip.
    const float seam = std::abs(b.front() - b.back());
    // The seam is held against the clip's own largest step, with a sliver of room for rounding, so
    // no fixed limit has to suit the waveform.
    EXPECT_LE(seam, LargestJump(b, 1, 0) + 1e-6f);
    // A one-shot ends in silence whatever still rings.
    EXPECT_EQ(a.back(), 0.0f);
}

TEST_F(ClipSynthesiserTest, StereoPlacesInstrumentsAndNoiseIsTheSameEveryTime) {
    // A pan of 1.0 is fully right, so the left side should hold nothing.
    json score = OneNote({{"wave", "noise"}, {"pan", 1.0}}, 0.2, 0.0, 0.1);
    score["stereo"] = true;
    score["peak"] = 0.5;
    const auto first = Render(score);
    const auto second = Render(score);
    ASSERT_EQ(first->Channels(), 2);
    // Noise must come out sample for sample the same from the same score, so the comparison is
    // exact.
    EXPECT_EQ(first->Samples(), second->Samples());
    float left = 0.0f;
    float right = 0.0f;
    // FrameCount counts pairs, not floats: 0.2 s is 8820 frames but 17640 samples, left at i * 2
    // and right just after it.
    for (std::size_t i = 0; i < first->FrameCount(); ++i) {
        left = std::max(left, std::abs(first->Samples()[i * 2]));
        right = std::max(right, std::abs(first->Samples()[i * 2 + 1]));
    }
    EXPECT_LT(left, 1e-6f);
    EXPECT_NEAR(right, 0.5f, 1e-5f);
}

TEST_F(ClipSynthesiserTest, AnUnsoundScoreIsAContentErrorNamingTheClipAndTheField) {
    const json tone = {{"wave", "sine"}};
    struct Case {
        json score;
        std::string field;
        std::string what;
    };
    // Each entry is a score with one fault, the path of the field to be named and a piece of the
    // expected message. An empty path means the fault lies with the score as a whole. Paths join
    // names with dots and count notes from zero: in "notes[1].at" the second note starts at 1.0 s,
    // which is already too late in a clip of 1 s.
    const Case cases[] = {
        {json::array(), "", "expected a score"},
        {{{"instruments", json::object()}}, "", "needs \"seconds\""},
        {{{"seconds", 0}}, "seconds", "from 0.001 to 60"},
        {{{"seconds", 1}, {"tempo", 120}}, "tempo", "unknown field"},
        {{{"seconds", 1}, {"instruments", {{"lead", {{"wave", "kazoo"}}}}}},
         "instruments.lead.wave",
         "one of sine, triangle"},
        {{{"seconds", 1}, {"instruments", {{"lead", {{"unison", 2.5}}}}}},
         "instruments.lead.unison",
         "whole number"},
        {{{"seconds", 1}, {"instruments", {{"lead", {{"sustain", 2}}}}}},
         "instruments.lead.sustain",
         "from 0 to 1"},
        {{{"seconds", 1}, {"instruments", {{"lead", {{"glide", 1}}}}}},
         "instruments.lead.glide",
         "unknown field"},
        {{{"seconds", 1}, {"instruments", {{"lead", tone}}}, {"notes", {{{"at", 0}}}}},
         "notes[0]",
         "needs an \"instrument\""},
        {{{"seconds", 1}, {"notes", {{{"instrument", "drums"}}}}},
         "notes[0].instrument",
         "no instrument 'drums'"},
        {{{"seconds", 1},
          {"instruments", {{"lead", tone}}},
          {"notes", {{{"instrument", "lead"}}, {{"instrument", "lead"}, {"at", 1.0}}}}},
         "notes[1].at",
         "after the clip has ended"},
        {{{"seconds", 1}, {"echo", {{"seconds", 0.3}, {"feedback", 1.2}}}},
         "echo.feedback",
         "from 0 to 0.95"},
        {{{"seconds", 1}, {"reverb", {{"size", 1}}}}, "reverb.size", "unknown field"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.score.dump());
        // Stands outside the try block: adding a broken score is expected to succeed, and the
        // error comes when the clip is looked up.
        _content.AddAsset("clips", "Broken", test.score);
        try {
            _content.FindAsset<engine::AudioClip>("Broken");
            ADD_FAILURE() << "the score was accepted";
        } catch (const engine::ContentError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the file and the object.
            EXPECT_EQ(message.rfind("clips/Broken.json: object 'Broken'", 0), 0u) << message;
            if (!test.field.empty()) {
                EXPECT_NE(message.find("field '" + test.field + "'"), std::string::npos) << message;
            }
            EXPECT_NE(message.find(test.what), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace audiotest
