#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/automation/GameStateObserver.h"
#include "app/cli/Options.h"
#include "engine/platform/Platform.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/storage/FileStore.h"

namespace app {

class Autoplayer;
class DebugOverlay;
class PositionTracer;
class ContentReloader;
class QuitSignals;
class StatsTracer;
class ScriptRunner;
class SessionRecorder;
struct ScriptSettings;
class Window;

// The tossfall program: sets up the engine, content, storage and automation from the
// command line, then runs frames in a window or headless until something ends the run.
class Application {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitBadInput = 2;
    static constexpr int ExitScriptFailed = 3;

    explicit Application(Options options);
    ~Application();

    // The whole run: Begin, then frames until one of them ends it.
    int Run();

    // For hosts that own the loop (the browser calls once per animation frame). Begin sets
    // everything up and gives an exit status when the run ends before its first frame; the
    // frame calls give one when the run ended with that frame.
    std::optional<int> Begin();
    // Waits to hold the frame rate first, as a desktop loop must.
    std::optional<int> RunNextFrame();
    // Runs at once: the caller already paced the frames.
    std::optional<int> RunFrameNow();
    // The page was hidden or shown again (after Begin).
    void SetPaused(bool paused);
    // Called after each save that completed (after Begin).
    void AddSaveListener(engine::FileStore::WriteListener listener);
    // Writes a `probe` trace line, as a script's probe command does (after Begin).
    void TraceProbe();

private:
    // Returns an exit status when the run cannot start.
    std::optional<int> OpenWindow();
    void MakePlatform();
    int Validate();
    int DrawMap();
    // The trace lines and the overlay that the options ask for.
    void AddDevelopmentServices();
    std::optional<int> Start();
    // A script's settings, where the command line leaves them open.
    void TakeScriptSettings(const ScriptSettings& settings);
    // The seed, the date and the advert service, once command line and script have spoken.
    void ApplyRunSettings();
    std::optional<int> StartRecording();
    float HeadlessFrameSeconds() const;
    void LoadFirstScene();
    // From the command line, which is remembered, else from the preference, else Auto.
    void ChooseQuality();
    std::optional<int> RunFrame(float frameSeconds);
    bool ShouldStop() const;
    int Finish(int status);
    int FailWith(int status, const std::string& message);
    // Writes the `end` line, the last of the trace, and closes it.
    int EndTrace(const nlohmann::ordered_json& endFields, int status);
    // Says once that the trace could not be written.
    void ReportTraceFailure();

    engine::Runtime& GetRuntime() { return _platform->GetRuntime(); }
    const engine::Runtime& GetRuntime() const { return _platform->GetRuntime(); }

    Options _options;
    // First in, last out: a signal while the game shuts down is only noted.
    std::unique_ptr<QuitSignals> _quitSignals;
    // Before the platform: the GL context outlives the renderer that draws into it.
    std::unique_ptr<Window> _window;
    std::unique_ptr<engine::Platform> _platform;
    std::unique_ptr<GameStateObserver> _observer;
    std::unique_ptr<engine::LocalAnalyticsService> _analytics;
    std::unique_ptr<engine::LocalAdsService> _ads;
    std::unique_ptr<engine::DailyRewardCalendar> _calendar;
    std::unique_ptr<ScriptRunner> _script;
    std::unique_ptr<Autoplayer> _autoplay;
    std::unique_ptr<PositionTracer> _positionTracer;
    std::unique_ptr<StatsTracer> _statsTracer;
    std::unique_ptr<DebugOverlay> _overlay;
    std::unique_ptr<SessionRecorder> _recorder;
    std::unique_ptr<ContentReloader> _reloader;
    std::filesystem::path _contentRoot;
    bool _traceFailureReported = false;
};

}  // namespace app
