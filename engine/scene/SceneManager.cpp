#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr const char* FallbackPermanentSceneName = "DontDestroyOnLoad";
}

SceneManager::SceneManager(Runtime& runtime) : _runtime(runtime) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    _catalogue[std::move(name)] = std::move(builder);
}

bool SceneManager::IsKnownScene(std::string_view name) const {
    return _catalogue.find(name) != _catalogue.end();
}

Scene& SceneManager::BuildScene(std::string_view name, bool permanent) {
    _scenes.push_back(std::make_unique<Scene>(_runtime, std::string(name)));
    Scene& scene = *_scenes.back();
    if (permanent) {
        _permanent = Handle<Scene>(scene);
    }
    if (!_active) {
        _active = Handle<Scene>(scene);
    }
    auto found = _catalogue.find(name);
    if (found != _catalogue.end()) {
        // Every object of the scene exists before the first of them wakes.
        _runtime.BeginCreationBatch();
        try {
            found->second(scene);
        } catch (...) {
            // A scene that cannot be built is not loaded at all.
            _runtime.DiscardCreationBatch();
            Remove(scene);
            throw;
        }
        _runtime.EndCreationBatch();
    }
    _loadFinishedOnFrame = _runtime.GetTime().FrameCount();
    SceneLoaded.Raise(scene);
    return scene;
}

Scene& SceneManager::LoadSceneImmediately(std::string_view name) {
    return LoadNow(name, false);
}

Scene& SceneManager::LoadPermanentScene(std::string_view name) {
    return LoadNow(name, true);
}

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
    auto operation = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Load, std::string(name),
                                                      _runtime.GetTime().FrameCount());
    _pending.push_back(operation);
    _runtime.GetTrace().Emit("scene", {{"action", "load"}, {"name", name}});
    return operation;
}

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
    for (const auto& scene : _scenes) {
        if (scene->Name() == name && scene.get() != _permanent.Get() &&
            !IsClaimedForUnload(scene.get(), nullptr)) {
            operation->_scene = Handle<Scene>(*scene);
            break;
        }
    }
    // ...or else a copy still on its way in, unloaded as soon as it has arrived.
    if (!operation->_scene) {
        for (const auto& pending : _pending) {
            if (pending->GetKind() == AsyncOperation::Kind::Load && pending->SceneName() == name &&
                !IsClaimedForUnload(nullptr, pending.get())) {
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
    const std::int64_t frame = _runtime.GetTime().FrameCount();
    // Handlers may request more operations; those wait for a later frame.
    while (!_pending.empty() && _pending.front()->_requestFrame < frame) {
        std::shared_ptr<AsyncOperation> operation = _pending.front();
        _pending.erase(_pending.begin());
        if (operation->GetKind() == AsyncOperation::Kind::Load) {
            CompleteLoad(*operation);
        } else {
            CompleteUnload(*operation);
        }
    }
}

bool SceneManager::FinishedLoadThisFrame() const {
    return _loadFinishedOnFrame == _runtime.GetTime().FrameCount();
}

void SceneManager::CompleteLoad(AsyncOperation& operation) {
    Scene& scene = BuildScene(operation.SceneName());
    operation._scene = Handle<Scene>(scene);
    _runtime.GetTrace().Emit("scene", {{"action", "loaded"}, {"name", operation.SceneName()}});
    GuardedCall(_runtime.GetLog(), "A scene load handler", operation.SceneName(),
                [&] { operation.Complete(); });
}

void SceneManager::CompleteUnload(AsyncOperation& operation) {
    auto waiting = _unloadAfterLoad.find(&operation);
    if (waiting != _unloadAfterLoad.end()) {
        operation._scene = Handle<Scene>(waiting->second->LoadedScene());
        _unloadAfterLoad.erase(waiting);
    }
    if (Scene* scene = operation._scene.Get()) {
        Remove(*scene);
    }
    SceneUnloaded.Raise(operation.SceneName());
    GuardedCall(_runtime.GetLog(), "A scene unload handler", operation.SceneName(),
                [&] { operation.Complete(); });
}

void SceneManager::Remove(Scene& scene) {
    // Destruction hooks run for every object, children first; hooks may create or
    // destroy other objects of this scene, so take the roots one at a time.
    while (!scene.Objects().empty()) {
        GameObject& root = scene.Objects().back()->Root();
        _runtime.DestroyImmediately(root);
    }
    if (_active.Get() == &scene) {
        // A level still loaded takes over, so that run-time objects do not fall back to
        // the permanent scene and outlive every later level.
        _active = nullptr;
        for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
            if (it->get() != &scene && it->get() != _permanent.Get()) {
                _active = Handle<Scene>(**it);
                break;
            }
        }
    }
    _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(),
                                 [&](const auto& owned) { return owned.get() == &scene; }),
                  _scenes.end());
}

void SceneManager::UnloadAll() {
    _pending.clear();
    _unloadAfterLoad.clear();
    while (!_scenes.empty()) {
        Remove(*_scenes.back());
    }
}

Scene& SceneManager::ActiveScene() {
    if (Scene* active = _active.Get()) {
        return *active;
    }
    if (_permanent) {
        return *_permanent;
    }
    if (!_scenes.empty()) {
        return *_scenes.front();
    }
    return PermanentScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    _active = Handle<Scene>(scene);
    return true;
}

bool SceneManager::SetActiveScene(std::string_view name) {
    if (Scene* scene = GetSceneByName(name)) {
        return SetActiveScene(*scene);
    }
    return false;
}

Scene& SceneManager::PermanentScene() {
    if (!_permanent) {
        _scenes.push_back(std::make_unique<Scene>(_runtime, FallbackPermanentSceneName));
        _permanent = Handle<Scene>(*_scenes.back());
    }
    return *_permanent;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    // The newest copy: a reloaded level replaces the one being unloaded.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
        if ((*it)->Name() == name) {
            return it->get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) {
        scenes.push_back(scene.get());
    }
    return scenes;
}

}  // namespace engine
