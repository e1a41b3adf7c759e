/*
 * Steps the game through its stages, one Frame call at a time. Open asks for the saves and its
 * callback, SavesReady, moves the stage to Starting; the next Frame begins the application and
 * goes to Running. A status from Begin or RunFrameNow leads to End, after which Frame does
 * nothing.
 */
#include "app/host/web/BrowserHost.h"

#include <utility>

#include <emscripten.h>
#include <fmt/format.h>

#include "app/host/web/BrowserPage.h"

namespace app {

namespace {
Options WithSavesIn(Options options, const std::string& folder) {
    options.dataDir = folder;
    return options;
}
}  // namespace

// _application is declared before _savesFolder and so is built first, from a copy of savesFolder;
// the other order would hand it a moved-from string.
BrowserHost::BrowserHost(Options options, std::string savesFolder)
    : _application(WithSavesIn(std::move(options), savesFolder)),
      _savesFolder(std::move(savesFolder)) {}

void BrowserHost::Open() {
    BrowserPage::ReadSaves(
        _savesFolder,
        [](void* host, int persistent) { static_cast<BrowserHost*>(host)->SavesReady(persistent); },
        this);
}

// Without storage the page calls this from inside Open, so it only sets the stage and leaves the
// start to the next Frame.
void BrowserHost::SavesReady(bool persistent) {
    if (!persistent) {
        BrowserPage::ShowMessage(
            "This browser keeps no storage for the game here: progress will not be kept.", false);
    }
    _stage = Stage::Starting;
}

void BrowserHost::Frame() {
    switch (_stage) {
        case Stage::ReadingSaves:
        case Stage::Ended:
            return;
        case Stage::Starting:
            if (std::optional<int> status = _application.Begin()) {
                End(*status);
                return;
            }
            // The argument is ignored because a write covers the whole folder.
            _application.AddSaveListener([](std::string_view) { BrowserPage::WriteSaves(); });
            _stage = Stage::Running;
            BrowserPage::GameStarted(
                [](void* host) { static_cast<BrowserHost*>(host)->TraceProbe(); }, this);
            return;
        case Stage::Running:
            if (std::optional<int> status = _application.RunFrameNow()) {
                End(*status);
            }
            return;
    }
}

void BrowserHost::PageHidden(bool hidden) {
    if (_stage == Stage::Running) {
        _application.SetPaused(hidden);
    }
}

void BrowserHost::TraceProbe() {
    if (_stage == Stage::Running) {
        _application.TraceProbe();
    }
}

void BrowserHost::End(int status) {
    _stage = Stage::Ended;
    emscripten_cancel_main_loop();
    // Whatever the last frames saved is on its way to the browser's storage already.
    if (status != Application::ExitOk) {
        BrowserPage::ShowMessage(fmt::format("The game stopped (status {}).", status), true);
    }
}

}  // namespace app
