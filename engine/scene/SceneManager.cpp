/*
 * Turns scene names into loaded scenes, and queues loads and unloads to be carried out on a later
 * frame. Asynchronous requests wait in _pending until CompleteFinishedOperations takes them from
 * the front; immediate loads skip the queue, but both end in BuildScene. The set of loaded scenes
 * belongs to the runtime, which must therefore outlive the manager. An unload can also be tied to
 * a load still in the queue, and relies on the queue's order to run after it.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime) : _runtime(runtime), _loaded(runtime.LoadedScenes()) {
    _runtime.AddService(*this);
}

SceneManager::SceneManager(Runtime& runtime, ContentLibrary& content) : SceneManager(runtime) {
    _content = &content;
}

SceneManager::~SceneManager() {
    _runtime.RemoveService(*this);
}

SceneManager& Scenes(const Runtime& runtime) {
    return runtime.RequiredService<SceneManager>("scene manager");
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    _catalogue[std::move(name)] = std::move(builder);
}

bool SceneManager::IsKnownScene(std::string_view name) const {
    return _catalogue.find(name) != _catalogue.end() ||
           (_content != nullptr && _content->HasScene(name));
}

Scene& SceneManager::BuildScene(std::string_view name, bool permanent) {
    Scene& scene = _loaded.Add(std::string(name));
    if (permanent) {
        _loaded.SetPermanent(scene);
    }
    // A builder registered in code comes before a content file of the same name.
    SceneBuilder builder;
    if (auto found = _catalogue.find(name); found != _catalogue.end()) {
        // Copied, so a builder that registers its own name again does not destroy the function
        // that is running.
        builder = found->second;
    } else if (_content != nullptr && _content->HasScene(name)) {
        // Captures the view, not a copy of the name, so this lambda must not be kept beyond the
        // call.
        builder = [this, name](Scene& into) { _content->BuildScene(name, into); };
    }
    if (builder) {
        // Every object of the scene exists before the first of them wakes.
        _runtime.BeginCreationBatch();
        try {
            builder(scene);
        } catch (...) {
            // A scene that cannot be built is not loaded at all.
            _runtime.DiscardCreationBatch();
            _loaded.Remove(scene);
            // The caller gets the error, and SceneLoaded is not raised for this scene.
            throw;
        }
        _runtime.EndCreationBatch();
    }
    // Set before the event, so a SceneLoaded listener that asks FinishedLoadThisFrame gets true.
    _loadFinishedOnFrame = _runtime.GetTime().FrameCount();
    _loaded.SceneLoaded.Raise(scene);
    return scene;
}

Scene& SceneManager::LoadSceneImmediately(std::string_view name) {
    return LoadNow(name, false);
}

Scene& SceneManager::LoadPermanentScene(std::string_view name) {
    return LoadNow(name, true);
}

// Emits the same pair of trace events as an asynchronous load, whose "load" comes at the request
// and "loaded" on completion. A build that throws leaves a "load" with no "loaded" after it.
Scene& SceneManager::LoadNow(std::string_view name, bool permanent) {
    _runtime.GetTrace().Emit("scene", {{"action", "load"}, {"name", name}});
    Scene& scene = BuildScene(name, permanent);
    _runtime.GetTrace().Emit("scene", {{"action", "loaded"}, {"name", name}});
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!IsKnownScene(name)) {
        _runtime.GetLog().Warning("Scene '" + std::string(name) +
                                  "' cannot be loaded: there is no scene of that name");
        return nullptr;
    }
    // The request frame decides when the load may run: asked for on frame 10, it is built on frame
    // 11 at the earliest.
    auto operation = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Load, std::string(name),
                                                      _runtime.GetTime().FrameCount());
    _pending.push_back(operation);
    _runtime.GetTrace().Emit("scene", {{"action", "load"}, {"name", name}});
    return operation;
}

// Tells whether a queued unload already has its eye on this loaded scene or on this pending load;
// callers pass one and null for the other. This is what lets repeated unloads of one name take
// different copies: with two copies loaded and none on the way, the first two requests take one
// each and a third gets null.
bool SceneManager::IsClaimedForUnload(const Scene* scene, const AsyncOperation* load) const {
    for (const auto& pending : _pending) {
        if (pending->GetKind() != AsyncOperation::Kind::Unload) {
            continue;
        }
        if (scene != nullptr && pending->_scene.Get() == scene) {
            return true;
        }
        auto waiting = _unloadAfterLoad.find(pending.get());
        if (load != nullptr && waiting != _unloadAfterLoad.end() && waiting->second.get() == load) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>(
        AsyncOperation::Kind::Unload, std::string(name), _runtime.GetTime().FrameCount());
    // The oldest loaded copy of that name that nobody is unloading yet...
    for (Scene* scene : _loaded.All()) {
        if (scene->Name() == name && !_loaded.IsPermanent(*scene) &&
            !IsClaimedForUnload(scene, nullptr)) {
            operation->_scene = Handle<Scene>(*scene);
            break;
        }
    }
    // ...or else a copy still on its way in, unloaded as soon as it has arrived.
    if (!operation->_scene) {
        for (const auto& pending : _pending) {
            if (pending->GetKind() == AsyncOperation::Kind::Load && pending->SceneName() == name &&
                !IsClaimedForUnload(nullptr, pending.get())) {
                // Holds the load operation itself, because it leaves _pending before the unload
                // needs its scene. The load was queued earlier, so it completes first.
                _unloadAfterLoad[operation.get()] = pending;
                break;
            }
        }
        if (_unloadAfterLoad.find(operation.get()) == _unloadAfterLoad.end()) {
            return nullptr;
        }
    }
    _pending.push_back(operation);
    _runtime.GetTrace().Emit("scene", {{"action", "unload"}, {"name", name}});
    return operation;
}

void SceneManager::CompleteFinishedOperations() {
    // Requests are queued in frame order, so the loop can stop at the first one that is not older.
    // On frame 11, a queue from frames 10, 10 and 11 finishes two and keeps the third.
    const std::int64_t frame = _runtime.GetTime().FrameCount();
    // Handlers may request more operations; those wait for a later frame.
    while (!_pending.empty() && _pending.front()->_requestFrame < frame) {
        // Taken out of the queue before it runs: handlers may add to or clear _pending, and the
        // local pointer keeps the operation alive even if its requester has let go of it.
        std::shared_ptr<AsyncOperation> operation = _pending.front();
        _pending.erase(_pending.begin());
        if (operation->GetKind() == AsyncOperation::Kind::Load) {
            CompleteLoad(*operation);
        } else {
            CompleteUnload(*operation);
        }
    }
}

// Immediate loads count too, as BuildScene sets the mark for both kinds.
bool SceneManager::FinishedLoadThisFrame() const {
    return _loadFinishedOnFrame == _runtime.GetTime().FrameCount();
}

void SceneManager::CompleteLoad(AsyncOperation& operation) {
    Scene& scene = BuildScene(operation.SceneName());
    // Set before the handlers run, so that they can reach the new scene through LoadedScene().
    operation._scene = Handle<Scene>(scene);
    _runtime.GetTrace().Emit("scene", {{"action", "loaded"}, {"name", operation.SceneName()}});
    GuardedCall(_runtime.GetLog(), "A scene load handler", operation.SceneName(),
                [&] { operation.Complete(); });
}

void SceneManager::CompleteUnload(AsyncOperation& operation) {
    auto waiting = _unloadAfterLoad.find(&operation);
    if (waiting != _unloadAfterLoad.end()) {
        // The scene did not exist when the unload was requested, so its handle is filled in here.
        // It stays empty if the scene has gone since, and the removal below is then skipped.
        operation._scene = Handle<Scene>(waiting->second->LoadedScene());
        _unloadAfterLoad.erase(waiting);
    }
    if (Scene* scene = operation._scene.Get()) {
        _loaded.Remove(*scene);
    }
    // Passes the name rather than the scene, which has already been removed. The event and the
    // handlers follow even if there was nothing left to remove.
    _loaded.SceneUnloaded.Raise(operation.SceneName());
    GuardedCall(_runtime.GetLog(), "A scene unload handler", operation.SceneName(),
                [&] { operation.Complete(); });
}

void SceneManager::UnloadAll() {
    // Queued operations are dropped without completing, so their handlers do not run and IsDone()
    // stays false.
    _pending.clear();
    _unloadAfterLoad.clear();
    // Takes the last scene in the set first and asks for the list afresh each time, so a scene
    // added by a destruction hook is removed as well.
    while (!_loaded.Empty()) {
        _loaded.Remove(*_loaded.All().back());
    }
}

Scene& SceneManager::ActiveScene() {
    return _loaded.Active();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    _loaded.SetActive(scene);
    return true;
}

// False, with the active scene unchanged, when no loaded scene has that name.
bool SceneManager::SetActiveScene(std::string_view name) {
    if (Scene* scene = GetSceneByName(name)) {
        return SetActiveScene(*scene);
    }
    return false;
}

Scene& SceneManager::PermanentScene() {
    return _loaded.Permanent();
}

}  // namespace engine
