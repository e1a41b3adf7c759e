#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/automation/GameStateObserver.h"
#include "app/cli/Options.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/ui/UiServices.h"

namespace app {

class ScriptRunner;
class Window;

// The tossfall program: sets up the runtime, content, storage and automation from the
// command line, then runs frames in a window or headless until something ends the run.
class Application {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitBadInput = 2;
    static constexpr int ExitScriptFailed = 3;

    explicit Application(Options options);
    ~Application();

    int Run();

private:
    int Validate();
    // Returns an exit status when the run cannot start.
    std::optional<int> Start();
    void LoadFirstScene();
    int RunFrames();
    bool ShouldStop() const;
    int Finish(int status);
    int FailWith(int status, const std::string& message);

    Options _options;
    engine::Runtime _runtime;
    // The first service of every frame: the sources below feed it after it has moved on.
    engine::Input _input{_runtime.GetLog()};
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
    GameStateObserver _observer{_runtime};
    engine::LocalAnalyticsService _analytics{_runtime};
    std::unique_ptr<ScriptRunner> _script;
    std::unique_ptr<Window> _window;
    // After the window: destroyed first, while the GL context still exists.
    std::unique_ptr<engine::Renderer> _renderer;
    // After the renderer: the UI draws over the 3D picture and goes before it.
    std::unique_ptr<engine::UiServices> _ui;
};

}  // namespace app
