#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSet.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

class ContentLibrary;
class Runtime;

// Loads and unloads scenes, at once or additively and asynchronously, into the runtime's
// set of loaded scenes, and chooses the active one. Scenes are known by name: the scenes of
// the content library it was given, and builders registered in code (tests); a load of a
// name neither knows is refused. It joins the runtime's services when made and leaves
// them when it goes; its part in the frame is step 2.
class SceneManager : public FrameService {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& runtime);
    SceneManager(Runtime& runtime, ContentLibrary& content);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The content library whose scene files it builds by name.
    void BuildScenesFrom(ContentLibrary& content) { _content = &content; }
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
    void FinishSceneOperations(Runtime& /*runtime*/) override { CompleteFinishedOperations(); }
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
    void SetPermanentScene(Scene& scene) { _loaded.SetPermanent(scene); }

    Scene* GetSceneByName(std::string_view name) const { return _loaded.Named(name); }
    std::vector<Scene*> LoadedScenes() const { return _loaded.All(); }

    // Unloads everything, permanent scene included, running destruction hooks.
    void UnloadAll();

private:
    Scene& LoadNow(std::string_view name, bool permanent);
    Scene& BuildScene(std::string_view name, bool permanent = false);
    void CompleteLoad(AsyncOperation& operation);
    void CompleteUnload(AsyncOperation& operation);
    bool IsClaimedForUnload(const Scene* scene, const AsyncOperation* load) const;

    Runtime& _runtime;
    SceneSet& _loaded;
    ContentLibrary* _content = nullptr;
    std::map<std::string, SceneBuilder, std::less<>> _catalogue;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
    std::int64_t _loadFinishedOnFrame = -1;
    // For a pending unload whose scene was still loading when it was asked for.
    std::map<const AsyncOperation*, std::shared_ptr<AsyncOperation>> _unloadAfterLoad;
};

// The run's scene manager, which the host always makes.
SceneManager& Scenes(const Runtime& runtime);

}  // namespace engine
