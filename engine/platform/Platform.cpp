#include "engine/platform/Platform.h"

#include <fmt/format.h>

#include "engine/content/assets/AnimatorControllerAsset.h"
#include "engine/content/assets/CollisionMatrixAsset.h"
#include "engine/content/components/AnimationComponents.h"
#include "engine/content/components/AudioComponents.h"
#include "engine/content/components/NavigationComponents.h"
#include "engine/content/components/PhysicsComponents.h"
#include "engine/content/components/RenderComponents.h"
#include "engine/content/components/UiComponents.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/gl/GlUiBackend.h"
#include "engine/platform/sdl/SdlCurrentWindow.h"
#include "engine/platform/sdl/SdlExecutableFolder.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/NullUiBackend.h"

namespace engine {

Platform::Platform(Output output)
    : _renderer(std::make_unique<Renderer>(MakeRenderBackend(output, _runtime.GetLog()))),
      _audio(_runtime.GetLog(),
             output == Output::Window ? AudioOutput::Device : AudioOutput::Null) {
    RegisterPhysicsComponents(_registry);
    RegisterNavigationComponents(_registry);
    RegisterAnimationComponents(_registry);
    RegisterRenderComponents(_registry);
    RegisterUiComponents(_registry);
    RegisterAudioComponents(_registry);
    _content.RegisterAssetKind<AnimatorController>();
    UseContentLayers(_physics, _content);

    // Frame order within a step follows the order of registration.
    _runtime.AddService(_storage);
    _runtime.AddService(_input);
    _runtime.AddService(_physics);
    _runtime.AddService(_navigation);
    _runtime.AddService(*_renderer);
    // The UI registers its touch handling and its drawing itself: after the 3D scene.
    _ui = std::make_unique<UiServices>(_runtime, MakeUiBackend(output));
    _runtime.AddService(_audio);
    _runtime.AddService(_tweens);
    if (output == Output::Window) {
        HoldPicturesWhileLoading();
    }
}

void Platform::HoldPicturesWhileLoading() {
    _sceneLoadedSubscription =
        _runtime.LoadedScenes().SceneLoaded.Subscribe([this](Scene& /*scene*/) {
            const std::int64_t frame = _runtime.GetTime().FrameCount();
            _renderer->HoldPictureOnFrame(frame);
            _ui->Renderer().HoldPictureOnFrame(frame);
        });
}

void Platform::AddInputSource(FrameService& source) {
    _runtime.AddServiceAfter(source, *_lastInputSource);
    _lastInputSource = &source;
}

void Platform::RemoveInputSource(FrameService& source) {
    _runtime.RemoveService(source);
    if (_lastInputSource == &source) {
        _lastInputSource = &_input;
    }
}

Platform::~Platform() {
    if (_sceneLoadedSubscription) {
        _runtime.LoadedScenes().SceneLoaded.Unsubscribe(*_sceneLoadedSubscription);
    }
    // Objects go first: their destruction hooks may still call the services.
    _scenes.UnloadAll();
    _runtime.RemoveService(_tweens);
    _runtime.RemoveService(_audio);
    _ui.reset();
    _runtime.RemoveService(*_renderer);
    _renderer.reset();
    _runtime.RemoveService(_navigation);
    _runtime.RemoveService(_physics);
    _runtime.RemoveService(_input);
    _runtime.RemoveService(_storage);
}

std::unique_ptr<RenderBackend> Platform::MakeRenderBackend(Output output, Log& log) {
    if (output == Output::Window) {
        std::string error;
        if (std::unique_ptr<RenderBackend> backend = GlRenderBackend::Create(error)) {
            return backend;
        }
        log.Error(fmt::format("Renderer: drawing nothing: {}", error));
        return std::make_unique<NullRenderBackend>();
    }
    // Headless there is nothing to draw into, so no frame is worked out either: building
    // the batches of a large level would cost as much as its physics, for no one.
    return std::make_unique<NullRenderBackend>(0, 0);
}

std::unique_ptr<UiBackend> Platform::MakeUiBackend(Output output) {
    if (output != Output::Window) {
        // As the 3D renderer headless: no window, so no layout either.
        return std::make_unique<NullUiBackend>(glm::vec2(0.0f));
    }
    // Beside the executable first (the build copies the fonts there), then the system's.
    std::vector<std::filesystem::path> fontFolders;
    if (std::optional<std::filesystem::path> executable = SdlExecutableFolder::Find()) {
        fontFolders.push_back(*executable / "fonts");
    }
    fontFolders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return std::make_unique<GlUiBackend>(std::move(fontFolders), &SdlCurrentWindow::DrawableSize);
}

}  // namespace engine
