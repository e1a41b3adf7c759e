#pragma once

#include <cstdint>

namespace engine {

// The clocks of one run. Scaled time follows the global time scale; unscaled time
// keeps running while the game is stopped (the advert screen runs on it).
class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;

    // Seconds of the current frame, scaled; inside a physics step, the fixed step.
    float DeltaTime() const { return _inPhysicsStep ? FixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Scaled seconds since the start of the run.
    double Now() const { return _time; }
    double UnscaledNow() const { return _unscaledTime; }
    std::int64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    // Frames per second the window host aims for; 0 or less means as fast as it can.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    bool InPhysicsStep() const { return _inPhysicsStep; }

private:
    friend class Runtime;

    void BeginFrame(float unscaledDelta) {
        ++_frameCount;
        _unscaledDeltaTime = unscaledDelta;
        _deltaTime = unscaledDelta * _timeScale;
        _unscaledTime += unscaledDelta;
        _time += _deltaTime;
    }

    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    std::int64_t _frameCount = 0;
    float _timeScale = 1.0f;
    int _targetFrameRate = -1;
    bool _inPhysicsStep = false;
};

}  // namespace engine
