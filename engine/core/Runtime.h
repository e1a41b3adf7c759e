#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FrameService.h"
#include "engine/core/FrameTimings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSet.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

// One running world: the clocks, the scenes, every component, and the frame loop
// that calls them in a fixed order (see RunFrame). Its methods come in three parts:
// what a component may use; what only the host that assembles and drives the run calls
// (the platform, or a test acting as one); and what the engine's own loaders and objects
// call (the scene manager, the content library, GameObject and Scene).
class Runtime {
public:
    // ---- For components: time, log, lookups, creating and destroying, services ----------

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Log& GetLog() { return _log; }
    Trace& GetTrace() { return _trace; }
    RoutineScheduler& Routines() { return _routines; }
    // The loaded scenes; the scene manager (engine/scene) loads and unloads them.
    SceneSet& LoadedScenes() { return _loadedScenes; }
    // Real time spent by the recent frames, for the debug overlay.
    const FrameTimings& Timings() const { return _timings; }

    // The first registered service of type T (the physics world, the input), or none.
    template <class T>
    T* Service() const {
        for (FrameService* service : _services) {
            if (auto* typed = dynamic_cast<T*>(service)) {
                return typed;
            }
        }
        return nullptr;
    }
    // The same for a service the host always registers (tweens, scenes): its absence is
    // a fault in how the run was put together, thrown as a logic_error naming `what`.
    template <class T>
    T& RequiredService(std::string_view what) const {
        if (T* service = Service<T>()) {
            return *service;
        }
        ThrowMissingService(what);
    }

    // Objects created at run time go to the active scene.
    GameObject& CreateObject(std::string name);
    Scene& ActiveScene();
    // Destroy is deferred to the end of the frame, or to `delaySeconds` of scaled time.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    // Moves the object's root to the permanent scene so that level loads keep it.
    void KeepAlive(GameObject& object);

    // Lookups among all loaded scenes (active objects only unless asked otherwise).
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* component : _components) {
            if (auto* typed = dynamic_cast<T*>(component);
                typed && Findable(*typed, includeInactive)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : _components) {
            if (auto* typed = dynamic_cast<T*>(component);
                typed && Findable(*typed, includeInactive)) {
                found.push_back(typed);
            }
        }
        return found;
    }

    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    // The seed every random draw of the game starts from, when the run asks for one
    // (--seed); otherwise draws differ from run to run.
    std::optional<std::uint32_t> RandomSeed() const { return _randomSeed; }
    // Whether the game runs inside the authoring tool.
    bool IsEditor() const { return _isEditor; }

    // ---- For the host only: putting the run together and driving its frames -------------

    Runtime();
    ~Runtime();

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // One frame, in this order:
    //  1 platform events      2 finished scene loads / unloads   3 first activations
    //  4 physics steps (fixed 0.02 s of scaled time: FixedUpdate, world step, contacts)
    //  5 Update               6 timed routines                   7 tweens
    //  8 LateUpdate           9 render                          10 deferred destroys
    void RunFrame(float unscaledDeltaSeconds);

    // Services take part in the frame in the order they were added. Their owner adds
    // them and removes them before they go.
    void AddService(FrameService& service) { _services.push_back(&service); }
    // Right after `earlier` (at the end if it is not registered).
    void AddServiceAfter(FrameService& service, const FrameService& earlier);
    void RemoveService(FrameService& service);

    // App notifications from the platform, passed to every live component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    void SetRandomSeed(std::uint32_t seed) { _randomSeed = seed; }
    void SetEditor(bool editor) { _isEditor = editor; }

    // ---- For the engine's loaders and objects (scene manager, content, GameObject) -------

    // While a creation batch is open, new components wait with Awake / OnEnable until
    // the batch closes, so that a file's objects all exist before any of them wakes.
    // A discarded batch (for checking content) never runs them.
    void BeginCreationBatch();
    void EndCreationBatch();
    void DiscardCreationBatch();

    // The per-frame hooks, as bits (a component remembers which of them it leaves empty).
    static constexpr std::uint8_t FixedUpdateHook = 1 << 0;
    static constexpr std::uint8_t UpdateHook = 1 << 1;
    static constexpr std::uint8_t LateUpdateHook = 1 << 2;

    void RegisterComponent(Component& component);
    // Runs the destruction hooks of the subtree at once, children first, and frees it.
    void DestroyImmediately(GameObject& object);
    std::size_t LiveComponentCount() const;
    Scene& PermanentScene();

private:
    [[noreturn]] static void ThrowMissingService(std::string_view what);
    bool Findable(const Component& component, bool includeInactive) const;
    void RunFirstActivations();
    void RunPhysicsSteps();
    void ForEachLive(void (Component::*hook)(), std::uint8_t hookBit);
    void RunDeferredDestroys();
    void DestroyComponentNow(Component& component);
    void ForgetComponent(Component& component);
    void CompactComponents();
    template <class Call>
    void BroadcastToLive(Call call);
    // Runs `call` for every service, in order, timed under each one's cost.
    template <class Call>
    void ForEachService(const char* step, Call call);
    // Runs `work` and adds its real time to the running frame's `cost`.
    template <class Work>
    void Timed(FrameCost cost, Work work);

    Time _time;
    Log _log;
    Trace _trace;
    RoutineScheduler _routines{_time, _log};
    SceneSet _loadedScenes{*this};
    std::vector<FrameService*> _services;

    // Every live component in creation order; destroyed ones leave a null until compaction.
    std::vector<Component*> _components;
    // Beside each slot of _components, the per-frame hooks known to be empty (all of them
    // for a forgotten slot): the frame's passes skip those components without reaching
    // into them, and most components (a character's parts, props) have no hook at all.
    std::vector<std::uint8_t> _emptyHooksBySlot;
    std::uint64_t _lastCreationOrder = 0;
    std::vector<Handle<Component>> _awaitingStart;
    std::vector<std::vector<Handle<Component>>> _creationBatches;

    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double dueTime;
    };
    std::vector<PendingDestroy> _pendingDestroys;

    FrameTimings _timings;
    std::optional<std::chrono::steady_clock::time_point> _frameStart;

    double _physicsAccumulator = 0.0;
    bool _quitRequested = false;
    bool _isEditor = false;
    std::optional<std::uint32_t> _randomSeed;
};

}  // namespace engine
