#pragma once

#include <string>
#include <vector>

#include "app/cli/Options.h"

namespace app {

// Turns the program's arguments into Options. Every option may be given once, as
// `--name value` or `--name=value`; anything wrong yields one line naming the culprit.
class CommandLine {
public:
    struct Result {
        Options options;
        // Empty on success; otherwise one line such as "tossfall: unknown option '--x'".
        std::string error;

        bool Ok() const { return error.empty(); }
    };

    // argv[0] is the program and is skipped.
    static Result Parse(int argc, const char* const* argv);
    // The arguments after the program name.
    static Result Parse(const std::vector<std::string>& args);

    // The text that --help prints, ending with a newline.
    static std::string Usage();
};

}  // namespace app
