#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// One headless run of the real executable, its trace read from standard output.
struct GameRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;  // one event per line
    std::string errors;                 // standard error

    std::vector<nlohmann::json> Events(const std::string& name) const;
    // The analytics events in order, as "status progression".
    std::vector<std::string> Progression() const;
    // Only the fields that follow t, frame and ev.
    static nlohmann::json Fields(nlohmann::json event);
};

// The lines of a program's output, without the empty ones.
std::vector<std::string> Lines(const std::string& text);

// Runs `executable --headless --data-dir DATA --trace - ARGUMENTS`; the arguments are
// handed to the shell as they stand, so quote paths in them.
GameRun RunGame(const std::string& executable, const std::filesystem::path& dataDirectory,
                const std::string& arguments);

}  // namespace testsupport
