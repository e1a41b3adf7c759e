#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"

namespace engine {

// Plays an AnimatorController for one character. Gameplay sets parameters; the renderer
// reads the current state and its phase (and, during a cross-fade, the previous state
// and the blend weight) to pose the rig.
//
// States and transitions are evaluated once a frame in LateUpdate, so that whatever
// Update, the routines and the tweens set this frame is seen before the frame is drawn.
// The clock is scaled time times `speed`: at time scale 0 (or speed 0) nothing advances
// and no transition is taken. A disabled animator or a hidden object does not advance.
//
// A parameter the controller does not declare, or of another type, is ignored with one
// warning per name and type for this animator, so a call made every frame does not
// flood the log.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : controller(std::move(controller)) {}

    // Set from files as {"animator": "Name"}. May be replaced at any time: the animator
    // starts the new controller from its defaults.
    std::shared_ptr<const AnimatorController> controller;
    // Multiplies the animator's clock; below 0 counts as 0.
    float speed = 1.0f;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Every parameter and the state back to the controller's defaults, at time 0.
    void Rebind();

    // Empty (and null, and 0) without a controller or with one that has no state.
    std::string_view CurrentStateName() const;
    const AnimatorState* CurrentState() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Seconds on the animator's clock since the current state was entered.
    float CurrentStateTime() const;
    // Clip lengths played in the current state (1 = once; grows past 1 as a loop repeats
    // or a one-shot holds its end). Exit times compare against this.
    float NormalizedTime() const;
    // Where in the current clip to pose, 0..1: wraps for a loop, holds at 1 for a one-shot.
    float Phase() const;

    // While a cross-fade runs: the state fading out, where it is, and the current
    // state's weight (0 at the start of the fade to 1 at its end; 1 when none runs).
    bool IsInTransition() const;
    std::string_view PreviousStateName() const;
    const AnimatorState* PreviousState() const;
    float PreviousPhase() const;
    float BlendWeight() const;

    void LateUpdate() override;

private:
    // The playback of `controller`, started over when the field changed; none without one.
    AnimatorPlayback* Playback() const;
    // The index of a declared parameter of this type, or None after a warning.
    int Find(std::string_view name, AnimatorParameter::Type type) const;

    // Bound lazily so that the field can be set before or after Awake, from a file or code.
    mutable std::optional<AnimatorPlayback> _playback;
    mutable LogOnce _warnings;
};

}  // namespace engine
