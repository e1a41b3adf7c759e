#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiServices.h"

namespace engine {

class Scene;

// The whole engine for one run: the runtime and every platform service, made in the
// order the frame calls them (input first, the UI drawn after the 3D scene) and taken
// down in reverse, after every scene object is gone. Headless, the renderer, the UI and
// the audio keep all their state but draw and play nothing (the renderer does not even
// work out its frames), so games and tests run the same code with or without a screen.
class Platform {
public:
    enum class Output {
        Headless,
        // A window's GL context must be current when the platform is made, and stay
        // alive until the platform is gone.
        Window,
    };

    explicit Platform(Output output);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // A source of platform events (the window, a script): it runs right after the
    // input has moved on to the new frame and before anything reads the input.
    void AddInputSource(FrameService& source);
    void RemoveInputSource(FrameService& source);

    Runtime& GetRuntime() { return _runtime; }
    const Runtime& GetRuntime() const { return _runtime; }
    // Every engine component type is registered; the game adds its own.
    ComponentRegistry& Registry() { return _registry; }
    ContentLibrary& Content() { return _content; }
    Input& GetInput() { return _input; }
    PhysicsWorld& Physics() { return _physics; }
    NavigationWorld& Navigation() { return _navigation; }
    Renderer& GetRenderer() { return *_renderer; }
    UiServices& Ui() { return *_ui; }
    AudioSystem& Audio() { return _audio; }

private:
    static std::unique_ptr<RenderBackend> MakeRenderBackend(Output output, Log& log);
    // A window keeps showing the last picture on a frame that built a scene.
    void HoldPicturesWhileLoading();
    static std::unique_ptr<UiBackend> MakeUiBackend(Output output);

    Runtime _runtime;
    Storage _storage{_runtime};
    ComponentRegistry _registry;
    ContentLibrary _content{_runtime, _registry};
    SceneManager _scenes{_runtime, _content};
    Input _input{_runtime.GetLog()};
    PhysicsWorld _physics{_runtime};
    NavigationWorld _navigation{_runtime};
    TweenManager _tweens{_runtime.GetTime()};
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<UiServices> _ui;
    AudioSystem _audio;
    FrameService* _lastInputSource = &_input;
    std::optional<Event<Scene&>::SubscriptionId> _sceneLoadedSubscription;
};

}  // namespace engine
