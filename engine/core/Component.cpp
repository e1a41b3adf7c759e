#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Runtime& Component::GetRuntime() const {
    return _gameObject->GetRuntime();
}

Time& Component::GetTime() const {
    return GetRuntime().GetTime();
}

// Thousands of components (a character's parts, props) have no per-frame work; the
// runtime stops visiting them for a hook once its empty base version has run.
void Component::FixedUpdate() {
    _emptyHooks |= Runtime::FixedUpdateHook;
}

void Component::Update() {
    _emptyHooks |= Runtime::UpdateHook;
}

void Component::LateUpdate() {
    _emptyHooks |= Runtime::LateUpdateHook;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !IsBeingDestroyed() && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (!_awoken || !_gameObject->ActiveInHierarchy()) {
        return;
    }
    if (enabled && !_enableNotified) {
        _enableNotified = true;
        OnEnable();
    } else if (!enabled && _enableNotified) {
        _enableNotified = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return GetRuntime().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetRuntime().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    GetRuntime().Routines().StopAllOf(*this);
}

}  // namespace engine
