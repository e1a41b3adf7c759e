#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Where one animator is in its controller: the parameter values, the current state and
// its clock, and the state being faded out while a cross-fade runs. No component and
// no clock of its own: the Animator feeds it seconds.
class AnimatorPlayback {
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // Every parameter to its default, the default state from time 0, no cross-fade.
    void Reset();

    AnimatorParameter::Value& Value(int parameter) { return _values[parameter]; }
    const AnimatorParameter::Value& Value(int parameter) const { return _values[parameter]; }

    // Runs the clocks for `seconds`, then takes at most one transition and clears the
    // triggers it tested. Returns the transition taken, or AnimatorController::None.
    int Advance(float seconds);

    // AnimatorController::None only for a controller without states.
    int CurrentState() const { return _state; }
    // Seconds on the animator's clock since the state was entered.
    float StateTime() const { return _stateTime; }
    // Clip lengths played: 0.5 halfway through, 2.25 a quarter into the third loop.
    float NormalizedTime() const { return Normalized(_state, _stateTime); }
    // Where in the clip to pose, 0..1: wraps for a loop, holds at 1 for a one-shot.
    float Phase() const { return PhaseOf(_state, _stateTime); }

    bool InTransition() const { return _previousState != AnimatorController::None; }
    int PreviousState() const { return _previousState; }
    float PreviousNormalizedTime() const { return Normalized(_previousState, _previousTime); }
    float PreviousPhase() const { return PhaseOf(_previousState, _previousTime); }
    // Weight of the current state in the pose, 0 when a cross-fade starts to 1 when it ends.
    float BlendWeight() const;

private:
    void Enter(int state, float fadeSeconds);
    float Normalized(int state, float seconds) const;
    float PhaseOf(int state, float seconds) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<AnimatorParameter::Value> _values;
    int _state = AnimatorController::None;
    float _stateTime = 0.0f;
    int _previousState = AnimatorController::None;
    float _previousTime = 0.0f;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
};

}  // namespace engine
