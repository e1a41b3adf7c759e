/*
 * Checks how audio sources behave inside a running game: looping, one-shots, pausing, volume,
 * disabling, tracing and logging. The fixture supplies a headless audio system, and sound moves on
 * only as the tests run frames, so they state positions in seconds without waiting for real time.
 * Small tolerances allow for whole frames and for the fade of a pause.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace audiotest {
namespace {

using engine::AudioSource;
using nlohmann::json;

TEST_F(AudioSourceTest, AOneShotPlaysOnTopOfALoopWithoutStoppingIt) {
    AudioSource& music = Source("Music", Level("Loop", 0.3f, 1.0), true);
    music.Play();
    RunSeconds(0.5);
    music.PlayOneShot(Level("Thud", 0.5f, 0.25), 2.0f);
    RunSeconds(0.1);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(_audio.PlayingCount(), 2u);

    // The loop went on through the one-shot and round its end.
    RunSeconds(0.6);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(_audio.PlayingCount(), 1u);
    // 0.5 + 0.1 + 0.6 = 1.2 s into a loop of 1 s is 0.2 s into the second lap. The one-shot ran
    // from 0.5 to 0.75 and is gone by now.
    EXPECT_NEAR(music.PlaybackSeconds(), 0.2, 0.02);
}

TEST_F(AudioSourceTest, TheGlobalPauseHoldsEverySoundAndResumesWhereItWas) {
    AudioSource& music = Source("Music", Level("Loop", 0.3f, 4.0), true);
    AudioSource& effect = Source("Coin", Level("Chime", 0.3f, 0.5));
    music.Play();
    RunSeconds(1.0);
    _audio.SetPaused(true);
    RunSeconds(0.1);
    const double heldAt = music.PlaybackSeconds();
    // Within the short fade-out of the pause.
    EXPECT_NEAR(heldAt, 1.0, 0.03);

    effect.Play();
    RunSeconds(2.0);
    EXPECT_TRUE(music.IsPlaying());
    // A sound started during the pause counts as playing although it has not moved; its position
    // is still exactly zero.
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_DOUBLE_EQ(music.PlaybackSeconds(), heldAt);
    EXPECT_DOUBLE_EQ(effect.PlaybackSeconds(), 0.0);

    _audio.SetPaused(false);
    RunSeconds(0.25);
    EXPECT_NEAR(music.PlaybackSeconds(), heldAt + 0.25, 0.02);
    EXPECT_NEAR(effect.PlaybackSeconds(), 0.25, 0.02);
    // 0.25 + 0.35 = 0.6 s since the resume, past the 0.5 s of the clip. The two seconds spent
    // paused do not count.
    RunSeconds(0.35);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(AudioSourceTest, ASourceThatDoesNotLoopStopsByItselfAtTheEndOfItsClip) {
    AudioSource& once = Source("Once", Level("Half", 0.3f, 0.5));
    AudioSource& looped = Source("Looped", Level("Half", 0.3f, 0.5), true);
    once.Play();
    looped.Play();
    RunSeconds(0.45);
    EXPECT_TRUE(once.IsPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(once.IsPlaying());
    // A finished source goes back to position zero and does not stay at the length of its clip.
    EXPECT_DOUBLE_EQ(once.PlaybackSeconds(), 0.0);
    EXPECT_TRUE(looped.IsPlaying());

    // Letting go of the loop finishes the lap it is in.
    looped.SetLoop(false);
    // The loop was let go at 0.55 s, 0.05 s into its second lap. This takes it to 0.35 of 0.5 s,
    // and the next 0.2 s carry it over the end.
    RunSeconds(0.3);
    EXPECT_TRUE(looped.IsPlaying());
    RunSeconds(0.2);
    EXPECT_FALSE(looped.IsPlaying());

    // The time scale is the game's; sound runs on real time.
    _runtime.GetTime().SetTimeScale(0.0f);
    once.Play();
    RunSeconds(0.55);
    EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AudioSourceTest, EverySoundThatStartsWritesASoundTraceLine) {
    ASSERT_TRUE(_runtime.GetTrace().Open(_tracePath.string()));
    AudioSource& music = Source("RunMusicPlayer", Level("RunMusic", 0.3f, 1.0), true);
    music.Play();
    RunSeconds(0.1);
    music.PlayOneShot(Level("CollisionThud", 0.3f, 0.2), 2.0f);
    // Playing again while the loop is still going is a fresh start and gets a line of its own, the
    // third.
    music.Play();
    // Nothing starts, so nothing is traced: no clip, a disabled source.
    Source("Silent", nullptr).Play();
    music.SetEnabled(false);
    music.PlayOneShot(Level("CoinChime", 0.3f, 0.2));

    // Reading the events closes the trace, so it has to come after everything that should be
    // recorded.
    const std::vector<json> events = SoundEvents();
    ASSERT_EQ(events.size(), 3u);
    const char* clips[] = {"RunMusic", "CollisionThud", "RunMusic"};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["clip"], clips[i]);
        EXPECT_EQ(events[i]["object"], "RunMusicPlayer");
    }
    // Each source that could not play says so, once.
    EXPECT_EQ(_logLines.size(), 2u);
}

TEST_F(AudioSourceTest, DisablingStopsEverythingAndEnablingReplaysWhenSetToPlayOnAwake) {
    AudioSource& source = Source("Menu", Level("Menu", 0.3f, 2.0), true);
    // Set after the object was activated, so nothing starts yet and the one-shot is the only sound
    // counted below.
    source.playOnAwake = true;
    source.PlayOneShot(Level("Tap", 0.3f, 1.0));
    RunSeconds(0.1);
    EXPECT_EQ(_audio.PlayingCount(), 1u);

    // The one-shot still has 0.9 s to go, so a count of zero can only come from the deactivation.
    source.GetGameObject().SetActive(false);
    RunSeconds(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(_audio.PlayingCount(), 0u);

    source.GetGameObject().SetActive(true);
    RunSeconds(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackSeconds(), 0.5, 0.02);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesTheMixerHoweverItIsSet) {
    AudioSource& source = Source("Music", Level("Loop", 0.3f, 1.0), true);
    source.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    source.Play();
    // Written straight to the fields, past the setters. The running source has to pick the values
    // up during the following frames.
    source.volume = 0.4f;
    source.loop = false;
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(source.Volume(), 0.4f);
    EXPECT_FALSE(source.Loop());
    // The direct write to `loop` reached the playing sound: it ends with its clip.
    RunSeconds(1.0);
    // 1.1 s have been run on a clip of 1 s; had the loop setting not arrived, the sound would be
    // in its second lap.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemSourcesStaySilentAndSaySoOnce) {
    _runtime.RemoveService(_audio);
    AudioSource& source = Source("Lonely", Level("Beep", 0.3f, 0.5));
    source.Play();
    source.Play();
    source.PlayOneShot(source.clip);
    RunSeconds(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackSeconds(), 0.0);
    // Three requests were refused, but just one line is logged, and it names the object.
    ASSERT_EQ(_logLines.size(), 1u);
    EXPECT_NE(_logLines[0].find("'Lonely'"), std::string::npos);
    // Put back because the fixture's destructor removes the service again.
    _runtime.AddService(_audio);
}

TEST_F(AudioSourceTest, HeadlessPlayNeverMakesTheSamplesOfASynthesisedClip) {
    int renders = 0;
    // The clip states its length up front, 22050 frames or 0.5 s, and takes a function that makes
    // the samples later. Headless playback can therefore time the sound from the length alone.
    auto lazy = std::make_shared<engine::AudioClip>("Lazy", 1, FramesPerSecond / 2, [&] {
        ++renders;
        return std::vector<float>(FramesPerSecond / 2, 0.25f);
    });
    AudioSource& source = Source("Speaker", lazy);
    source.Play();
    source.PlayOneShot(lazy);
    RunSeconds(0.3);
    EXPECT_TRUE(source.IsPlaying());
    RunSeconds(0.3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(renders, 0);
    // Once heard they are made, once, at the length the clip announced.
    EXPECT_EQ(lazy->Samples().size(), FramesPerSecond / 2);
    lazy->Samples();
    EXPECT_EQ(renders, 1);
}

}  // namespace
}  // namespace audiotest
