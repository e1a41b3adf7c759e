#include "app/host/Application.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <fmt/format.h>

#include "app/automation/ScriptParser.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/autoplay/Autoplayer.h"
#include "app/host/QuitSignals.h"
#include "app/host/Window.h"
#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Storage.h"
#include "game/GameComponents.h"
#include "game/levelcheck/LevelCheck.h"
#include "game/levelcheck/ProgressionCheck.h"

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

// Days 1 to 6 pay coins; a full week earns the bigger prize.
std::vector<engine::DailyReward> DailyRewards() {
    return {{"Coins", 100},  {"Coins", 300},  {"Coins", 500}, {"Coins", 1000},
            {"Coins", 1500}, {"Coins", 2000}, {"Gems", 25}};
}

engine::LocalAdsService::Fill AdsFill(AdsMode mode) {
    switch (mode) {
        case AdsMode::NoFill:
            return engine::LocalAdsService::Fill::NoFill;
        case AdsMode::LoadFail:
            return engine::LocalAdsService::Fill::LoadFail;
        case AdsMode::ShowFail:
            return engine::LocalAdsService::Fill::ShowFail;
        case AdsMode::Fill:
            break;
    }
    return engine::LocalAdsService::Fill::Fill;
}

engine::LocalAdsService::Ending AdsEnding(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Close:
            return engine::LocalAdsService::Ending::Close;
        case AdOutcome::Manual:
            return engine::LocalAdsService::Ending::Manual;
        case AdOutcome::Earn:
            break;
    }
    return engine::LocalAdsService::Ending::Earn;
}
}  // namespace

Application::Application(Options options) : _options(std::move(options)) {}

Application::~Application() {
    if (!_platform) {
        return;
    }
    // Objects go before the services they may still call while being destroyed.
    GetRuntime().Scenes().UnloadAll();
    if (_quitSignals) {
        _platform->RemoveInputSource(*_quitSignals);
    }
    if (_script) {
        _platform->RemoveInputSource(*_script);
    }
    if (_autoplay) {
        _platform->RemoveInputSource(*_autoplay);
    }
    if (_window) {
        _platform->RemoveInputSource(*_window);
    }
    if (_observer) {
        GetRuntime().RemoveService(*_observer);
    }
    if (_analytics) {
        GetRuntime().RemoveService(*_analytics);
    }
    if (_ads) {
        GetRuntime().RemoveService(*_ads);
    }
    if (_calendar) {
        GetRuntime().RemoveService(*_calendar);
    }
}

int Application::Run() {
    if (std::optional<int> status = Begin()) {
        return *status;
    }
    for (;;) {
        if (std::optional<int> status = RunNextFrame()) {
            return *status;
        }
    }
}

std::optional<int> Application::Begin() {
    if (!_options.validate) {
        // Ours, not SDL's: SDL would only post a quit event, and not for SIGHUP.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        _quitSignals = std::make_unique<QuitSignals>();
    }
    if (!_options.validate && !_options.headless) {
        if (std::optional<int> status = OpenWindow()) {
            return *status;
        }
    }
    MakePlatform();
    engine::Runtime& runtime = GetRuntime();
    if (_options.traceFile && !runtime.GetTrace().Open(*_options.traceFile)) {
        std::fprintf(stderr, "tossfall: --trace: cannot write '%s': %s\n",
                     _options.traceFile->c_str(), std::strerror(errno));
        return ExitBadInput;
    }
    const std::filesystem::path contentRoot = _options.contentDir.value_or(DefaultContentFolder());
    try {
        _platform->Content().Scan(contentRoot);
    } catch (const engine::ContentError& error) {
        return FailWith(ExitBadInput, fmt::format("tossfall: {}", error.what()));
    }
    // Without its boot scene a run would idle in an empty one, and validation would pass
    // a folder that holds no game at all.
    if (!runtime.Scenes().IsKnownScene(BootSceneName)) {
        return FailWith(ExitBadInput,
                        fmt::format("tossfall: {}: not a content folder: there is no boot scene "
                                    "(scenes/{}.json)",
                                    contentRoot.string(), BootSceneName));
    }
    try {
        if (_options.validate) {
            return Validate();
        }
        return Start();
    } catch (const engine::ContentError& error) {
        return FailWith(ExitBadInput, error.what());
    }
}

std::optional<int> Application::OpenWindow() {
    _window = std::make_unique<Window>();
    if (!_window->Open()) {
        if (_window->NoDisplay()) {
            std::fprintf(stderr,
                         "tossfall: no display to open a window on (%s); use --headless to run "
                         "without one\n",
                         _window->Error().c_str());
        } else {
            std::fprintf(stderr, "tossfall: no window could be opened: %s\n",
                         _window->Error().c_str());
        }
        return ExitBadInput;
    }
    return std::nullopt;
}

void Application::MakePlatform() {
    _platform = std::make_unique<engine::Platform>(_window ? engine::Platform::Output::Window
                                                           : engine::Platform::Output::Headless);
    engine::Runtime& runtime = GetRuntime();
    runtime.SetEditor(_options.editor);
    if (const std::optional<std::uint64_t> seed = _options.EffectiveSeed()) {
        runtime.SetRandomSeed(static_cast<std::uint32_t>(*seed));
    }
    game::RegisterGameComponents(_platform->Registry());
    content::SoundLibrary::AddTo(_platform->Content());
    content::RegisterProceduralTextures(_platform->GetRenderer().Textures());
    content::IconSet::AddTo(_platform->Ui().Sprites());
    _observer = std::make_unique<GameStateObserver>(runtime);
    _analytics = std::make_unique<engine::LocalAnalyticsService>(runtime);
    _ads = std::make_unique<engine::LocalAdsService>(runtime, AdsFill(_options.ads),
                                                     AdsEnding(_options.EffectiveAdOutcome()));
    _calendar = std::make_unique<engine::DailyRewardCalendar>(DailyRewards());
    if (_options.date) {
        _calendar->SetToday(std::chrono::sys_days{*_options.date});
    }
}

int Application::Validate() {
    _platform->Content().ValidateAll();
    game::ProgressionCheck::Run(_platform->Content());
    // The levels are loaded as in play, without the services a run has: what their
    // managers say about that is no fault of the content.
    GetRuntime().GetLog().SetEchoToStandardError(false);
    game::LevelCheck::Run(_platform->Content());
    std::fprintf(stderr, "tossfall: all content files are sound\n");
    return ExitOk;
}

std::optional<int> Application::Start() {
    engine::Runtime& runtime = GetRuntime();
    try {
        engine::GetStorage(runtime).Open(engine::DataDirectory::Resolve(_options.dataDir));
    } catch (const std::exception& error) {
        return FailWith(ExitBadInput, fmt::format("tossfall: {}", error.what()));
    }
    if (_options.scene && !runtime.Scenes().IsKnownScene(*_options.scene)) {
        return FailWith(ExitBadInput,
                        fmt::format("tossfall: --scene: there is no scene '{}'", *_options.scene));
    }
    if (_options.scriptFile && _options.autoplay != Autoplay::None) {
        // Two players would fight over the same finger.
        return FailWith(ExitBadInput, "tossfall: --autoplay and --script cannot be used together");
    }
    if (_options.scriptFile) {
        ScriptParser::Result parsed = ScriptParser::Load(*_options.scriptFile);
        if (!parsed.Ok()) {
            return FailWith(ExitBadInput, parsed.error);
        }
        _script =
            std::make_unique<ScriptRunner>(std::move(parsed.script), *_observer, _options.headless);
    }
    if (_quitSignals) {
        _platform->AddInputSource(*_quitSignals);
    }
    // Window first, then the script: a script's finger lands on top of what the OS sent.
    if (_window) {
        _platform->AddInputSource(*_window);
        if (_script) {
            _script->SetScreenshotTaker(
                [this](const std::string& file) { return _window->TakeScreenshot(file); });
        }
    }
    if (_script) {
        _platform->AddInputSource(*_script);
    }
    if (_options.autoplay != Autoplay::None) {
        _autoplay =
            std::make_unique<Autoplayer>(_options.autoplay, runtime, _platform->Navigation(),
                                         _platform->Physics(), _platform->Ui().System());
        _platform->AddInputSource(*_autoplay);
    }
    runtime.AddService(*_analytics);
    runtime.AddService(*_ads);
    // Before the boot scene: the game manager subscribes to its claims when enabled.
    _calendar->Open(runtime);
    runtime.AddService(*_calendar);
    runtime.AddService(*_observer);
    LoadFirstScene();
    return std::nullopt;
}

void Application::LoadFirstScene() {
    engine::Runtime& runtime = GetRuntime();
    engine::SceneManager& scenes = runtime.Scenes();
    if (!_options.scene) {
        // The boot scene and its managers live for the whole run.
        scenes.LoadPermanentScene(BootSceneName);
        return;
    }
    // A designer's view of one level: no boot scene, no managers.
    engine::Scene& level = scenes.LoadSceneImmediately(*_options.scene);
    scenes.SetActiveScene(level);
    engine::ContentLibrary& content = _platform->Content();
    if (runtime.FindWithTag("Player") == nullptr && content.HasTemplate("Player")) {
        content.FindTemplate("Player")->InstantiateInto(level);
    }
}

std::optional<int> Application::RunNextFrame() {
    const float frameSeconds =
        _window ? _window->WaitForNextFrame(GetRuntime().GetTime().TargetFrameRate())
                : HeadlessFrameSeconds;
    return RunFrame(frameSeconds);
}

std::optional<int> Application::RunFrameNow() {
    return RunFrame(_window ? _window->SecondsSinceLastFrame() : HeadlessFrameSeconds);
}

std::optional<int> Application::RunFrame(float frameSeconds) {
    try {
        if (ShouldStop()) {
            return Finish(ExitOk);
        }
        GetRuntime().RunFrame(frameSeconds);
        ReportTraceFailure();
        if (_script && _script->Failed()) {
            std::fprintf(stderr, "%s\n", _script->Failure().c_str());
            return Finish(ExitScriptFailed);
        }
    } catch (const engine::ContentError& error) {
        return FailWith(ExitBadInput, error.what());
    }
    return std::nullopt;
}

void Application::SetPaused(bool paused) {
    if (_platform) {
        GetRuntime().SendApplicationPause(paused);
    }
}

void Application::TraceProbe() {
    GetRuntime().GetTrace().Emit("probe", _observer->Probe());
}

void Application::AddSaveListener(engine::FileStore::WriteListener listener) {
    engine::Files(GetRuntime()).AddWriteListener(std::move(listener));
}

bool Application::ShouldStop() const {
    const engine::Runtime& runtime = GetRuntime();
    if (runtime.QuitRequested() || (_window && _window->CloseRequested())) {
        return true;
    }
    if (_options.maxSeconds && runtime.GetTime().UnscaledNow() >= *_options.maxSeconds) {
        return true;
    }
    if (_options.stopAfterLevels && _observer->LevelsEnded() >= *_options.stopAfterLevels) {
        return true;
    }
    return _script && _script->Finished();
}

int Application::Finish(int status) {
    engine::Runtime& runtime = GetRuntime();
    if (!runtime.QuitRequested()) {
        runtime.SendApplicationQuit();
    }
    // What the game looked like at the end, read before its objects go; their
    // destruction may still write files, and `end` is the last line of the trace.
    const nlohmann::ordered_json endFields = _observer->EndFields();
    runtime.Scenes().UnloadAll();
    return EndTrace(endFields, status);
}

int Application::FailWith(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    GetRuntime().GetTrace().Emit("error", {{"text", message}});
    return EndTrace(_observer->EndFields(), status);
}

int Application::EndTrace(const nlohmann::ordered_json& endFields, int status) {
    engine::Trace& trace = GetRuntime().GetTrace();
    trace.Emit("end", endFields);
    trace.Close();
    ReportTraceFailure();
    // A run whose trace was lost did not do what it was asked; any earlier failure says more.
    if (trace.WriteFailed() && status == ExitOk) {
        return ExitBadInput;
    }
    return status;
}

void Application::ReportTraceFailure() {
    const engine::Trace& trace = GetRuntime().GetTrace();
    if (!trace.WriteFailed() || _traceFailureReported) {
        return;
    }
    _traceFailureReported = true;
    std::fprintf(stderr, "tossfall: --trace: cannot write '%s': %s\n",
                 _options.traceFile ? _options.traceFile->c_str() : "", trace.WriteError().c_str());
}

}  // namespace app
