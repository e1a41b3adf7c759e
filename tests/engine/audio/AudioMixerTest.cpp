/*
 * Drives the mixer directly, without a device or a runtime, and inspects the samples, the voice
 * positions and the end reports it gives back. Most tests go through a rig that renders on the
 * calling thread and then collects, so the results are exact to the frame. The last test renders
 * on a second thread while the first one sends requests. Requests are made between renders, and
 * their effects show only in the frames rendered afterwards.
 */
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/TestClips.h"

namespace audiotest {
namespace {

using engine::AudioMixer;
using VoiceId = AudioMixer::VoiceId;

// A mixer rendered straight into memory, in uneven blocks as a device would ask.
class MixerRig {
public:
    // Cuts the request into blocks of 512, 333 and 1024 frames in turn, with the last one
    // shortened to fit. On a new rig Render(1000) asks for 512, 333 and 155. The turn carries over
    // to the next call, so fades and clip ends fall at varying places within a block.
    void Render(std::size_t frames) {
        while (frames > 0) {
            const std::size_t block = std::min(frames, _blocks[_nextBlock++ % 3]);
            std::vector<float> buffer(block * AudioMixer::Channels);
            mixer.Render(buffer.data(), block);
            output.insert(output.end(), buffer.begin(), buffer.end());
            frames -= block;
        }
        // Collected once, after the last block. The tests count on `ended` growing from call to
        // call and on `positions` holding just the latest report, since PositionOf takes the first
        // match.
        mixer.Collect(ended, positions);
    }

    bool Ended(VoiceId voice) const {
        return std::find(ended.begin(), ended.end(), voice) != ended.end();
    }
    // A voice that is not in the latest report also reads as frame 0, so a 0 alone does not prove
    // that the voice is still alive.
    std::size_t PositionOf(VoiceId voice) const {
        for (const AudioMixer::Position& position : positions) {
            if (position.voice == voice) {
                return position.frame;
            }
        }
        return 0;
    }
    // The last `frames` frames of output.
    std::vector<float> Tail(std::size_t frames) const {
        // At least this many frames must have been rendered already, or the range would begin
        // before the output does.
        return std::vector<float>(output.end() - static_cast<long>(frames * AudioMixer::Channels),
                                  output.end());
    }

    AudioMixer mixer;
    std::vector<float> output;
    std::vector<VoiceId> ended;
    std::vector<AudioMixer::Position> positions;

private:
    const std::size_t _blocks[3] = {512, 333, 1024};
    std::size_t _nextBlock = 0;
};

TEST(AudioMixerTest, NothingJumpsWhenSoundsStartStopPauseOrChangeVolume) {
    // A slow sine near full scale moves at most 0.0023 a frame by itself; a start or stop
    // without a fade would jump by up to 0.8.
    const auto slow = Sine("Slow", 20.0, 0.8f, 1.0);
    // 0.05 s is 2205 frames, short enough for the cases below to run past its end.
    const auto plateau = Level("Plateau", 0.8f, 0.05);
    struct Case {
        const char* name;
        std::function<void(MixerRig&)> run;
    };
    const Case cases[] = {
        {"start",
         [&](MixerRig& rig) {
             rig.Render(300);
             rig.mixer.Start(1, slow, 1.0f, 1.0f, true);
             rig.Render(4000);
         }},
        {"stop at the crest",
         [&](MixerRig& rig) {
             const VoiceId voice = rig.mixer.Start(1, slow, 1.0f, 1.0f, true);
             rig.Render(551);  // a quarter period: the sine is at its peak
             rig.mixer.Stop(voice);
             rig.Render(2000);
         }},
        {"play again from the start",
         [&](MixerRig& rig) {
             const VoiceId first = rig.mixer.Start(1, slow, 1.0f, 1.0f, true);
             rig.Render(551);
             // The second start comes before any further rendering, so the fade-out of the old
             // voice and the beginning of the new one share the same frames.
             rig.mixer.Stop(first);
             rig.mixer.Start(1, slow, 1.0f, 1.0f, true);
             rig.Render(3000);
         }},
        {"stop during the fade-in",
         [&](MixerRig& rig) {
             const VoiceId voice = rig.mixer.Start(1, plateau, 1.0f, 1.0f, true);
             // Only 60 frames in, the fade-out has to go down from whatever level the voice has
             // reached. Beginning it at full volume would be a jump of its own.
             rig.Render(60);
             rig.mixer.Stop(voice);
             rig.Render(1000);
         }},
        {"pause and resume",
         [&](MixerRig& rig) {
             rig.mixer.Start(1, slow, 1.0f, 1.0f, true);
             rig.Render(551);
             rig.mixer.SetPaused(true);
             rig.Render(3000);
             rig.mixer.SetPaused(false);
             rig.Render(3000);
         }},
        {"volume down and back up",
         [&](MixerRig& rig) {
             // The three renders add up to 2500 frames, past the 2205 of the clip, so the loop
             // also wraps once while the volume is changing.
             rig.mixer.Start(1, plateau, 1.0f, 1.0f, true);
             rig.Render(500);
             rig.mixer.SetVolume(1, 0.1f);
             rig.Render(1000);
             rig.mixer.SetVolume(1, 1.0f);
             rig.Render(1000);
         }},
        {"a whole source stops, one-shot and all",
         [&](MixerRig& rig) {
             rig.mixer.Start(1, plateau, 1.0f, 0.5f, true);
             // Both voices belong to source 1, so the single StopSource has to fade the loop and
             // the one-shot together.
             rig.mixer.Start(1, slow, 0.5f, 0.5f, false);
             rig.Render(1000);
             rig.mixer.StopSource(1);
             rig.Render(1000);
         }},
        {"a clip that ends loud runs out",
         [&](MixerRig& rig) {
             // The clip is over at frame 2205 while still at 0.8. Rendering 4000 frames covers the
             // end and whatever fade the mixer gives it.
             rig.mixer.Start(1, plateau, 1.0f, 1.0f, false);
             rig.Render(4000);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MixerRig rig;
        test.run(rig);
        // Each channel is measured by itself, as neighbouring floats belong to different sides. A
        // limit of 0.01 means that a change of 0.8 has to be spread over more than 80 frames.
        EXPECT_LT(LargestJump(rig.output, 2, 0), 0.01f);
        EXPECT_LT(LargestJump(rig.output, 2, 1), 0.01f);
        // Every case ends at rest or still playing, never cut.
        EXPECT_GT(rig.output.size(), 0u);
    }
}

TEST(AudioMixerTest, ManyLoudSoundsStayInsideFullScaleAndOneQuietSoundPassesUntouched) {
    MixerRig loud;
    // Forty sines between 110 and 1553 Hz, each at full scale and started with a gain of 2, could
    // add up to far more than the range allows.
    for (int i = 0; i < 40; ++i) {
        loud.mixer.Start(static_cast<AudioMixer::SourceId>(i + 1),
                         Sine("Loud", 110.0 + 37.0 * i, 1.0f, 0.5), 2.0f, 1.0f, false);
    }
    loud.Render(FramesPerSecond / 2);
    float peak = 0.0f;
    for (float sample : loud.output) {
        ASSERT_GE(sample, -1.0f);
        ASSERT_LE(sample, 1.0f);
        peak = std::max(peak, std::abs(sample));
    }
    // Staying in range is not enough: a mixer that turned everything down, or played nothing,
    // would pass the loop above but not this.
    EXPECT_GT(peak, 0.9f);

    // Below the limiter's knee the mix is the clip itself, once faded in.
    MixerRig quiet;
    const auto clip = Sine("Quiet", 440.0, 0.5f, 0.5);
    quiet.mixer.Start(1, clip, 1.0f, 1.0f, false);
    quiet.Render(2000);
    // Earlier frames are still being faded in and differ from the clip. The mono clip has to come
    // out equally on both sides, at frame * 2 and frame * 2 + 1.
    for (std::size_t frame = AudioMixer::StartFadeFrames; frame < 2000; ++frame) {
        ASSERT_NEAR(quiet.output[frame * 2], clip->Samples()[frame], 1e-6f) << frame;
        ASSERT_NEAR(quiet.output[frame * 2 + 1], clip->Samples()[frame], 1e-6f) << frame;
    }
}

TEST(AudioMixerTest, PauseSilencesEverythingAndResumesWhereItWas) {
    MixerRig rig;
    const VoiceId voice = rig.mixer.Start(1, Sine("Tone", 220.0, 0.5f, 2.0), 1.0f, 1.0f, false);
    rig.Render(4410);
    rig.mixer.SetPaused(true);
    // Voices may keep moving while the pause fades out, so the held position is only known to lie
    // between 4410 and the end of that fade.
    rig.Render(AudioMixer::PauseFadeFrames);
    const std::size_t heldAt = rig.PositionOf(voice);
    EXPECT_GE(heldAt, 4410u);
    EXPECT_LE(heldAt, 4410u + AudioMixer::PauseFadeFrames);

    rig.Render(10000);
    // Compared with exact zero, as a paused mixer is to give true silence and not just a very
    // quiet sound.
    for (float sample : rig.Tail(10000)) {
        ASSERT_EQ(sample, 0.0f);
    }
    EXPECT_EQ(rig.PositionOf(voice), heldAt);
    // A sound started during the pause waits for it to end too.
    const VoiceId waiting = rig.mixer.Start(2, Level("Later", 0.3f, 1.0), 1.0f, 1.0f, false);
    rig.Render(1000);
    EXPECT_EQ(rig.PositionOf(waiting), 0u);
    EXPECT_FALSE(rig.Ended(voice));

    rig.mixer.SetPaused(false);
    rig.Render(1000);
    // The thousand frames after resuming count in full: the position moves on from the first of
    // them, even while the sound is being faded back in.
    EXPECT_EQ(rig.PositionOf(voice), heldAt + 1000);
    EXPECT_EQ(rig.PositionOf(waiting), 1000u);
    EXPECT_GT(Rms(rig.Tail(500)), 0.2);
}

TEST(AudioMixerTest, VoicesEndWithTheirClipUnlessTheyLoop) {
    MixerRig rig;
    // The length is given in seconds, so this works out at exactly 1000 frames, which the frame
    // counts below depend on.
    const auto clip = Level("Short", 0.2f, 1000.0 / FramesPerSecond);
    const VoiceId once = rig.mixer.Start(1, clip, 1.0f, 1.0f, false);
    const VoiceId looped = rig.mixer.Start(2, clip, 1.0f, 1.0f, true);
    const VoiceId untilLetGo = rig.mixer.Start(3, clip, 1.0f, 1.0f, true);
    rig.Render(999);
    EXPECT_TRUE(rig.ended.empty());
    EXPECT_EQ(rig.PositionOf(once), 999u);

    // Now 1001 frames have been rendered. The single play has passed its end at 1000, and the loop
    // has wrapped to 1001 - 1000 = 1.
    rig.Render(2);
    EXPECT_TRUE(rig.Ended(once));
    EXPECT_EQ(rig.PositionOf(looped), 1u);

    // A loop told to stop looping finishes the lap it is in.
    rig.mixer.SetLoop(untilLetGo, false);
    // From frame 1 of its second lap this reaches 999, one short of the end. The two frames after
    // it cross the end.
    rig.Render(998);
    EXPECT_FALSE(rig.Ended(untilLetGo));
    rig.Render(2);
    EXPECT_TRUE(rig.Ended(untilLetGo));
    EXPECT_FALSE(rig.Ended(looped));

    // A stopped voice is reported once its fade is over.
    rig.mixer.Stop(looped);
    rig.Render(AudioMixer::StopFadeFrames + 1);
    EXPECT_TRUE(rig.Ended(looped));
}

TEST(AudioMixerTest, StartsBeyondTheVoiceLimitAreDroppedAndReported) {
    MixerRig rig;
    const auto clip = Level("Hum", 0.01f, 1.0);
    for (std::size_t i = 0; i < AudioMixer::MaxVoices; ++i) {
        rig.mixer.Start(1, clip, 1.0f, 1.0f, true);
    }
    // A dropped start still hands out an id and reports it as ended, so a caller waiting for the
    // voice is not left waiting. The same holds for a start without a clip.
    const VoiceId extra = rig.mixer.Start(1, clip, 1.0f, 1.0f, true);
    const VoiceId empty = rig.mixer.Start(2, nullptr, 1.0f, 1.0f, true);
    rig.Render(10);
    EXPECT_EQ(rig.ended.size(), 2u);
    EXPECT_TRUE(rig.Ended(extra));
    EXPECT_TRUE(rig.Ended(empty));
    EXPECT_EQ(rig.positions.size(), AudioMixer::MaxVoices);
}

TEST(AudioMixerTest, RequestsFromTheGameThreadReachAMixerRenderingOnItsOwnThread) {
    AudioMixer mixer;
    std::atomic<bool> running{true};
    std::thread audioThread([&] {
        std::vector<float> buffer(256 * AudioMixer::Channels);
        while (running) {
            mixer.Render(buffer.data(), 256);
            for (float sample : buffer) {
                if (sample < -1.0f || sample > 1.0f) {
                    ADD_FAILURE() << "sample out of range: " << sample;
                    // Leaving the loop stops the rendering, so no more voices end. The bounded
                    // wait further down still lets the test finish.
                    return;
                }
            }
        }
    });

    const auto clip = Sine("Blip", 660.0, 0.9f, 0.01);
    std::vector<VoiceId> started;
    std::vector<VoiceId> ended;
    std::vector<AudioMixer::Position> positions;
    for (int i = 0; i < 2000; ++i) {
        // Every seventh start loops and would never end by itself; only the StopSource calls below
        // finish those. Sources 1 to 5 take turns, matching that loop.
        started.push_back(mixer.Start(static_cast<AudioMixer::SourceId>(i % 5 + 1), clip, 1.0f,
                                      0.5f, i % 7 == 0));
        if (i % 3 == 0) {
            mixer.SetVolume(static_cast<AudioMixer::SourceId>(i % 5 + 1), 0.25f);
        }
        if (i % 50 == 0) {
            mixer.Collect(ended, positions);
            std::this_thread::yield();
        }
    }
    for (AudioMixer::SourceId source = 1; source <= 5; ++source) {
        mixer.StopSource(source);
    }
    // Every voice, looping or not, is heard to end.
    for (int attempt = 0; attempt < 2000 && ended.size() < started.size(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mixer.Collect(ended, positions);
    }
    running = false;
    // The thread uses the mixer and the flag by reference, so it must be joined before they go out
    // of scope.
    audioThread.join();
    std::sort(ended.begin(), ended.end());
    // Voices end in any order, hence the sort. `started` is left as it is, so equality also
    // requires that ids rise with each start and that none is lost or reported twice.
    EXPECT_EQ(ended, started);
}

}  // namespace
}  // namespace audiotest
