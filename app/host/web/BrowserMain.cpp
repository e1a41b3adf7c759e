// The browser build's entry point: options from the page's address, then frames from the
// browser's animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include "app/cli/CommandLine.h"
#include "app/cli/PageArguments.h"
#include "app/host/web/BrowserHost.h"
#include "app/host/web/BrowserPage.h"

namespace {
// Where IDBFS keeps the data directory.
constexpr const char* SavesFolder = "/saves";

void RunFrame(void* host) {
    static_cast<app::BrowserHost*>(host)->Frame();
}

EM_BOOL VisibilityChanged(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* host) {
    static_cast<app::BrowserHost*>(host)->PageHidden(event->hidden != 0);
    return EM_FALSE;
}
}  // namespace

int main() {
    const app::PageArguments::Result page =
        app::PageArguments::FromQuery(app::BrowserPage::Query());
    app::CommandLine::Result parsed =
        page.Ok() ? app::CommandLine::Parse(page.args) : app::CommandLine::Result{{}, page.error};
    if (!parsed.Ok()) {
        app::BrowserPage::ShowMessage(parsed.error, true);
        return app::Application::ExitBadInput;
    }
    // Keys typed into the page outside the game stay the page's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    // The page's animation frames run the game from here on, and the host lives as long as
    // the page: main returns at once and the host is never destroyed.
    auto* host = new app::BrowserHost(std::move(parsed.options), SavesFolder);
    emscripten_set_visibilitychange_callback(host, EM_FALSE, VisibilityChanged);
    host->Open();
    emscripten_set_main_loop_arg(RunFrame, host, 0, EM_FALSE);
    return app::Application::ExitOk;
}
