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
