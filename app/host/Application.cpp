/*
 * Carries one run of the program from its options to its exit status. Begin sets up the platform
 * and the content, then validates, draws a map, or starts a game; an empty optional from it means
 * that frames should follow. Each frame goes through RunFrame, which first asks whether to stop. A
 * run that ends normally leaves through Finish and a failing one mostly through FailWith, and both
 * close the trace in EndTrace. The stored options are shared state: a script and the recording may
 * fill in settings before the services are built from them.
 */
#include "app/host/Application.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <SDL.h>
#include <fmt/format.h>

#include "app/automation/PositionTracer.h"
#include "app/automation/ScriptParser.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/SessionRecorder.h"
#include "app/automation/autoplay/Autoplayer.h"
#include "app/cli/CommandLine.h"
#include "app/host/ContentReloader.h"
#include "app/host/QuitSignals.h"
#include "app/host/Window.h"
#include "app/map/LevelMapCommand.h"
#include "app/overlay/DebugOverlay.h"
#include "app/overlay/StatsTracer.h"
#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/core/LocatedError.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/GameComponents.h"
#include "game/levelcheck/LevelCheck.h"
#include "game/levelcheck/ProgressionCheck.h"

namespace app {

namespace {
// For headless frames to which no script gives a length; being fixed, it does not depend on how
// fast the machine is.
constexpr float DefaultHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr const char* BootSceneName = "_boot";
// The quality choice as a preference: QualityChoice's value.
constexpr std::string_view QualityPreference = "RenderQuality";

// SDL hands over a string that the caller must free, so the path copies it before SDL_free. If SDL
// cannot tell the folder, the relative path is looked up from the working directory.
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

// Fill leaves the switch and shares the final return, so the function has a result for every
// value.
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

// Finds the name by a linear search through a table whose length is deduced from the array; a
// value without an entry gives "?".
template <typename Enum, std::size_t N>
std::string_view ChoiceName(Enum value, const std::pair<std::string_view, Enum> (&choices)[N]) {
    for (const auto& [name, choice] : choices) {
        if (choice == value) {
            return name;
        }
    }
    return "?";
}

// StartRecording writes these words into the head of a recording, for instance `ads nofill`, so
// they must stay words that a script's settings accept.
constexpr std::pair<std::string_view, AdsMode> kAdsNames[] = {
    {"fill", AdsMode::Fill},
    {"nofill", AdsMode::NoFill},
    {"loadfail", AdsMode::LoadFail},
    {"showfail", AdsMode::ShowFail},
};

constexpr std::pair<std::string_view, AdOutcome> kAdOutcomeNames[] = {
    {"earn", AdOutcome::Earn},
    {"close", AdOutcome::Close},
    {"manual", AdOutcome::Manual},
};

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

// Only stores the options; the platform does not exist until Begin has made it, and most other
// methods need it.
Application::Application(Options options) : _options(std::move(options)) {}

// Without a platform nothing was registered: Begin was not called, or it ended when the window
// failed to open. Otherwise everything handed to the platform by reference is withdrawn here,
// before the members that own it are destroyed. Finish has unloaded the scenes already, but
// FailWith does not, so after a failure the call below is the one that does it.
Application::~Application() {
    if (!_platform) {
        return;
    }
    // Objects go before the services they may still call while being destroyed.
    Scenes(GetRuntime()).UnloadAll();
    // Being set does not mean having been added: a map run makes the signal source but never
    // reaches Start, and the same holds for the observer and the other services made in
    // MakePlatform. The removals therefore also run for objects that were never registered.
    if (_quitSignals) {
        _platform->RemoveInputSource(*_quitSignals);
    }
    // The listener goes first because it calls straight into the recorder.
    if (_recorder) {
        _platform->GetInput().SetEventListener(nullptr);
        _platform->RemoveInputSource(*_recorder);
    }
    if (_reloader) {
        _platform->RemoveInputSource(*_reloader);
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
    // These three exist only when asked for, or in a window for the overlay, so null entries are
    // skipped.
    for (engine::FrameService* service : {static_cast<engine::FrameService*>(_positionTracer.get()),
                                          static_cast<engine::FrameService*>(_statsTracer.get()),
                                          static_cast<engine::FrameService*>(_overlay.get())}) {
        if (service != nullptr) {
            GetRuntime().RemoveService(*service);
        }
    }
}

// A status from Begin means that the run is already over, as after a validation, a map or a
// failure; otherwise frames run until one returns a status.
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

// The order matters: the window decides which platform is made, the trace is open before the first
// failure that FailWith writes to it, and the content is scanned before the boot scene is looked
// up.
std::optional<int> Application::Begin() {
    // SDL reads the hint while it initialises, so it is set ahead of the window.
    if (!_options.validate) {
        // Ours, not SDL's: SDL would only post a quit event, and not for SIGHUP.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        _quitSignals = std::make_unique<QuitSignals>();
    }
    if (!_options.validate && !_options.headless && !_options.map) {
        if (std::optional<int> status = OpenWindow()) {
            return *status;
        }
    }
    MakePlatform();
    engine::Runtime& runtime = GetRuntime();
    // A map reads the trace it is given.
    if (_options.traceFile && !_options.map && !runtime.GetTrace().Open(*_options.traceFile)) {
        std::fprintf(stderr, "tossfall: --trace: cannot write '%s': %s\n",
                     _options.traceFile->c_str(), std::strerror(errno));
        return ExitBadInput;
    }
    // Kept in a member because the content reloader needs the same folder later, in Start.
    _contentRoot = _options.contentDir.value_or(DefaultContentFolder());
    const std::filesystem::path& contentRoot = _contentRoot;
    try {
        _platform->Content().Scan(contentRoot);
    } catch (const engine::ContentError& error) {
        return FailWith(ExitBadInput, fmt::format("tossfall: {}", error.what()));
    }
    // Without its boot scene a run would idle in an empty one, and validation would pass
    // a folder that holds no game at all.
    if (!Scenes(runtime).IsKnownScene(BootSceneName)) {
        return FailWith(ExitBadInput,
                        fmt::format("tossfall: {}: not a content folder: there is no boot scene "
                                    "(scenes/{}.json)",
                                    contentRoot.string(), BootSceneName));
    }
    try {
        // Validation wins when a map is asked for as well. All three ways share the handler below,
        // so a LocatedError thrown during any of them becomes one message and ExitBadInput.
        if (_options.validate) {
            return Validate();
        }
        if (_options.map) {
            return DrawMap();
        }
        return Start();
    } catch (const engine::LocatedError& error) {
        return FailWith(ExitBadInput, error.what());
    }
}

// Reports to standard error itself, since FailWith needs the platform and the observer, and
// neither exists yet.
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

// Must follow OpenWindow, as the presence of the window picks the output. Component types, sounds,
// textures and icons are registered here so that they are in place before Begin scans the content.
void Application::MakePlatform() {
    _platform = std::make_unique<engine::Platform>(_window ? engine::Platform::Output::Window
                                                           : engine::Platform::Output::Headless);
    engine::Runtime& runtime = GetRuntime();
    runtime.SetEditor(_options.editor);
    game::RegisterGameComponents(_platform->Registry());
    content::SoundLibrary::AddTo(_platform->Content());
    content::RegisterProceduralTextures(_platform->GetRenderer().Textures());
    content::IconSet::AddTo(_platform->Ui().Sprites());
    // Made here but added to the runtime only in Start. The observer cannot wait until then:
    // FailWith reads its end fields even when the content scan fails.
    _observer = std::make_unique<GameStateObserver>(runtime);
    _analytics = std::make_unique<engine::LocalAnalyticsService>(runtime);
    _calendar = std::make_unique<engine::DailyRewardCalendar>(DailyRewards());
}

// Fills in the settings that the script gives and the command line does not. With `seed 7` in the
// script and --seed 9 on the command line, "--seed" is in both `given` sets and 9 stays; without
// --seed, 7 is taken.
void Application::TakeScriptSettings(const ScriptSettings& settings) {
    // The parser has checked these arguments already.
    const Options fromScript = CommandLine::Parse(settings.arguments).options;
    auto open = [this, &fromScript](std::string_view name) {
        return fromScript.given.count(name) > 0 && _options.given.count(name) == 0;
    };
    if (open("--seed")) {
        _options.seed = fromScript.seed;
    }
    if (open("--date")) {
        _options.date = fromScript.date;
    }
    if (open("--ads")) {
        _options.ads = fromScript.ads;
    }
    if (open("--ad-outcome")) {
        _options.adOutcome = fromScript.adOutcome;
    }
}

// Runs after TakeScriptSettings, so that it sees the merged options, and before StartRecording,
// which writes the values settled here into the recording.
void Application::ApplyRunSettings() {
    engine::Runtime& runtime = GetRuntime();
    // Happens only in a window without a seed, as headless runs have a default one. Storing the
    // number in the options makes EffectiveSeed non-empty for StartRecording, which dereferences
    // it.
    if (_options.recordFile && !_options.EffectiveSeed()) {
        // A window draws at random; the recording must name the seed it drew with.
        _options.seed = std::random_device{}();
    }
    // Only the low 32 bits reach the runtime: 4294967297, which is 2^32 + 1, seeds like 1. With no
    // seed at all the runtime keeps its own.
    if (const std::optional<std::uint64_t> seed = _options.EffectiveSeed()) {
        runtime.SetRandomSeed(static_cast<std::uint32_t>(*seed));
    }
    // Built here and not in MakePlatform with the other services, because a script may still have
    // changed both of its settings.
    _ads = std::make_unique<engine::LocalAdsService>(runtime, AdsFill(_options.ads),
                                                     AdsEnding(_options.EffectiveAdOutcome()));
    if (_options.date) {
        _calendar->SetToday(std::chrono::sys_days{*_options.date});
    }
}

// No result is tested: the success line is reached only if none of the three checks throws, and
// Begin turns a LocatedError into a failure.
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

int Application::DrawMap() {
    // The level is loaded without the services a run has: what its managers say about
    // that is no news to whoever asked for a picture.
    GetRuntime().GetLog().SetEchoToStandardError(false);
    const LevelMapCommand::Result result = LevelMapCommand::Run(
        *_platform, _options.map->level, _options.map->file, _options.traceFile);
    // Errors in the result are printed directly, as Begin opened no trace for a map run and there
    // is nothing to close.
    if (!result.Ok()) {
        std::fprintf(stderr, "tossfall: --map: %s\n", result.error.c_str());
        return ExitBadInput;
    }
    return ExitOk;
}

void Application::AddDevelopmentServices() {
    engine::Runtime& runtime = GetRuntime();
    if (_options.tracePositions) {
        _positionTracer = std::make_unique<PositionTracer>(*_options.tracePositions);
        runtime.AddService(*_positionTracer);
    }
    if (_options.traceStats) {
        _statsTracer = std::make_unique<StatsTracer>(*_platform, *_options.traceStats);
        runtime.AddService(*_statsTracer);
    }
    // A window gets the overlay even without --overlay, only hidden, so that its key has something
    // to toggle. A headless run has one only on request, and no key.
    if (_options.overlay || _window) {
        _overlay = std::make_unique<DebugOverlay>(*_platform);
        _overlay->SetShown(_options.overlay);
        runtime.AddService(*_overlay);
        if (_window) {
            _window->OnDebugOverlayKey([this] { _overlay->Toggle(); });
        }
    }
}

// Prepares a playing run step by step and loads the first scene last, when input sources, services
// and settings are all in place. Any status it returns is a failure; an empty result lets the
// frames begin.
std::optional<int> Application::Start() {
    engine::Runtime& runtime = GetRuntime();
    try {
        // Opened first because ChooseQuality reads and writes the preferences. The handler takes
        // any std::exception, which is wider than the LocatedError that Begin catches, so file
        // system errors get a message too.
        engine::GetStorage(runtime).Open(engine::DataDirectory::Resolve(_options.dataDir));
    } catch (const std::exception& error) {
        return FailWith(ExitBadInput, fmt::format("tossfall: {}", error.what()));
    }
    ChooseQuality();
    // Checked before anything is built for the run, so that a mistyped name gives a message that
    // points at the option.
    if (_options.scene && !Scenes(runtime).IsKnownScene(*_options.scene)) {
        return FailWith(ExitBadInput,
                        fmt::format("tossfall: --scene: there is no scene '{}'", *_options.scene));
    }
    if (_options.scriptFile) {
        ScriptParser::Result parsed = ScriptParser::Load(*_options.scriptFile);
        if (!parsed.Ok()) {
            return FailWith(ExitBadInput, parsed.error);
        }
        // Two players would fight over the same finger; a script that only sets up and
        // paces the run (its frame lengths, say) leaves the playing to the built-in player.
        if (const ScriptLine* playing = parsed.script.FirstPlayingLine();
            playing != nullptr && _options.autoplay != Autoplay::None) {
            return FailWith(
                ExitBadInput,
                fmt::format(
                    "tossfall: --autoplay and --script cannot be used together: {}",
                    parsed.script.Locate(*playing, fmt::format("'{}' plays; beside the built-in "
                                                               "player a script may only set up "
                                                               "and pace the run",
                                                               playing->source))));
        }
        // The settings must be read before the next statement moves the script into its runner.
        TakeScriptSettings(parsed.script.Settings());
        _script =
            std::make_unique<ScriptRunner>(std::move(parsed.script), *_observer, _options.headless);
    }
    ApplyRunSettings();
    if (_quitSignals) {
        _platform->AddInputSource(*_quitSignals);
    }
    // Window first, then the script: a script's finger lands on top of what the OS sent.
    if (_window) {
        _platform->AddInputSource(*_window);
        // Only a window can supply a picture, so a headless script gets no screenshot taker.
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
    if (_options.watch) {
        _reloader =
            std::make_unique<ContentReloader>(_contentRoot, _platform->Content(), _options.scene);
        _platform->AddInputSource(*_reloader);
    }
    // Comes after every other input source has been added, because StartRecording adds the
    // recorder and that one has to be last.
    if (_options.recordFile) {
        if (std::optional<int> status = StartRecording()) {
            return status;
        }
    }
    runtime.AddService(*_analytics);
    runtime.AddService(*_ads);
    // Before the boot scene: the game manager subscribes to its claims when enabled.
    _calendar->Open(runtime);
    runtime.AddService(*_calendar);
    runtime.AddService(*_observer);
    AddDevelopmentServices();
    LoadFirstScene();
    return std::nullopt;
}

// Opens the recording and connects it to the run. The head repeats the settings in force, defaults
// included, so that a replay does not depend on the defaults of its own mode.
std::optional<int> Application::StartRecording() {
    engine::Runtime& runtime = GetRuntime();
    // Compares the files themselves and not their spelling, so "a.txt" and "./a.txt" count as the
    // same. A recording that does not exist yet makes the call return false and set the error
    // code, which is ignored on purpose: a new file cannot be the script. The test must precede
    // Open, which would overwrite it.
    std::error_code sameError;
    if (_options.scriptFile &&
        std::filesystem::equivalent(*_options.recordFile, *_options.scriptFile, sameError)) {
        return FailWith(ExitBadInput,
                        fmt::format("tossfall: --record: '{}' is the script being played, and "
                                    "recording would overwrite it",
                                    _options.recordFile->string()));
    }
    // In a window frames last as long as they really take, and a script may bring lengths of its
    // own; in any other run each frame has the same default length.
    const bool frameTimesVary =
        _window != nullptr || (_script && !_script->Settings().frameSeconds.empty());
    _recorder = std::make_unique<SessionRecorder>(runtime.GetTime(), frameTimesVary);
    std::vector<std::string> head = {
        "# A Tossfall recording. Replay it with: tossfall --headless --script FILE",
        "# from the saved progress it started from (an empty --data-dir for a new player).",
    };
    // The scene and the editor flag go in as remarks for the reader, since TakeScriptSettings
    // takes neither from a script.
    if (_options.scene) {
        head.push_back(
            fmt::format("# Recorded with --scene {}: replay it with that too.", *_options.scene));
    }
    if (_options.editor) {
        head.push_back("# Recorded with --editor: replay it with that too.");
    }
    // Asks the calendar and not the options, so the day in use is recorded even when no --date was
    // given.
    const std::chrono::year_month_day today{_calendar->Today()};
    head.push_back(fmt::format("seed {}", *_options.EffectiveSeed()));
    // Padded with zeros to the form YYYY-MM-DD, so 5 March 2024 becomes `date 2024-03-05`.
    head.push_back(fmt::format("date {:04}-{:02}-{:02}", static_cast<int>(today.year()),
                               static_cast<unsigned>(today.month()),
                               static_cast<unsigned>(today.day())));
    head.push_back(fmt::format("ads {}", ChoiceName(_options.ads, kAdsNames)));
    // The effective value matters here: a window without --ad-outcome records `manual`, whereas a
    // headless replay left to its own default would use `earn`.
    head.push_back(
        fmt::format("ad-outcome {}", ChoiceName(_options.EffectiveAdOutcome(), kAdOutcomeNames)));
    if (!_recorder->Open(*_options.recordFile, head)) {
        return FailWith(ExitBadInput,
                        fmt::format("tossfall: --record: cannot write '{}': {}",
                                    _options.recordFile->string(), std::strerror(errno)));
    }
    // The recorder has two feeds: input events from the platform, and the lines that a running
    // script reports.
    _platform->GetInput().SetEventListener(
        [this](const engine::InputEvent& event) { _recorder->Hear(event); });
    if (_script) {
        _script->SetLineListener(
            [this](const std::string& line) { _recorder->NoteScriptLine(line); });
    }
    // Last: it hears what every other source pushed in the frame.
    _platform->AddInputSource(*_recorder);
    return std::nullopt;
}

// Uses the frame count as an index into the script's frame lengths. With three lengths, counts 0,
// 1 and 2 take theirs, and from 3 on the default applies.
float Application::HeadlessFrameSeconds() const {
    if (_script) {
        const std::vector<float>& recorded = _script->Settings().frameSeconds;
        const std::int64_t frame = GetRuntime().GetTime().FrameCount();
        if (frame < static_cast<std::int64_t>(recorded.size())) {
            return recorded[static_cast<std::size_t>(frame)];
        }
    }
    return DefaultHeadlessFrameSeconds;
}

// The option comes before the remembered preference, and that before Auto. An explicit option is
// saved at once, even in a headless run. Needs the storage that Start has opened.
void Application::ChooseQuality() {
    engine::Runtime& runtime = GetRuntime();
    engine::Preferences& prefs = engine::Prefs(runtime);
    if (_options.quality) {
        prefs.SetInt(QualityPreference, static_cast<int>(*_options.quality));
        prefs.Flush();
    }
    if (!_window) {
        // Nothing is drawn: the choice only waits for the next run in a window.
        return;
    }
    engine::QualityChoice choice = _options.quality.value_or(engine::QualityChoice::Auto);
    const char* from = _options.quality ? "" : " (the default)";
    if (!_options.quality && prefs.HasKey(QualityPreference)) {
        // The number comes from a saved file, so its range is checked before the cast: a stored 5
        // is logged as an error and Auto is used, while the stored value stays as it is.
        const int stored = prefs.GetInt(QualityPreference, 0);
        if (stored >= static_cast<int>(engine::QualityChoice::Auto) &&
            stored <= static_cast<int>(engine::QualityChoice::High)) {
            choice = static_cast<engine::QualityChoice>(stored);
            from = " (remembered)";
        } else {
            runtime.GetLog().Error(fmt::format(
                "Renderer: the remembered quality {} is not one of 0 (auto) to 3 (high); "
                "using auto",
                stored));
        }
    }
    engine::Renderer& renderer = _platform->GetRenderer();
    renderer.Quality().Choose(choice);
    runtime.GetLog().Info(fmt::format("Renderer: quality {}{}, drawing at {}",
                                      engine::QualityChoiceName(choice), from,
                                      engine::QualityName(renderer.Quality().Current())));
}

// With --scene the level is loaded at once, so the search for a player below already sees its
// objects. One is added from the template only if the level has none and the content offers it.
void Application::LoadFirstScene() {
    engine::Runtime& runtime = GetRuntime();
    engine::SceneManager& scenes = Scenes(runtime);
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

// In a window this waits for the next frame's turn; a headless run does not wait and takes its
// frame length from the script or the default.
std::optional<int> Application::RunNextFrame() {
    const float frameSeconds =
        _window ? _window->WaitForNextFrame(GetRuntime().GetTime().TargetFrameRate())
                : HeadlessFrameSeconds();
    return RunFrame(frameSeconds);
}

// Like RunNextFrame but without waiting: a window's frame gets the time passed since the last one,
// and the pacing is left to the caller.
std::optional<int> Application::RunFrameNow() {
    return RunFrame(_window ? _window->SecondsSinceLastFrame() : HeadlessFrameSeconds());
}

// Runs one frame and returns a status once the run is over. The stop test comes first, so a
// condition met during one frame ends the run at the next call, without another frame.
std::optional<int> Application::RunFrame(float frameSeconds) {
    try {
        if (ShouldStop()) {
            return Finish(ExitOk);
        }
        engine::Runtime& runtime = GetRuntime();
        // Noted before the frame runs, because the recorder is itself an input source of that
        // frame.
        if (_recorder) {
            _recorder->NoteFrameSeconds(frameSeconds);
        }
        const auto started = std::chrono::steady_clock::now();
        runtime.RunFrame(frameSeconds);
        // Measures only the work of the frame; the wait for its turn happened before this method
        // was called.
        if (_window) {
            const std::chrono::duration<float> worked = std::chrono::steady_clock::now() - started;
            _platform->GetRenderer().RecordFrameTime(worked.count(), runtime.GetLog());
        }
        ReportTraceFailure();
        // Tested right after the frame, so a script that fails is reported as failed before
        // ShouldStop could take it for finished and return ExitOk.
        if (_script && _script->Failed()) {
            std::fprintf(stderr, "%s\n", _script->Failure().c_str());
            return Finish(ExitScriptFailed);
        }
    } catch (const engine::LocatedError& error) {
        return FailWith(ExitBadInput, error.what());
    }
    return std::nullopt;
}

// Does nothing before Begin has made the platform.
void Application::SetPaused(bool paused) {
    if (_platform) {
        GetRuntime().SendApplicationPause(paused);
    }
}

// Has no such guard: the platform and the observer must exist, so Begin has to come first.
void Application::TraceProbe() {
    GetRuntime().GetTrace().Emit("probe", _observer->Probe());
}

void Application::AddSaveListener(engine::FileStore::WriteListener listener) {
    engine::Files(GetRuntime()).AddWriteListener(std::move(listener));
}

// Any single reason is enough, and each leads to ExitOk. The limits are tested with >=, so a frame
// that steps past the exact value still ends the run.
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

// Closes the recording first, with the final frame count, so that nothing from the shutdown enters
// it. The quit notice is sent from here only if no quit was requested through the runtime, as when
// the window is closed or a limit is reached.
int Application::Finish(int status) {
    engine::Runtime& runtime = GetRuntime();
    if (_recorder) {
        _recorder->Close(runtime.GetTime().FrameCount());
    }
    if (!runtime.QuitRequested()) {
        runtime.SendApplicationQuit();
    }
    // What the game looked like at the end, read before its objects go; their
    // destruction may still write files, and `end` is the last line of the trace.
    const nlohmann::ordered_json endFields = _observer->EndFields();
    Scenes(runtime).UnloadAll();
    return EndTrace(endFields, status);
}

// Puts the same text on standard error and in the trace, then ends the trace. It needs the
// platform and the observer, and it leaves the scenes loaded for the destructor to unload.
int Application::FailWith(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    GetRuntime().GetTrace().Emit("error", {{"text", message}});
    return EndTrace(_observer->EndFields(), status);
}

// Closing can still bring out a write error, so the failure is reported and tested only after
// Close.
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

// Called after every frame and again at the end; the flag keeps a lasting failure to a single line
// on standard error. It does not stop the run by itself.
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
