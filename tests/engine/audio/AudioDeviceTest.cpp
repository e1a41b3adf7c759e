/*
 * Plays three overlapping sounds through a real output device and then checks what was written to
 * disk. The fixture points SDL at a file named after the process. The test makes the audio system
 * only after that, runs frames in real time until the source reports its end, and closes the
 * device by leaving a scope. Only then does it read the file back.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace audiotest {
namespace {

// Through a real SDL audio device: the disk driver writes what the audio thread mixed to
// a file, in real time.
class AudioDeviceTest : public ::testing::Test {
protected:
    AudioDeviceTest()
        : _mixFile(std::filesystem::temp_directory_path() /
                   ("tossfall-mix-" + std::to_string(::getpid()) + ".raw")) {
        _runtime.GetLog().SetEchoToStandardError(false);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", _mixFile.c_str(), 1);
    }
    ~AudioDeviceTest() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ignored;
        std::filesystem::remove(_mixFile, ignored);
    }

    std::filesystem::path _mixFile;
    engine::Runtime _runtime;
    engine::SceneManager _scenes{_runtime};
};

TEST_F(AudioDeviceTest, TheAudioThreadPlaysASoundToItsEndAndTheMixStaysInRange) {
    std::vector<float> mix;
    {
        // Built here and not in the fixture, because the environment variables have to be set
        // before the device is opened.
        engine::AudioSystem audio(_runtime.GetLog(), engine::AudioOutput::Device);
        ASSERT_TRUE(audio.HasDevice());
        _runtime.AddService(audio);
        engine::GameObject& speaker = _runtime.CreateObject("Speaker");
        auto& source = speaker.AddComponent<engine::AudioSource>();
        source.clip = Sine("Beep", 440.0, 0.9f, 0.2);
        source.Play();
        // Two loud one-shots on top: the sum would reach 2.7 unlimited.
        source.PlayOneShot(source.clip, 1.0f);
        source.PlayOneShot(source.clip, 1.0f);

        // The wait has a limit, so a sound that never ends fails the test after ten seconds and
        // does not hang it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            _runtime.RunFrame(FrameSeconds);
        }
        EXPECT_FALSE(source.IsPlaying());
        Scenes(_runtime).UnloadAll();
        _runtime.RemoveService(audio);
    }
    // The device is closed: the file holds the whole mix, float stereo.
    std::ifstream in(_mixFile, std::ios::binary);
    ASSERT_TRUE(in);
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        mix.push_back(sample);
    }
    // 0.2 s of stereo at 44100 frames a second is 8820 × 2 = 17640 floats, the least the file can
    // hold if the clip was played whole.
    ASSERT_GE(mix.size(), FramesPerSecond / 5 * 2);
    float peak = 0.0f;
    for (float value : mix) {
        ASSERT_LE(std::abs(value), 1.0f);
        peak = std::max(peak, std::abs(value));
    }
    EXPECT_GT(peak, 0.9f);
    // A 440 Hz sine moves at most about 0.063 of its height per frame. Three in step reach 2.7 ×
    // 0.063 = 0.17, so a larger step would be a click.
    EXPECT_LT(LargestJump(mix, 2, 0), 0.2f);
}

}  // namespace
}  // namespace audiotest
