#pragma once

#include <string>

namespace app {

// What the game asks of the page around it (index.html and Emscripten's file system).
class BrowserPage {
public:
    // The address's query, "?seed=7&autoplay=win" or empty.
    static std::string Query();
    // Shows one line over the game, or instead of it when it could not start.
    static void ShowMessage(const std::string& text, bool fatal);
    // Mounts the browser's storage at `folder` and reads it, then calls done(host, 1), or
    // done(host, 0) when the browser keeps no storage (the folder then lives in memory).
    static void ReadSaves(const std::string& folder, void (*done)(void*, int), void* host);
    // Writes the folder back to the browser's storage, once more if a write is under way.
    static void WriteSaves();
    // The page shows the game's first frame and drops its loading screen; Module.probe()
    // calls probe(host) from then on.
    static void GameStarted(void (*probe)(void*), void* host);
};

}  // namespace app
