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
class QuitSignals;
class ScriptRunner;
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
    std::optional<int> Start();
    void LoadFirstScene();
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
    bool _traceFailureReported = false;
};

}  // namespace app
