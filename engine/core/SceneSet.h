#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace engine {

class Runtime;

// The scenes that are loaded now, which of them takes run-time objects (the active one)
// and which lives for the whole run (the permanent one). The runtime owns them; the scene
// manager decides when one comes or goes, and those who must follow the world (the
// navigation bake) listen here.
class SceneSet {
public:
    explicit SceneSet(Runtime& runtime) : _runtime(runtime) {}

    // A new, empty scene; the first one also becomes the active scene.
    Scene& Add(std::string name);
    // Runs the destruction hooks of every object of `scene`, children first, and drops it.
    void Remove(Scene& scene);
    // Drops every scene without running hooks: the runtime is going away.
    void Clear() { _scenes.clear(); }

    // Objects created at run time go here: the active scene, else the permanent one.
    Scene& Active();
    void SetActive(Scene& scene) { _active = Handle<Scene>(scene); }
    // The boot scene once it is set, otherwise a scene made for the purpose.
    Scene& Permanent();
    void SetPermanent(Scene& scene) { _permanent = Handle<Scene>(scene); }
    bool IsPermanent(const Scene& scene) const { return _permanent.Get() == &scene; }

    // The newest loaded copy of that name (a reloaded level replaces the one going out).
    Scene* Named(std::string_view name) const;
    std::vector<Scene*> All() const;
    bool Empty() const { return _scenes.empty(); }

    Event<Scene&> SceneLoaded;
    Event<const std::string&> SceneUnloaded;

private:
    Runtime& _runtime;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Handle<Scene> _active;
    Handle<Scene> _permanent;
};

}  // namespace engine
