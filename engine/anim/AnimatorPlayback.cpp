/*
 * Keeps the changing side of one animator while the shared controller stays constant. Advance
 * moves the clocks, asks the controller for a transition and hands a taken one to Enter, which
 * swaps the states and starts any fade. A previous state of None is what marks that no fade is
 * running.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The controller must not be null, as Reset reads it at once.
AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    Reset();
}

void AnimatorPlayback::Reset() {
    _values.clear();
    // Copied in declaration order, so the controller's parameter indices also index _values.
    for (const AnimatorParameter& parameter : _controller->Parameters()) {
        _values.push_back(parameter.defaultValue);
    }
    _state = _controller->DefaultState();
    _stateTime = 0.0f;
    _previousState = AnimatorController::None;
    _previousTime = 0.0f;
    _fadeElapsed = 0.0f;
    _fadeDuration = 0.0f;
}

int AnimatorPlayback::Advance(float seconds) {
    if (_state == AnimatorController::None) {
        return AnimatorController::None;
    }
    _stateTime += seconds;
    if (InTransition()) {
        _previousTime += seconds;
        _fadeElapsed += seconds;
        // With steps of 0.1, a 0.25-second fade ends on the third.
        if (_fadeElapsed >= _fadeDuration) {
            _previousState = AnimatorController::None;
        }
    }
    const int transition = _controller->ChooseTransition(_state, NormalizedTime(), _values);
    if (transition != AnimatorController::None) {
        // Triggers the transition does not test stay set for a later one.
        for (int trigger : _controller->TransitionTriggers(transition)) {
            _values[trigger].boolValue = false;
        }
        Enter(_controller->TransitionTarget(transition),
              _controller->Transitions()[transition].duration);
    }
    return transition;
}

float AnimatorPlayback::BlendWeight() const {
    // Enter starts a fade only for a duration above 0, so this never divides by zero.
    return InTransition() ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
}

void AnimatorPlayback::Enter(int state, float fadeSeconds) {
    if (fadeSeconds > 0.0f) {
        // A transition taken during a cross-fade starts a new one from the pose being
        // faded in; the older state drops out.
        _previousState = _state;
        _previousTime = _stateTime;
        _fadeElapsed = 0.0f;
        _fadeDuration = fadeSeconds;
    } else {
        _previousState = AnimatorController::None;
    }
    _state = state;
    _stateTime = 0.0f;
}

float AnimatorPlayback::Normalized(int state, float seconds) const {
    if (state == AnimatorController::None) {
        return 0.0f;
    }
    const AnimatorState& description = _controller->States()[state];
    // At speed 2, 1.5 seconds into a 2-second clip gives 1.5.
    return seconds * description.speed / description.length;
}

float AnimatorPlayback::PhaseOf(int state, float seconds) const {
    if (state == AnimatorController::None) {
        return 0.0f;
    }
    const float normalized = Normalized(state, seconds);
    if (!_controller->States()[state].loop) {
        return std::min(normalized, 1.0f);
    }
    // Exactly one full loop gives 0, where a one-shot gives 1.
    return normalized - std::floor(normalized);
}

}  // namespace engine
