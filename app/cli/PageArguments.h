#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The browser build's command line: a page's URL parameters ("?seed=7&autoplay=win") as the
// arguments CommandLine reads ("--seed=7", "--autoplay=win"), so that both are validated by
// the same code. `trace=console` writes the trace to standard output, which is the console.
// Options that make no sense in a page are not read.
class PageArguments {
public:
    struct Result {
        std::vector<std::string> args;
        // Empty on success; otherwise one line naming the parameter.
        std::string error;

        bool Ok() const { return error.empty(); }
    };

    // `query` with or without its leading '?'.
    static Result FromQuery(std::string_view query);
};

}  // namespace app
