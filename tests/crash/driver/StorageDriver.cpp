// Saves over and over through the real storage code, as the game does at its save
// triggers, until it is killed: data.save (a whole-file replace), the preferences (a
// flush) and one analytics line (an append). Each file's values count up on their own from
// what the previous run left: the save and the coins as loaded, the analytics lines from
// the count given (on a fast disk the file grows too long to count at every start). On
// standard output, unbuffered, before and after each write: "ready SAVE COIN" once
// loaded, then "s N" / "S N", "p N" / "P N", "a N" / "A N".

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/DiskFileStore.h"
#include "engine/storage/Preferences.h"
#include "game/core/Save.h"
#include "tests/crash/driver/CrashRecords.h"

namespace {

void Announce(const std::string& line) {
    const std::string text = line + "\n";
    // One write, so a kill never leaves half an announcement in the pipe.
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::_Exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR ANALYTICS_LINES\n", argv[0]);
        return 2;
    }
    engine::Log log;
    engine::DiskFileStore store(argv[1], log);
    engine::Preferences preferences(store);

    int save = 0;
    if (std::optional<std::string> text = store.ReadText(crashtest::SaveFile)) {
        std::string problem;
        std::optional<game::Save> loaded = game::Save::FromJson(*text, problem);
        if (!loaded) {
            std::fprintf(stderr, "data.save %s\n", problem.c_str());
            return 1;
        }
        save = loaded->lastCompletedLevel;
    }
    int coin = preferences.GetInt(crashtest::CoinKey, 0);
    int lines = std::atoi(argv[2]);
    Announce(fmt::format("ready {} {}", save, coin));

    for (;;) {
        ++save;
        Announce(fmt::format("s {}", save));
        if (!store.WriteText(crashtest::SaveFile, crashtest::SaveRecord(save).ToJson())) {
            return 1;
        }
        Announce(fmt::format("S {}", save));

        ++coin;
        Announce(fmt::format("p {}", coin));
        preferences.SetInt(crashtest::CoinKey, coin);
        preferences.Flush();
        if (preferences.HasUnflushedChanges()) {
            return 1;
        }
        Announce(fmt::format("P {}", coin));

        ++lines;
        Announce(fmt::format("a {}", lines));
        if (!store.AppendLines(crashtest::AnalyticsFile, crashtest::AnalyticsLine(lines) + "\n")) {
            return 1;
        }
        Announce(fmt::format("A {}", lines));
    }
}
