#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace engine {

// A pending scene load or unload. Completion handlers run on the main thread, on a
// later frame than the request, at the start of that frame.
class AsyncOperation {
public:
    enum class Kind { Load, Unload };
    using CompletionHandler = std::function<void(AsyncOperation&)>;

    AsyncOperation(Kind kind, std::string sceneName, std::int64_t requestFrame)
        : _kind(kind), _sceneName(std::move(sceneName)), _requestFrame(requestFrame) {}

    Kind GetKind() const { return _kind; }
    const std::string& SceneName() const { return _sceneName; }
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : 0.0f; }
    // The loaded scene, once a load is done (none if it was unloaded since).
    Scene* LoadedScene() const { return _scene.Get(); }

    // A handler added after completion runs at once.
    void OnCompleted(CompletionHandler handler) {
        if (_done) {
            handler(*this);
        } else {
            _handlers.push_back(std::move(handler));
        }
    }

private:
    friend class SceneManager;

    void Complete() {
        _done = true;
        std::vector<CompletionHandler> handlers;
        handlers.swap(_handlers);
        for (CompletionHandler& handler : handlers) {
            handler(*this);
        }
    }

    Kind _kind;
    std::string _sceneName;
    std::int64_t _requestFrame;
    bool _done = false;
    Handle<Scene> _scene;  // load: the new scene; unload: the scene being unloaded
    std::vector<CompletionHandler> _handlers;
};

}  // namespace engine
