#pragma once

#include <optional>
#include <string>

#include "app/host/Application.h"

namespace app {

// The game in a browser page. The page calls Frame once per animation frame; nothing here
// waits. The saves are read from the browser's storage before the game starts, and each
// completed save is written back to it. Hiding the page pauses the game.
class BrowserHost {
public:
    BrowserHost(Options options, std::string savesFolder);
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // Starts reading the saves; the first frames only wait for that.
    void Open();
    // The browser's storage was read (`persistent`) or cannot be used.
    void SavesReady(bool persistent);
    void Frame();
    void PageHidden(bool hidden);
    // The page asked for a `probe` trace line (tests do, through Module.probe()).
    void TraceProbe();
    bool Ended() const { return _stage == Stage::Ended; }

private:
    enum class Stage { ReadingSaves, Starting, Running, Ended };

    void End(int status);

    Application _application;
    std::string _savesFolder;
    Stage _stage = Stage::ReadingSaves;
};

}  // namespace app
