#pragma once

#include <functional>
#include <vector>

namespace engine {

// A timed routine: a list of actions and waits, built up front and run by the
// scheduler. Starting one runs its leading actions at once; each wait then hands the
// rest to a later frame.
//
//   StartRoutine(Routine().Wait(5.0f).Then([this] { Fire(); }).Wait(0.2f).Then(...));
class Routine {
public:
    enum class StepKind { Action, WaitScaled, WaitUnscaled, WaitUntil };

    struct Step {
        StepKind kind;
        float seconds = 0.0f;
        std::function<void()> action;
        std::function<bool()> condition;
    };

    // Waits in scaled game time: a time scale of 0 holds the routine.
    Routine& Wait(float seconds) {
        _steps.push_back(Step{StepKind::WaitScaled, seconds, {}, {}});
        return *this;
    }
    Routine& WaitUnscaled(float seconds) {
        _steps.push_back(Step{StepKind::WaitUnscaled, seconds, {}, {}});
        return *this;
    }
    // Checked once a frame, from the next frame on.
    Routine& WaitUntil(std::function<bool()> condition) {
        _steps.push_back(Step{StepKind::WaitUntil, 0.0f, {}, std::move(condition)});
        return *this;
    }
    Routine& Then(std::function<void()> action) {
        _steps.push_back(Step{StepKind::Action, 0.0f, std::move(action), {}});
        return *this;
    }

    const std::vector<Step>& Steps() const { return _steps; }

private:
    std::vector<Step> _steps;
};

}  // namespace engine
