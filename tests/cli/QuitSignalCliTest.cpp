/*
 * Plays until a level is complete, sends a quit signal and checks that the run exits normally,
 * ends its trace and has written its progress to disk, once for each of three signals with a fresh
 * data directory.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "support/RunningGame.h"
#include "support/TempDirectory.h"

namespace {

using nlohmann::json;

// The built-in player completes a level, which the game keeps only in memory until the
// quit notification saves it; then the signal arrives.
TEST(QuitSignalCli, TheQuitSignalsEndTheRunAsAQuitDoes) {
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        testsupport::TempDirectory data;
        // The huge time limit keeps the run from ending by itself before the signal comes.
        testsupport::RunningGame run(TOSSFALL_EXECUTABLE, data.Path(),
                                     {"--autoplay", "win", "--max-seconds", "100000"});
        bool completed = false;
        // A null event means the trace ran out.
        for (json event = run.NextEvent(); !event.is_null() && !completed;
             event = run.NextEvent()) {
            completed = event["ev"] == "analytics" && event["status"] == "complete";
        }
        ASSERT_TRUE(completed) << "no level was completed";
        const int status = run.SignalAndWait(signal);

        // A process killed by the signal's default action would fail here, as it never exits by
        // itself.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(run.trace.back()["ev"], "end");
        bool saved = false;
        for (const json& event : run.trace) {
            saved = saved || (event["ev"] == "save" && event["file"] == "data.save");
        }
        EXPECT_TRUE(saved);
        // With exceptions off, malformed text gives a discarded value, which fails is_object()
        // below and prints the file.
        const json record = json::parse(data.Read("data.save"), nullptr, false);
        ASSERT_TRUE(record.is_object()) << data.Read("data.save");
        EXPECT_GE(record.value("lastCompletedLevel", 0), 1);
    }
}

}  // namespace
