#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/FrameService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace enginetest {

// Every hook call of a test, as "Hook:Name", in call order.
using HookLog = std::vector<std::string>;

constexpr float FrameSeconds = 1.0f / 60.0f;

inline int Count(const HookLog& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Position of an entry in the log, or -1; for "this before that" checks.
inline int IndexOf(const HookLog& log, const std::string& entry) {
    auto found = std::find(log.begin(), log.end(), entry);
    return found == log.end() ? -1 : static_cast<int>(found - log.begin());
}

// A component that writes each hook call to a log, then runs an optional action so a
// test can create, destroy or look things up at an exact point of the frame.
class Recorder : public engine::Component {
public:
    using Action = std::function<void(Recorder&)>;

    Recorder(HookLog& log, std::string name) : _log(log), _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    Action onAwake;
    Action onStart;
    Action onFixedUpdate;
    Action onUpdate;
    Action onLateUpdate;
    Action onDestroy;
    // Off by default: the number of physics steps per frame varies, which would make
    // every other log depend on frame timing.
    bool recordFixedUpdate = false;

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", nullptr); }
    void Start() override { Record("Start", onStart); }
    void FixedUpdate() override {
        if (recordFixedUpdate) {
            Record("FixedUpdate", onFixedUpdate);
        } else if (onFixedUpdate) {
            onFixedUpdate(*this);
        }
    }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", nullptr); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume", nullptr); }
    void OnApplicationFocus(bool focused) override {
        Record(focused ? "Focus" : "Unfocus", nullptr);
    }
    void OnApplicationQuit() override { Record("Quit", nullptr); }

private:
    void Record(const char* hook, const Action& then) {
        _log.push_back(std::string(hook) + ":" + _name);
        if (then) {
            then(*this);
        }
    }

    HookLog& _log;
    std::string _name;
};

// A frame service that writes its own steps to the same log.
class RecordingService : public engine::FrameService {
public:
    explicit RecordingService(HookLog& log) : _log(log) {}

    std::function<void()> onPoll;

    void PollPlatformEvents(engine::Runtime& /*runtime*/) override {
        _log.push_back("Poll");
        if (onPoll) {
            onPoll();
        }
    }
    void StepWorld(engine::Runtime& /*runtime*/, float fixedDeltaTime) override {
        _log.push_back("StepWorld");
        lastStep = fixedDeltaTime;
    }
    void Render(engine::Runtime& /*runtime*/) override { _log.push_back("Render"); }
    void EndFrame(engine::Runtime& /*runtime*/) override { _log.push_back("EndFrame"); }

    float lastStep = 0.0f;

private:
    HookLog& _log;
};

// A runtime with a hook log and a tween manager, as the platform sets it up; objects
// made with Spawn go to the active scene.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.AddService(_tweens);
    }
    ~RuntimeTest() override { _runtime.RemoveService(_tweens); }

    void RunFrames(int count, float seconds = FrameSeconds) {
        for (int i = 0; i < count; ++i) {
            _runtime.RunFrame(seconds);
        }
    }

    // An object named `name` carrying a Recorder of the same name.
    Recorder& Spawn(const std::string& name) {
        return _runtime.CreateObject(name).AddComponent<Recorder>(_log, name);
    }
    Recorder& SpawnIn(engine::Scene& scene, const std::string& name) {
        return scene.CreateObject(name).AddComponent<Recorder>(_log, name);
    }

    HookLog _log;
    engine::Runtime _runtime;
    engine::SceneManager _scenes{_runtime};
    engine::TweenManager _tweens{_runtime.GetTime()};
};

}  // namespace enginetest
