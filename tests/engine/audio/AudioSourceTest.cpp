#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestClips.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/AudioClipAsset.h"
#include "engine/content/components/AudioComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace audiotest {
namespace {

using engine::AudioSource;
using nlohmann::json;

// A runtime with the headless audio system, and a trace file of the test's own.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.GetLog().AddListener(
            [this](std::string_view line) { _logLines.emplace_back(line); });
        _runtime.AddService(_audio);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _tracePath =
            std::filesystem::temp_directory_path() /
            ("tossfall-audio-" + std::to_string(::getpid()) + "-" + info->name() + ".jsonl");
    }
    ~AudioSourceTest() override {
        // Sources stop on their way out, so they go while the system is still there.
        _runtime.Scenes().UnloadAll();
        _runtime.RemoveService(_audio);
        _runtime.GetTrace().Close();
        std::error_code ignored;
        std::filesystem::remove(_tracePath, ignored);
    }

    AudioSource& Source(const std::string& name, std::shared_ptr<engine::AudioClip> clip,
                        bool loop = false) {
        engine::GameObject& object = _runtime.CreateObject(name);
        object.SetActive(false);
        auto& source = object.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        source.playOnAwake = false;
        object.SetActive(true);
        return source;
    }

    void RunSeconds(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / FrameSeconds));
        for (int i = 0; i < frames; ++i) {
            _runtime.RunFrame(FrameSeconds);
        }
    }

    std::vector<json> SoundEvents() {
        _runtime.GetTrace().Close();
        std::vector<json> events;
        std::ifstream in(_tracePath);
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line);
            if (event["ev"] == "sound") {
                events.push_back(event);
            }
        }
        return events;
    }

    engine::Runtime _runtime;
    engine::AudioSystem _audio{_runtime.GetLog(), engine::AudioOutput::Null};
    std::vector<std::string> _logLines;
    std::filesystem::path _tracePath;
};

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
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_DOUBLE_EQ(music.PlaybackSeconds(), heldAt);
    EXPECT_DOUBLE_EQ(effect.PlaybackSeconds(), 0.0);

    _audio.SetPaused(false);
    RunSeconds(0.25);
    EXPECT_NEAR(music.PlaybackSeconds(), heldAt + 0.25, 0.02);
    EXPECT_NEAR(effect.PlaybackSeconds(), 0.25, 0.02);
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
    EXPECT_DOUBLE_EQ(once.PlaybackSeconds(), 0.0);
    EXPECT_TRUE(looped.IsPlaying());

    // Letting go of the loop finishes the lap it is in.
    looped.SetLoop(false);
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
    music.Play();
    // Nothing starts, so nothing is traced: no clip, a disabled source.
    Source("Silent", nullptr).Play();
    music.SetEnabled(false);
    music.PlayOneShot(Level("CoinChime", 0.3f, 0.2));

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
    source.playOnAwake = true;
    source.PlayOneShot(Level("Tap", 0.3f, 1.0));
    RunSeconds(0.1);
    EXPECT_EQ(_audio.PlayingCount(), 1u);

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
    source.volume = 0.4f;
    source.loop = false;
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(source.Volume(), 0.4f);
    EXPECT_FALSE(source.Loop());
    // The direct write to `loop` reached the playing sound: it ends with its clip.
    RunSeconds(1.0);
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
    ASSERT_EQ(_logLines.size(), 1u);
    EXPECT_NE(_logLines[0].find("'Lonely'"), std::string::npos);
    _runtime.AddService(_audio);
}

TEST_F(AudioSourceTest, HeadlessPlayNeverMakesTheSamplesOfASynthesisedClip) {
    int renders = 0;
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

// Scene files name clips like any other asset; the clip here is a one-note score.
class AudioSourceContentTest : public AudioSourceTest {
protected:
    AudioSourceContentTest() {
        engine::RegisterAudioComponents(_registry);
        _content.RegisterAssetKind<engine::AudioClip>();
        _content.AddAsset("clips", "Beep",
                          {{"seconds", 0.5},
                           {"instruments", {{"tone", {{"wave", "sine"}}}}},
                           {"notes", {{{"instrument", "tone"}, {"at", 0}, {"for", 0.3}}}}});
    }

    engine::Scene& Load(json source) {
        _content.AddScene(
            "Room", {{"objects", {{{"name", "Speaker"}, {"components", {std::move(source)}}}}}});
        return _runtime.Scenes().LoadSceneImmediately("Room");
    }

    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
};

TEST_F(AudioSourceContentTest, FieldsComeFromTheSceneFileAndPlayOnAwakeStartsTheClip) {
    ASSERT_TRUE(_runtime.GetTrace().Open(_tracePath.string()));
    Load({{"type", "AudioSource"},
          {"clip", {{"clip", "Beep"}}},
          {"volume", 0.5},
          {"loop", true},
          {"playOnAwake", true}});
    auto* source = _runtime.FindComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->Name(), "Beep");
    EXPECT_NEAR(source->clip->LengthSeconds(), 0.5, 1e-9);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->IsPlaying());
    const std::vector<json> events = SoundEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["clip"], "Beep");
    EXPECT_EQ(events[0]["object"], "Speaker");
}

TEST_F(AudioSourceContentTest, ASourceWaitsWhenNotToldToPlayOnAwake) {
    Load({{"type", "AudioSource"}, {"clip", {{"clip", "Beep"}}}, {"playOnAwake", false}});
    auto* source = _runtime.FindComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceContentTest, AClipThatDoesNotExistIsAContentErrorNamingTheField) {
    try {
        Load({{"type", "AudioSource"}, {"clip", {{"clip", "Missing"}}}});
        FAIL() << "the scene loaded";
    } catch (const engine::ContentError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("scenes/Room.json"), std::string::npos) << message;
        EXPECT_NE(message.find("field 'AudioSource.clip'"), std::string::npos) << message;
        EXPECT_NE(message.find("no clip 'Missing'"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace audiotest
