/*
 * Parameter calls resolve a name through Find, which checks it and its type against the
 * controller, and then read or write the value held in _playback. State and timing queries go
 * through Playback(), which first makes _playback match the public controller field, so even a
 * const query can start a new playback. LateUpdate scales the frame time and feeds it to the same
 * playback, where clocks run and transitions are taken.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// Find has already called Playback(), so an index other than None means _playback is engaged and
// can be dereferenced directly. The other setters and the getters rely on the same order.
void Animator::SetBool(std::string_view name, bool value) {
    if (int index = Find(name, AnimatorParameter::Type::Bool); index != AnimatorController::None) {
        _playback->Value(index).boolValue = value;
    }
}

// An unknown or mistyped name reads as false, and reading warns just as setting does.
bool Animator::GetBool(std::string_view name) const {
    const int index = Find(name, AnimatorParameter::Type::Bool);
    return index != AnimatorController::None && _playback->Value(index).boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int index = Find(name, AnimatorParameter::Type::Float); index != AnimatorController::None) {
        _playback->Value(index).floatValue = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int index = Find(name, AnimatorParameter::Type::Float);
    return index == AnimatorController::None ? 0.0f : _playback->Value(index).floatValue;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int index = Find(name, AnimatorParameter::Type::Int); index != AnimatorController::None) {
        _playback->Value(index).intValue = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const int index = Find(name, AnimatorParameter::Type::Int);
    return index == AnimatorController::None ? 0 : _playback->Value(index).intValue;
}

// A trigger is stored as a flag, not a count: setting it twice before a transition takes it fires
// once.
void Animator::SetTrigger(std::string_view name) {
    if (int index = Find(name, AnimatorParameter::Type::Trigger);
        index != AnimatorController::None) {
        _playback->Value(index).boolValue = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (int index = Find(name, AnimatorParameter::Type::Trigger);
        index != AnimatorController::None) {
        _playback->Value(index).boolValue = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = Find(name, AnimatorParameter::Type::Trigger);
    return index != AnimatorController::None && _playback->Value(index).boolValue;
}

void Animator::Rebind() {
    if (AnimatorPlayback* playback = Playback()) {
        playback->Reset();
    }
}

// The view points into the controller's own state name, so it must not outlive that controller.
std::string_view Animator::CurrentStateName() const {
    const AnimatorState* state = CurrentState();
    return state == nullptr ? std::string_view() : std::string_view(state->name);
}

const AnimatorState* Animator::CurrentState() const {
    const AnimatorPlayback* playback = Playback();
    // A controller without states still has a playback, but its state index is -1 and must not
    // reach States().
    if (playback == nullptr || playback->CurrentState() == AnimatorController::None) {
        return nullptr;
    }
    return &playback->Controller()->States()[playback->CurrentState()];
}

float Animator::CurrentStateTime() const {
    const AnimatorPlayback* playback = Playback();
    return playback == nullptr ? 0.0f : playback->StateTime();
}

float Animator::NormalizedTime() const {
    const AnimatorPlayback* playback = Playback();
    return playback == nullptr ? 0.0f : playback->NormalizedTime();
}

float Animator::Phase() const {
    const AnimatorPlayback* playback = Playback();
    return playback == nullptr ? 0.0f : playback->Phase();
}

bool Animator::IsInTransition() const {
    const AnimatorPlayback* playback = Playback();
    return playback != nullptr && playback->InTransition();
}

std::string_view Animator::PreviousStateName() const {
    const AnimatorState* state = PreviousState();
    return state == nullptr ? std::string_view() : std::string_view(state->name);
}

const AnimatorState* Animator::PreviousState() const {
    const AnimatorPlayback* playback = Playback();
    // Outside a cross-fade the previous index is None, so this test also guards the lookup below.
    if (playback == nullptr || !playback->InTransition()) {
        return nullptr;
    }
    return &playback->Controller()->States()[playback->PreviousState()];
}

float Animator::PreviousPhase() const {
    const AnimatorPlayback* playback = Playback();
    return playback == nullptr || !playback->InTransition() ? 0.0f : playback->PreviousPhase();
}

float Animator::BlendWeight() const {
    const AnimatorPlayback* playback = Playback();
    // With nothing to fade from, the current state takes the full weight.
    return playback == nullptr ? 1.0f : playback->BlendWeight();
}

void Animator::LateUpdate() {
    // Called before the pause test, so a controller replaced while paused is still bound this
    // frame. With a delta of 0.02 and speed 1.5, the playback advances 0.03 seconds.
    AnimatorPlayback* playback = Playback();
    const float seconds = GetTime().DeltaTime() * std::max(speed, 0.0f);
    // Paused: the pose holds and set triggers wait for time to run again.
    if (playback == nullptr || seconds <= 0.0f) {
        return;
    }
    playback->Advance(seconds);
}

// Compares controllers by pointer, so a different object starts from its defaults and carries no
// parameter values over. Clearing the field drops the playback, and setting the same controller
// again later also starts over. Do not keep the returned pointer across a change of the field.
AnimatorPlayback* Animator::Playback() const {
    if (controller == nullptr) {
        _playback.reset();
        return nullptr;
    }
    if (!_playback || _playback->Controller() != controller) {
        _playback.emplace(controller);
        // Warning keys do not name the controller, so those from the old one must not stand for
        // the new one.
        _warnings.Forget();
    }
    return &*_playback;
}

int Animator::Find(std::string_view name, AnimatorParameter::Type type) const {
    const AnimatorPlayback* playback = Playback();
    if (playback == nullptr) {
        // This key leaves out the type: setting "run" as a bool and then as a float without a
        // controller shares "none:run".
        _warnings.Warning(
            GetRuntime().GetLog(), fmt::format("none:{}", name),
            fmt::format("Animator on '{}' has no controller: {} parameter '{}' ignored",
                        GetGameObject().Name(), TypeName(type), name));
        return AnimatorController::None;
    }
    const AnimatorController& described = *playback->Controller();
    const int index = described.ParameterIndex(name);
    if (index == AnimatorController::None) {
        _warnings.Warning(
            GetRuntime().GetLog(), fmt::format("{}:{}", TypeName(type), name),
            fmt::format("Animator on '{}': controller '{}' has no {} parameter '{}'; ignored",
                        GetGameObject().Name(), described.Name(), TypeName(type), name));
        return AnimatorController::None;
    }
    const AnimatorParameter::Type declared = described.Parameters()[index].type;
    // Values are not converted between types: GetFloat on an int parameter warns and returns 0.
    if (declared != type) {
        _warnings.Warning(
            GetRuntime().GetLog(), fmt::format("{}:{}", TypeName(type), name),
            fmt::format("Animator on '{}': parameter '{}' of controller '{}' is a {}, not a "
                        "{}; ignored",
                        GetGameObject().Name(), name, described.Name(), TypeName(declared),
                        TypeName(type)));
        return AnimatorController::None;
    }
    return index;
}

}  // namespace engine
