#pragma once

#include <string>

#include "app/automation/ScriptCommand.h"

namespace app {

// One command line of a script, with where it came from and when it runs.
struct ScriptLine {
    // 1-based line number in the file.
    int number = 0;
    // Unscaled seconds to wait before the command. 0 without a `+D` prefix, which means
    // "on the next frame".
    double delaySeconds = 0.0;
    bool hasDelay = false;
    ScriptCommand command;
    // The line as written, without its comment and surrounding blanks, for error reports.
    std::string source;

    bool operator==(const ScriptLine&) const = default;
};

}  // namespace app
