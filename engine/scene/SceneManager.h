#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

class Runtime;

// The loaded scenes, additive asynchronous loads and unloads, and the active scene.
// Scenes are known by name through a catalogue of builders (the content files, or
// code in tests); a load of a name the catalogue does not know is refused.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsKnownScene(std::string_view name) const;

    // Builds a scene now (the boot scene at start-up, or a level opened on its own).
    Scene& LoadSceneImmediately(std::string_view name);
    // The same for the scene whose objects live for the whole run; it is the permanent
    // scene before its first object is made, so keeping one alive leaves it in place.
    Scene& LoadPermanentScene(std::string_view name);
    // Additive and asynchronous; none when the name is unknown.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // None when no scene of that name is loaded or loading, or for the permanent scene.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // Frame step 2: finishes every operation requested on an earlier frame, in order.
    void CompleteFinishedOperations();
    bool HasPendingOperations() const { return !_pending.empty(); }
    // Whether a scene was built in this frame (step 2 finished a load): that frame has
    // spent its time on the scene and its navigation bake, and a window shows the last
    // picture once more rather than add the first drawing of the new scene to it.
    bool FinishedLoadThisFrame() const;

    // Objects created at run time go to the active scene.
    Scene& ActiveScene();
    bool SetActiveScene(Scene& scene);
    bool SetActiveScene(std::string_view name);

    // The scene whose objects live for the whole run: the boot scene once it is set,
    // otherwise a scene made for the purpose.
    Scene& PermanentScene();
    void SetPermanentScene(Scene& scene) { _permanent = Handle<Scene>(scene); }

    Scene* GetSceneByName(std::string_view name) const;
    std::vector<Scene*> LoadedScenes() const;

    Event<Scene&> SceneLoaded;
    Event<const std::string&> SceneUnloaded;

    // Unloads everything, permanent scene included, running destruction hooks.
    void UnloadAll();

private:
    Scene& LoadNow(std::string_view name, bool permanent);
    Scene& BuildScene(std::string_view name, bool permanent = false);
    void CompleteLoad(AsyncOperation& operation);
    void CompleteUnload(AsyncOperation& operation);
    void Remove(Scene& scene);
    bool IsClaimedForUnload(const Scene* scene, const AsyncOperation* load) const;

    Runtime& _runtime;
    std::map<std::string, SceneBuilder, std::less<>> _catalogue;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
    std::int64_t _loadFinishedOnFrame = -1;
    // For a pending unload whose scene was still loading when it was asked for.
    std::map<const AsyncOperation*, std::shared_ptr<AsyncOperation>> _unloadAfterLoad;
    Handle<Scene> _active;
    Handle<Scene> _permanent;
};

}  // namespace engine
