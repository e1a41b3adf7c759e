/*
 * Drives the game frame by frame and takes components from registration through Awake, Start and
 * the frame hooks to their release. RunFrame fixes the order in which services, first Starts,
 * physics, updates, routines, rendering and destroys take their turn. Components sit in a slot
 * list in order of registration, beside a list of hook bits with the same indices. Destroying one
 * only empties its slot, and the gaps are closed at the end of the frame, so hooks may create and
 * destroy components while a pass walks the slots by index. Destroy requests are queued until
 * after rendering.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/FrameService.h"
#include "engine/core/GuardedCall.h"

namespace engine {

namespace {
// A frame that took very long (a breakpoint, a stall) must not make physics catch up forever.
constexpr int MaxPhysicsStepsPerFrame = 10;
// Earlier than any clock reading, so such a request is due at the next check whatever the time is.
constexpr double DestroyNow = -std::numeric_limits<double>::infinity();
// Given to an emptied slot: with each bit set, ForEachLive skips it for all three hooks.
constexpr std::uint8_t AllHooks =
    Runtime::FixedUpdateHook | Runtime::UpdateHook | Runtime::LateUpdateHook;

const char* HookName(void (Component::*hook)()) {
    if (hook == &Component::FixedUpdate) {
        return "FixedUpdate";
    }
    return hook == &Component::Update ? "Update" : "LateUpdate";
}

// For A with child B, which has child C, the order is C, B, A.
void CollectChildrenFirst(GameObject& object, std::vector<GameObject*>& order) {
    for (GameObject* child : object.Children()) {
        CollectChildrenFirst(*child, order);
    }
    order.push_back(&object);
}
}  // namespace

Runtime::Runtime() {
    _trace.BindClock(_time);
    // Each log line also becomes a "log" event in the trace.
    _log.AddListener([this](std::string_view line) { _trace.Emit("log", {{"text", line}}); });
}

Runtime::~Runtime() {
    // Scenes go first: their components may still reach the clocks and the log.
    _loadedScenes.Clear();
}

void Runtime::ThrowMissingService(std::string_view what) {
    throw std::logic_error(fmt::format("no {} is registered with the runtime", what));
}

void Runtime::AddServiceAfter(FrameService& service, const FrameService& earlier) {
    auto it = std::find(_services.begin(), _services.end(), &earlier);
    // With services A, B and `earlier` being A, the new one lands between them; if `earlier` is
    // not registered, it goes to the end.
    _services.insert(it == _services.end() ? it : it + 1, &service);
}

void Runtime::RemoveService(FrameService& service) {
    _services.erase(std::remove(_services.begin(), _services.end(), &service), _services.end());
}

// Adds the time only when the work returns; an exception passes through and leaves the timings as
// they were.
template <class Work>
void Runtime::Timed(FrameCost cost, Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    _timings.Add(cost,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

template <class Call>
void Runtime::ForEachService(const char* step, Call call) {
    // Walks a copy, so a call may add or remove services. One added now is first called in the
    // next step; one removed now is still called in this one and must live until it ends.
    for (FrameService* service : std::vector<FrameService*>(_services)) {
        Timed(service->Cost(), [&] { GuardedCall(_log, step, "", [&] { call(*service); }); });
    }
}

void Runtime::RunFrame(float unscaledDeltaSeconds) {
    // A frame lasts until the next one starts, so that a window's wait for the display
    // shows in the frame rate.
    const auto frameStart = std::chrono::steady_clock::now();
    // The first frame has no earlier start to measure from, so nothing is closed.
    if (_frameStart) {
        _timings.FinishFrame(std::chrono::duration<double>(frameStart - *_frameStart).count());
    }
    _frameStart = frameStart;
    _time.BeginFrame(unscaledDeltaSeconds);

    ForEachService("Platform events",
                   [&](FrameService& service) { service.PollPlatformEvents(*this); });
    Timed(FrameCost::Game, [&] {
        // Comes before RunFirstActivations so that components registered here can get their Start
        // this frame. These calls have no GuardedCall around them, so any exception leaves
        // RunFrame.
        for (FrameService* service : std::vector<FrameService*>(_services)) {
            service->FinishSceneOperations(*this);
        }
        RunFirstActivations();
    });
    RunPhysicsSteps();
    Timed(FrameCost::Game, [&] {
        // Routines follow Update, so their actions see what this frame's Update calls changed.
        ForEachLive(&Component::Update, UpdateHook);
        _routines.Run();
    });
    ForEachService("Tweens", [&](FrameService& service) { service.Animate(*this); });
    Timed(FrameCost::Game, [&] { ForEachLive(&Component::LateUpdate, LateUpdateHook); });
    ForEachService("Render", [&](FrameService& service) { service.Render(*this); });
    Timed(FrameCost::Game, [&] {
        // Objects whose destroy was requested earlier in the frame stay in place through Render.
        // Compaction moves slots, so it must wait until no pass is walking them.
        RunDeferredDestroys();
        CompactComponents();
    });
    ForEachService("End of frame", [&](FrameService& service) { service.EndFrame(*this); });
}

// Works in rounds: each takes the whole waiting list, starts what is ready and keeps the rest. A
// round that starts nothing ends the loop, so inactive components stay listed and are tried again
// next frame.
void Runtime::RunFirstActivations() {
    // Components created by a Start get theirs in the same pass, before any Update.
    bool startedAny = true;
    while (startedAny && !_awaitingStart.empty()) {
        startedAny = false;
        std::vector<Handle<Component>> waiting;
        // Empties the member list first, because a Start that creates components appends to it
        // while this round is walking its own copy.
        waiting.swap(_awaitingStart);
        std::vector<Handle<Component>> stillWaiting;
        for (const Handle<Component>& handle : waiting) {
            Component* component = handle.Get();
            if (component == nullptr || component->_started) {
                continue;
            }
            if (component->_awoken && component->IsActiveAndEnabled()) {
                // Set before the call, so a Start that throws is logged once and not tried again.
                component->_started = true;
                GuardedCall(_log, "Start", component->GetGameObject().Name(),
                            [&] { component->Start(); });
                startedAny = true;
            } else {
                stillWaiting.push_back(handle);
            }
        }
        // Older waiting components go ahead of those created in this round, which keeps the order
        // of registration.
        stillWaiting.insert(stillWaiting.end(), _awaitingStart.begin(), _awaitingStart.end());
        _awaitingStart.swap(stillWaiting);
    }
}

void Runtime::RunPhysicsSteps() {
    // Saves up frame time and spends it in fixed steps. If the step were 0.02 s, a frame of 0.05 s
    // would run two steps and carry 0.01 s into the next frame.
    _physicsAccumulator += _time._deltaTime;
    int steps = 0;
    while (_physicsAccumulator >= Time::FixedDeltaTime && steps < MaxPhysicsStepsPerFrame) {
        _physicsAccumulator -= Time::FixedDeltaTime;
        ++steps;
        _time._inPhysicsStep = true;
        Timed(FrameCost::Game, [&] { ForEachLive(&Component::FixedUpdate, FixedUpdateHook); });
        ForEachService("Physics step", [&](FrameService& service) {
            service.StepWorld(*this, Time::FixedDeltaTime);
        });
        _time._inPhysicsStep = false;
    }
    if (steps == MaxPhysicsStepsPerFrame) {
        // At the step limit the backlog is cut to one step at most. With a 0.02 s step, a 1 s
        // stall runs 10 steps, and the 0.8 s left becomes 0.02 s.
        _physicsAccumulator =
            std::min(_physicsAccumulator, static_cast<double>(Time::FixedDeltaTime));
    }
}

void Runtime::ForEachLive(void (Component::*hook)(), std::uint8_t hookBit) {
    // Components created during this pass wait for their Start, next frame.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A set bit means this component has nothing to call for the hook, so the slot is passed
        // over without touching the component.
        if ((_emptyHooksBySlot[i] & hookBit) != 0) {
            continue;
        }
        Component* component = _components[i];
        if (component != nullptr && component->_started && component->IsActiveAndEnabled()) {
            GuardedCall(_log, HookName(hook), component->GetGameObject().Name(),
                        [&] { (component->*hook)(); });
            // The hook may have destroyed it at once (its slot is cleared then).
            if (const Component* called = _components[i]) {
                // Takes the component's bits as they stand after the call, so the next pass goes
                // by them.
                _emptyHooksBySlot[i] = called->_emptyHooks;
            }
        }
    }
}

template <class Call>
void Runtime::BroadcastToLive(Call call) {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        // Asks for Awake but not Start, so a component still waiting for its first Start is told
        // as well.
        if (component != nullptr && component->_awoken && component->IsActiveAndEnabled()) {
            GuardedCall(_log, "App notification", component->GetGameObject().Name(),
                        [&] { call(*component); });
        }
    }
}

void Runtime::SendApplicationPause(bool paused) {
    BroadcastToLive([paused](Component& component) { component.OnApplicationPause(paused); });
    // Services hear of it after the components, and their exceptions are not caught here.
    for (FrameService* service : std::vector<FrameService*>(_services)) {
        service->OnApplicationPause(*this, paused);
    }
}

void Runtime::SendApplicationFocus(bool focused) {
    BroadcastToLive([focused](Component& component) { component.OnApplicationFocus(focused); });
    for (FrameService* service : std::vector<FrameService*>(_services)) {
        service->OnApplicationFocus(*this, focused);
    }
}

void Runtime::SendApplicationQuit() {
    BroadcastToLive([](Component& component) { component.OnApplicationQuit(); });
    // Only raises the flag, after the components have been told; nothing is torn down here.
    _quitRequested = true;
}

GameObject& Runtime::CreateObject(std::string name) {
    return ActiveScene().CreateObject(std::move(name));
}

Scene& Runtime::ActiveScene() {
    return _loadedScenes.Active();
}

void Runtime::Destroy(GameObject& object, float delaySeconds) {
    if (object.IsBeingDestroyed()) {
        return;
    }
    // With the clock at 12 s, a delay of 3 is due at 15; a delay of zero or less is due at the end
    // of this frame. The same object may be queued more than once, since a request alone does not
    // mark it.
    const double due = delaySeconds > 0.0f ? _time.Now() + delaySeconds : DestroyNow;
    _pendingDestroys.push_back(PendingDestroy{Handle<GameObject>(object), nullptr, due});
}

void Runtime::Destroy(Component& component) {
    if (component.IsBeingDestroyed()) {
        return;
    }
    _pendingDestroys.push_back(PendingDestroy{nullptr, Handle<Component>(component), DestroyNow});
}

void Runtime::RunDeferredDestroys() {
    // Destroys requested by destruction hooks run in this same pass.
    while (true) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& pending : _pendingDestroys) {
            (pending.dueTime <= _time.Now() ? due : later).push_back(std::move(pending));
        }
        // Puts the undue requests back before any hook runs, so new requests join that list and
        // the next round finds them. The loop ends once a round has nothing due.
        _pendingDestroys.swap(later);
        if (due.empty()) {
            return;
        }
        for (const PendingDestroy& pending : due) {
            // The handle reads as none if an earlier entry already took this object, for example
            // as a child of its parent, so a repeated request does nothing.
            if (GameObject* object = pending.object.Get(); object && !object->IsBeingDestroyed()) {
                DestroyImmediately(*object);
            } else if (Component* component = pending.component.Get();
                       component && !component->IsBeingDestroyed()) {
                DestroyComponentNow(*component);
            }
        }
    }
}

// Goes in stages over the whole tree: mark, run hooks, invalidate handles, detach, free. Each
// stage finishes for all objects before the next one, so hooks can still reach the other objects
// that are going.
void Runtime::DestroyImmediately(GameObject& object) {
    std::vector<GameObject*> order;
    CollectChildrenFirst(object, order);
    for (GameObject* doomed : order) {
        // Marking the whole tree before any hook keeps the Find methods from returning its objects
        // and makes further Destroy calls on them return at once.
        doomed->MarkDestroyRequested();
    }
    // By index: a hook may add a component to an object that is going.
    for (GameObject* doomed : order) {
        for (std::size_t i = 0; i < doomed->_components.size(); ++i) {
            Component& component = *doomed->_components[i];
            // OnDisable goes only to a component that was told it is enabled. The flag is cleared
            // first so that it cannot be told twice.
            if (component._enableNotified) {
                component._enableNotified = false;
                component.OnDisable();
            }
        }
        for (std::size_t i = 0; i < doomed->_components.size(); ++i) {
            Component& component = *doomed->_components[i];
            component.MarkDestroyRequested();
            if (component._awoken) {
                component.OnDestroy();
            }
        }
    }
    for (GameObject* doomed : order) {
        for (const auto& component : doomed->_components) {
            component->Invalidate();
            // Must come before the memory is released, since the slot list holds plain pointers.
            ForgetComponent(*component);
        }
        doomed->Invalidate();
    }
    // Only the top object is unlinked, because the parents of all the others are going too.
    if (GameObject* parent = object._parent) {
        parent->RemoveChild(&object);
        object._parent = nullptr;
    }
    // Fetched before the loop, which frees `object` itself last.
    Scene& scene = object.OwnerScene();
    for (GameObject* doomed : order) {
        std::unique_ptr<GameObject> released = scene.Release(*doomed);
        // Freed here, children first; nothing refers to them any more.
        released.reset();
    }
}

// Follows the same order as DestroyImmediately for a single component; its object stays.
void Runtime::DestroyComponentNow(Component& component) {
    if (component._enableNotified) {
        component._enableNotified = false;
        component.OnDisable();
    }
    component.MarkDestroyRequested();
    if (component._awoken) {
        component.OnDestroy();
    }
    component.Invalidate();
    ForgetComponent(component);
    auto& owned = component.GetGameObject()._components;
    // This frees the component, so nothing may touch it afterwards.
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [&](const auto& c) { return c.get() == &component; }),
                owned.end());
}

void Runtime::ForgetComponent(Component& component) {
    const std::size_t slot = component._runtimeSlot;
    // The pointer check keeps a second call from clearing a slot that is already empty or holds
    // another component. The slot is left as a gap because erasing it would shift the ones after
    // it under a running pass.
    if (slot < _components.size() && _components[slot] == &component) {
        _components[slot] = nullptr;
        _emptyHooksBySlot[slot] = AllHooks;
    }
}

void Runtime::CompactComponents() {
    const auto firstGap = std::find(_components.begin(), _components.end(), nullptr);
    if (firstGap == _components.end()) {
        return;
    }
    // Slots A, gap, B, gap, C become A, B, C: B moves to 1, C to 2, and both lists shrink to 3.
    // The order is kept, and each moved component learns its new slot so that ForgetComponent
    // still finds it.
    const auto firstMoved = static_cast<std::size_t>(firstGap - _components.begin());
    std::size_t kept = firstMoved;
    for (std::size_t slot = firstMoved; slot < _components.size(); ++slot) {
        if (Component* component = _components[slot]) {
            component->_runtimeSlot = kept;
            _components[kept] = component;
            _emptyHooksBySlot[kept] = _emptyHooksBySlot[slot];
            ++kept;
        }
    }
    _components.resize(kept);
    _emptyHooksBySlot.resize(kept);
}

std::size_t Runtime::LiveComponentCount() const {
    return static_cast<std::size_t>(std::count_if(_components.begin(), _components.end(),
                                                  [](const Component* c) { return c != nullptr; }));
}

void Runtime::RegisterComponent(Component& component) {
    component._creationOrder = ++_lastCreationOrder;
    component._runtimeSlot = _components.size();
    // Both lists must grow together, as one index serves them both.
    _components.push_back(&component);
    _emptyHooksBySlot.push_back(component._emptyHooks);
    _awaitingStart.push_back(Handle<Component>(component));
    if (!_creationBatches.empty()) {
        // Inside a batch, Awake is put off until EndCreationBatch; otherwise it is dealt with
        // before this call returns. Batches nest, and the innermost one takes the component.
        component._waitingForBatch = true;
        _creationBatches.back().push_back(Handle<Component>(component));
        return;
    }
    component.GetGameObject().AwakeAndEnable(component);
}

void Runtime::BeginCreationBatch() {
    _creationBatches.emplace_back();
}

void Runtime::EndCreationBatch() {
    if (_creationBatches.empty()) {
        return;
    }
    std::vector<Handle<Component>> batch = std::move(_creationBatches.back());
    // Closed before anything is awoken, so components created by an Awake do not join this batch:
    // they go to the enclosing one, or are handled at once if there is none.
    _creationBatches.pop_back();
    for (const Handle<Component>& handle : batch) {
        // A component destroyed since it was registered reads as none and is skipped.
        if (Component* component = handle.Get()) {
            component->_waitingForBatch = false;
            component->GetGameObject().AwakeAndEnable(*component);
        }
    }
}

void Runtime::DiscardCreationBatch() {
    if (!_creationBatches.empty()) {
        // Drops the innermost batch without waking its components; enclosing batches are
        // untouched.
        _creationBatches.pop_back();
    }
}

Scene& Runtime::PermanentScene() {
    return _loadedScenes.Permanent();
}

void Runtime::KeepAlive(GameObject& object) {
    // Moves the root rather than the object, so the whole hierarchy goes with it. If the root is
    // already in the permanent scene, nothing happens.
    GameObject& root = object.Root();
    Scene& permanent = _loadedScenes.Permanent();
    if (&root.OwnerScene() != &permanent) {
        root.MoveToScene(permanent);
    }
}

bool Runtime::Findable(const Component& component, bool includeInactive) const {
    if (component.IsBeingDestroyed()) {
        return false;
    }
    // Looks at the object's active state, not at whether the component itself is enabled.
    return includeInactive || component.GetGameObject().ActiveInHierarchy();
}

// Returns the first match in scene order, then object order, or null. An object whose destroy is
// only requested is still found.
GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (Scene* scene : _loadedScenes.All()) {
        for (const auto& object : scene->Objects()) {
            if (object->CompareTag(tag) && object->ActiveInHierarchy() &&
                !object->IsBeingDestroyed()) {
                return object.get();
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (Scene* scene : _loadedScenes.All()) {
        for (const auto& object : scene->Objects()) {
            if (object->CompareTag(tag) && object->ActiveInHierarchy() &&
                !object->IsBeingDestroyed()) {
                found.push_back(object.get());
            }
        }
    }
    return found;
}

// Compares the object's own name exactly, not its path, and walks all loaded scenes until one
// matches.
GameObject* Runtime::FindByName(std::string_view name) const {
    for (Scene* scene : _loadedScenes.All()) {
        for (const auto& object : scene->Objects()) {
            if (object->Name() == name && object->ActiveInHierarchy() &&
                !object->IsBeingDestroyed()) {
                return object.get();
            }
        }
    }
    return nullptr;
}

}  // namespace engine
