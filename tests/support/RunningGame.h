#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>
#include <nlohmann/json.hpp>

namespace testsupport {

// The executable running headless as a child process, its trace read line by line while it
// plays, so that a test can act on it at a chosen moment: send it a signal as a system does,
// or kill it outright as a phone kills a game in the background.
class RunningGame {
public:
    // Starts `executable --headless --data-dir DATA --trace - ARGUMENTS`; standard error is
    // dropped.
    RunningGame(const std::string& executable, const std::filesystem::path& dataDirectory,
                const std::vector<std::string>& arguments);
    // Kills the program if it still runs.
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // The next trace event, also kept in `trace`; null once the program has ended.
    nlohmann::json NextEvent();
    // Reads the events to the end of the trace.
    void ReadToEnd();

    // Sends `signal` and waits for the program to end; its wait status, or -1 when it was
    // not running.
    int SignalAndWait(int signal);
    // SIGKILL; true when the program was still running and died of it.
    bool Kill();

    std::vector<nlohmann::json> trace;

private:
    pid_t _pid = -1;
    FILE* _output = nullptr;
};

}  // namespace testsupport
