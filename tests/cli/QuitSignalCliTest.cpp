#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "support/TempDirectory.h"

extern char** environ;

namespace {

using nlohmann::json;

std::vector<json> ReadTrace(const std::filesystem::path& file) {
    std::vector<json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The line being written may not be whole yet.
        json event = json::parse(line, nullptr, false);
        if (!event.is_discarded()) {
            events.push_back(std::move(event));
        }
    }
    return events;
}

bool HasCompletedALevel(const std::vector<json>& trace) {
    for (const json& event : trace) {
        if (event["ev"] == "analytics" && event["status"] == "complete") {
            return true;
        }
    }
    return false;
}

// The built-in player completes a level, which the game keeps only in memory until the
// quit notification saves it; then the signal arrives.
TEST(QuitSignalCli, TheQuitSignalsEndTheRunAsAQuitDoes) {
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        testsupport::TempDirectory folder;
        const std::filesystem::path data = folder.Path() / "data";
        const std::filesystem::path traceFile = folder.Path() / "trace.jsonl";
        const std::string dataArgument = data.string();
        const std::string traceArgument = traceFile.string();
        const char* const argv[] = {TOSSFALL_EXECUTABLE,
                                    "--headless",
                                    "--autoplay",
                                    "win",
                                    "--max-seconds",
                                    "100000",
                                    "--data-dir",
                                    dataArgument.c_str(),
                                    "--trace",
                                    traceArgument.c_str(),
                                    nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t game = 0;
        ASSERT_EQ(posix_spawn(&game, TOSSFALL_EXECUTABLE, &actions, nullptr,
                              const_cast<char* const*>(argv), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);

        // Polls the trace; the bound only keeps a broken build from hanging the suite.
        bool completed = false;
        for (int poll = 0; poll < 6000 && !completed; ++poll) {
            completed = HasCompletedALevel(ReadTrace(traceFile));
            if (!completed) {
                ::usleep(20 * 1000);
            }
        }
        ::kill(game, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        ASSERT_TRUE(completed) << "no level was completed";

        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::vector<json> trace = ReadTrace(traceFile);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back()["ev"], "end");
        bool saved = false;
        for (const json& event : trace) {
            saved = saved || (event["ev"] == "save" && event["file"] == "data.save");
        }
        EXPECT_TRUE(saved);
        std::stringstream save;
        save << std::ifstream(data / "data.save").rdbuf();
        const json record = json::parse(save.str(), nullptr, false);
        ASSERT_TRUE(record.is_object()) << save.str();
        EXPECT_GE(record.value("lastCompletedLevel", 0), 1) << save.str();
    }
}

}  // namespace
