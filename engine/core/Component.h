#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class GameObject;
class Runtime;
class Time;
struct Collision;

// Base of everything attached to a scene object. The platform calls the hooks below;
// the frame order is kept by the runtime:
//   Awake        creation step: once, when the object is first active
//   OnEnable     every time the component becomes enabled on an active object
//   Start        first activation: once, before the first Update
//   FixedUpdate  every physics step
//   Update       every frame, in creation order
//   LateUpdate   after every Update, the routines and the tweens
//   OnDisable    when disabled, hidden or about to be destroyed
//   OnDestroy    when destroyed (only if Awake ran)
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Runtime& GetRuntime() const;
    Time& GetTime() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active with all its parents.
    bool IsActiveAndEnabled() const;

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

    // Timed routines owned by this component. They stop when it is destroyed; hiding
    // its object does not stop them (a countdown on a hidden screen goes on).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Hooks, public so that the platform's services can reach them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks. A class that leaves one as it is here is never called for it
    // again after the first time: no override may call these base versions.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* _gameObject = nullptr;
    std::uint64_t _creationOrder = 0;
    // Where the runtime keeps it in its list of every component, so that forgetting one
    // of a whole level's components is no search.
    std::size_t _runtimeSlot = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    // Whether OnEnable ran without a matching OnDisable yet.
    bool _enableNotified = false;
    // Per-frame hooks found to be this base's empty ones (bits of Runtime::FrameHook).
    std::uint8_t _emptyHooks = 0;
    // Created inside a creation batch that has not closed: no hook until it does, even
    // if its object is shown meanwhile.
    bool _waitingForBatch = false;
};

}  // namespace engine
