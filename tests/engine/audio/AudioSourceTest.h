/*
 * Shared ground for the audio source tests: a runtime with a scene manager, an audio system
 * without output, captured log lines and a trace file. Tests make sources with Source, move time
 * on with RunSeconds and finally read back what was traced with SoundEvents. The audio system is a
 * service of the runtime from the constructor to the destructor, and the order of teardown
 * matters.
 */
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace audiotest {

// A runtime with the headless audio system, and a trace file of the test's own.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.GetLog().AddListener(
            [this](std::string_view line) { _logLines.emplace_back(line); });
        _runtime.AddService(_audio);
        // The process id and the test name together keep tests that run at the same time from
        // writing to one file.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _tracePath =
            std::filesystem::temp_directory_path() /
            ("tossfall-audio-" + std::to_string(::getpid()) + "-" + info->name() + ".jsonl");
    }
    ~AudioSourceTest() override {
        // Sources stop on their way out, so they go while the system is still there.
        Scenes(_runtime).UnloadAll();
        _runtime.RemoveService(_audio);
        _runtime.GetTrace().Close();
        std::error_code ignored;
        std::filesystem::remove(_tracePath, ignored);
    }

    engine::AudioSource& Source(const std::string& name, std::shared_ptr<engine::AudioClip> clip,
                                bool loop = false) {
        engine::GameObject& object = _runtime.CreateObject(name);
        // The object stays inactive until the source is fully set up. Otherwise the source could
        // come alive before its clip is there and before playOnAwake is off.
        object.SetActive(false);
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        source.playOnAwake = false;
        object.SetActive(true);
        return source;
    }

    void RunSeconds(double seconds) {
        // Rounded to the nearest whole frame, since truncating a quotient such as 5.9999 would
        // lose one.
        const int frames = static_cast<int>(std::lround(seconds / FrameSeconds));
        for (int i = 0; i < frames; ++i) {
            _runtime.RunFrame(FrameSeconds);
        }
    }

    std::vector<nlohmann::json> SoundEvents() {
        // Closed first so that every line is in the file before it is read. Nothing is traced
        // after this unless the test opens the trace again.
        _runtime.GetTrace().Close();
        std::vector<nlohmann::json> events;
        std::ifstream in(_tracePath);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            if (event["ev"] == "sound") {
                events.push_back(event);
            }
        }
        return events;
    }

    engine::Runtime _runtime;
    engine::SceneManager _scenes{_runtime};
    // Takes the runtime's log, so it is declared after the runtime and destroyed before it.
    engine::AudioSystem _audio{_runtime.GetLog(), engine::AudioOutput::Null};
    std::vector<std::string> _logLines;
    std::filesystem::path _tracePath;
};

}  // namespace audiotest
