#include "app/host/Application.h"

#include <cstdio>
#include <filesystem>

#include <SDL.h>
#include <fmt/format.h>

#include "app/automation/ScriptParser.h"
#include "app/automation/ScriptRunner.h"
#include "app/host/Window.h"
#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystemHost.h"
#include "engine/content/ContentError.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataDirectory.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/core/ProgressionCheck.h"

namespace app {

namespace {
constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;
constexpr const char* BootSceneName = "_boot";

std::filesystem::path DefaultContentFolder() {
    // The build and the install put the content beside the executable.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path folder = std::filesystem::path(base) / "content";
        SDL_free(base);
        return folder;
    }
    return "content";
}
}  // namespace

Application::Application(Options options) : _options(std::move(options)) {
    engine::RegisterRenderComponents(_registry);
    engine::RegisterUiComponents(_registry);
    engine::RegisterAudioComponents(_registry);
    content::SoundLibrary::AddTo(_content);
    game::RegisterGameComponents(_registry);
    _runtime.SetEditor(_options.editor);
}

Application::~Application() {
    // Objects go before the services they may still call while being destroyed.
    _runtime.Scenes().UnloadAll();
    if (_renderer) {
        _runtime.RemoveService(*_renderer);
    }
    if (_window) {
        _runtime.RemoveService(*_window);
    }
    if (_script) {
        _runtime.RemoveService(*_script);
    }
    _runtime.RemoveService(_observer);
    _runtime.RemoveService(_analytics);
    _runtime.RemoveService(_input);
}

int Application::Run() {
    if (_options.traceFile && !_runtime.GetTrace().Open(*_options.traceFile)) {
        std::fprintf(stderr, "tossfall: --trace: cannot write '%s'\n", _options.traceFile->c_str());
        return ExitBadInput;
    }
    try {
        _content.Scan(_options.contentDir.value_or(DefaultContentFolder()));
        if (_options.validate) {
            return Validate();
        }
        if (std::optional<int> status = Start()) {
            return *status;
        }
        return Finish(RunFrames());
    } catch (const engine::ContentError& error) {
        return FailWith(ExitBadInput, error.what());
    }
}

int Application::Validate() {
    _content.ValidateAll();
    game::ProgressionCheck::Run(_content);
    std::fprintf(stderr, "tossfall: all content files are sound\n");
    return ExitOk;
}

std::optional<int> Application::Start() {
    _runtime.AddService(_input);
    try {
        _runtime.OpenStorage(engine::DataDirectory::Resolve(_options.dataDir));
    } catch (const std::exception& error) {
        return FailWith(ExitBadInput, fmt::format("tossfall: {}", error.what()));
    }
    if (_options.scene && !_runtime.Scenes().IsKnownScene(*_options.scene)) {
        return FailWith(ExitBadInput,
                        fmt::format("tossfall: --scene: there is no scene '{}'", *_options.scene));
    }
    if (_options.scriptFile) {
        ScriptParser::Result parsed = ScriptParser::Load(*_options.scriptFile);
        if (!parsed.Ok()) {
            return FailWith(ExitBadInput, parsed.error);
        }
        _script =
            std::make_unique<ScriptRunner>(std::move(parsed.script), _observer, _options.headless);
    }
    if (!_options.headless) {
        _window = std::make_unique<Window>();
        if (!_window->Open()) {
            return FailWith(ExitBadInput, fmt::format("tossfall: no window could be opened: {}",
                                                      _window->Error()));
        }
        _runtime.AddService(*_window);
        if (_script) {
            _script->SetScreenshotTaker(
                [this](const std::string& file) { return _window->TakeScreenshot(file); });
        }
    }
    // The 3D scene draws right after the window has set up the frame, before any UI;
    // headless runs work every frame out the same way and draw nothing.
    std::unique_ptr<engine::RenderBackend> backend;
    if (_window) {
        std::string error;
        backend = engine::GlRenderBackend::Create(error);
        if (!backend) {
            _runtime.GetLog().Error(fmt::format("render: drawing nothing: {}", error));
        }
    }
    if (!backend) {
        backend = std::make_unique<engine::NullRenderBackend>();
    }
    _renderer = std::make_unique<engine::Renderer>(std::move(backend));
    content::RegisterProceduralTextures(_renderer->Textures());
    _runtime.AddService(*_renderer);
    if (_script) {
        _runtime.AddService(*_script);
    }
    _runtime.AddService(_analytics);
    _runtime.AddService(_observer);
    _ui = std::make_unique<engine::UiServices>(_runtime,
                                               engine::UiServices::MakeBackend(_window != nullptr));
    content::IconSet::AddTo(_ui->Sprites());
    // On the permanent scene: it outlives every level and goes last, after their sources.
    engine::AudioSystemHost::Install(
        _runtime, _options.headless ? engine::AudioOutput::Null : engine::AudioOutput::Device);
    LoadFirstScene();
    return std::nullopt;
}

void Application::LoadFirstScene() {
    engine::SceneManager& scenes = _runtime.Scenes();
    if (!_options.scene) {
        // An empty boot scene when the content has none yet.
        scenes.SetPermanentScene(scenes.LoadSceneImmediately(BootSceneName));
        return;
    }
    // A designer's view of one level: no boot scene, no managers.
    engine::Scene& level = scenes.LoadSceneImmediately(*_options.scene);
    scenes.SetActiveScene(level);
    if (_runtime.FindWithTag("Player") == nullptr && _content.HasTemplate("Player")) {
        _content.FindTemplate("Player")->InstantiateInto(level);
    }
}

int Application::RunFrames() {
    while (!ShouldStop()) {
        const float frameSeconds =
            _window ? _window->WaitForNextFrame(_runtime.GetTime().TargetFrameRate())
                    : HeadlessFrameSeconds;
        _runtime.RunFrame(frameSeconds);
        if (_script && _script->Failed()) {
            std::fprintf(stderr, "%s\n", _script->Failure().c_str());
            return ExitScriptFailed;
        }
    }
    return ExitOk;
}

bool Application::ShouldStop() const {
    if (_runtime.QuitRequested() || (_window && _window->CloseRequested())) {
        return true;
    }
    if (_options.maxSeconds && _runtime.GetTime().UnscaledNow() >= *_options.maxSeconds) {
        return true;
    }
    if (_options.stopAfterLevels && _observer.LevelsEnded() >= *_options.stopAfterLevels) {
        return true;
    }
    return _script && _script->Finished();
}

int Application::Finish(int status) {
    if (!_runtime.QuitRequested()) {
        _runtime.SendApplicationQuit();
    }
    // What the game looked like at the end, read before its objects go; their
    // destruction may still write files, and `end` is the last line of the trace.
    const nlohmann::ordered_json endFields = _observer.EndFields();
    _runtime.Scenes().UnloadAll();
    _runtime.GetTrace().Emit("end", endFields);
    return status;
}

int Application::FailWith(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    _runtime.GetTrace().Emit("error", {{"text", message}});
    _runtime.GetTrace().Emit("end", _observer.EndFields());
    return status;
}

}  // namespace app
