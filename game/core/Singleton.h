#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/BootScene.h"

namespace game {

// Base of the one-instance managers: the first component of class T registers itself
// and is reached through Instance(); any later one (a level that carries its own copy)
// logs an error and removes itself, leaving its object and the first instance alone.
//
// The registration is one slot per T for the whole program, as the managers are meant
// to be found from anywhere. It holds a handle, so it reads as empty once the instance
// is destroyed, also when a whole runtime goes away.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return _instance.Get(); }
    static bool IsInitialized() { return _instance.Get() != nullptr; }

protected:
    Singleton() = default;

    // Creation step.
    void Awake() override {
        if (IsInitialized()) {
            GetRuntime().GetLog().Error("[Singleton] nultiple singleton instances found");
            // Disabled so that none of its hooks runs before the end-of-frame destroy.
            SetEnabled(false);
            GetRuntime().Destroy(*this);
            return;
        }
        _instance = engine::Handle<T>(static_cast<T*>(this));
        KeepAcrossLevelLoads(GetGameObject());
    }

    // Destruction step.
    void OnDestroy() override {
        if (IsInstance()) {
            _instance = nullptr;
        }
    }

    // False for a duplicate, which is on its way out.
    bool IsInstance() const { return _instance.Get() == static_cast<const T*>(this); }

private:
    static inline engine::Handle<T> _instance;
};

}  // namespace game
