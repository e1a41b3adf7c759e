#include "engine/core/SceneSet.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr const char* FallbackPermanentSceneName = "DontDestroyOnLoad";
}

Scene& SceneSet::Add(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(_runtime, std::move(name)));
    Scene& scene = *_scenes.back();
    if (!_active) {
        _active = Handle<Scene>(scene);
    }
    return scene;
}

void SceneSet::Remove(Scene& scene) {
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

Scene& SceneSet::Active() {
    if (Scene* active = _active.Get()) {
        return *active;
    }
    if (_permanent) {
        return *_permanent;
    }
    if (!_scenes.empty()) {
        return *_scenes.front();
    }
    return Permanent();
}

Scene& SceneSet::Permanent() {
    if (!_permanent) {
        _scenes.push_back(std::make_unique<Scene>(_runtime, FallbackPermanentSceneName));
        _permanent = Handle<Scene>(*_scenes.back());
    }
    return *_permanent;
}

Scene* SceneSet::Named(std::string_view name) const {
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
        if ((*it)->Name() == name) {
            return it->get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneSet::All() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) {
        scenes.push_back(scene.get());
    }
    return scenes;
}

}  // namespace engine
