/*
 * Runs a program through the shell to its end and turns what it printed into data for assertions.
 * RunGame collects standard output from a pipe and standard error from a temporary file, then
 * parses the output line by line into the trace. The query methods work on that stored trace
 * alone, so they can be called in any order once the run is back.
 */
#include "support/GameRun.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace testsupport {

using nlohmann::json;

// Every event must have an "ev" key, because operator[] on a const json does not check for a
// missing one.
std::vector<json> GameRun::Events(const std::string& name) const {
    std::vector<json> found;
    for (const json& event : trace) {
        if (event["ev"] == name) {
            found.push_back(event);
        }
    }
    return found;
}

std::vector<std::string> GameRun::Progression() const {
    std::vector<std::string> found;
    for (const json& event : Events("analytics")) {
        found.push_back(event["status"].get<std::string>() + " " +
                        event["progression"].get<std::string>());
    }
    return found;
}

// The event is taken by value, so the erasing leaves the caller's trace as it was; a key that is
// absent is simply passed over.
json GameRun::Fields(json event) {
    event.erase("t");
    event.erase("frame");
    event.erase("ev");
    return event;
}

GameRun RunGame(const std::string& executable, const std::filesystem::path& dataDirectory,
                const std::string& arguments) {
    // The file lies beside the data directory, not in it, so it does not show up among the
    // program's own files: /tmp/a/data gives /tmp/a/data.stderr.
    const std::filesystem::path errors =
        dataDirectory.parent_path() / (dataDirectory.filename().string() + ".stderr");
    const std::string command = "'" + executable + "' --headless --data-dir '" +
                                dataDirectory.string() + "' --trace - " + arguments + " 2>'" +
                                errors.string() + "'";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    // A shell that did not exit normally leaves -1, the same value as a run that never started.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // A line that is not valid JSON, even an empty one, throws here.
        run.trace.push_back(json::parse(line));
    }
    std::stringstream errorText;
    errorText << std::ifstream(errors).rdbuf();
    run.errors = errorText.str();
    std::filesystem::remove(errors);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace testsupport
