// Kills the storage driver at random moments while it saves, and checks after every kill
// that each file holds the old or the new content: never a torn or empty file, never a
// write that was finished and is gone.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DiskFileStore.h"
#include "engine/storage/Preferences.h"
#include "game/core/Save.h"
#include "tests/crash/driver/CrashRecords.h"
#include "tests/support/TempDirectory.h"

extern char** environ;

namespace {

constexpr int Kills = 200;

// Where one file stands: the count of its last finished write, and of the write under way
// when the driver was killed (the same when none was).
struct FileProgress {
    int done = 0;
    int started = 0;

    bool Holds(int count) const { return count == done || count == started; }
    void Start(int count) { started = count; }
    void Finish(int count) { done = started = count; }
    bool WasWriting() const { return started != done; }
};

struct Progress {
    FileProgress save;
    FileProgress coin;
    FileProgress lines;
};

// The driver as a child process, its standard output on a pipe.
class Driver {
public:
    Driver(const std::filesystem::path& dataDirectory, int analyticsLines) {
        int ends[2];
        if (::pipe(ends) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        const std::string program = TOSSFALL_STORAGE_DRIVER;
        const std::string directory = dataDirectory.string();
        const std::string lines = std::to_string(analyticsLines);
        char* const arguments[] = {const_cast<char*>(program.c_str()),
                                   const_cast<char*>(directory.c_str()),
                                   const_cast<char*>(lines.c_str()), nullptr};
        if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, arguments, environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        _output = ends[0];
    }
    ~Driver() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_output >= 0) {
            ::close(_output);
        }
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool Started() const { return _pid > 0; }

    // The driver's first line, once it has loaded; empty when it ended before that.
    std::string WaitUntilReady() {
        while (_text.find('\n') == std::string::npos && ReadSome()) {
        }
        const std::size_t end = _text.find('\n');
        return end == std::string::npos ? std::string() : _text.substr(0, end);
    }

    // Keeps reading what it says for `time`, so it never waits on a full pipe.
    void ListenFor(std::chrono::microseconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return;
            }
            pollfd output{_output, POLLIN, 0};
            const timespec wait{0, static_cast<long>(left.count()) * 1000};
            if (::ppoll(&output, 1, &wait, nullptr) > 0 && !ReadSome()) {
                return;
            }
        }
    }

    // True when the kill is what ended it.
    bool Kill() {
        ::kill(_pid, SIGKILL);
        while (ReadSome()) {
        }
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Every whole line it wrote, "ready ..." first.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream stream(_text);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    bool ReadSome() {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(_output, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return false;
            }
            _text.append(buffer, static_cast<std::size_t>(count));
            return true;
        }
    }

    pid_t _pid = -1;
    int _output = -1;
    std::string _text;
};

// Applies the driver's announcements; false on one that makes no sense.
bool Follow(const std::vector<std::string>& lines, Progress& progress) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        char kind = 0;
        int count = 0;
        if (std::sscanf(lines[i].c_str(), "%c %d", &kind, &count) != 2) {
            return false;
        }
        switch (kind) {
            case 's':
                progress.save.Start(count);
                break;
            case 'S':
                progress.save.Finish(count);
                break;
            case 'p':
                progress.coin.Start(count);
                break;
            case 'P':
                progress.coin.Finish(count);
                break;
            case 'a':
                progress.lines.Start(count);
                break;
            case 'A':
                progress.lines.Finish(count);
                break;
            default:
                return false;
        }
    }
    return true;
}

int LeftoverTemporaries(const std::filesystem::path& directory) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        count += name.starts_with(".") && name.ends_with(".tmp") ? 1 : 0;
    }
    return count;
}

// How much of analytics.jsonl has been checked already.
struct CheckedLines {
    std::size_t bytes = 0;
    int lines = 0;
};

// Checks every file against where the writes stood and returns what the files hold.
Progress CheckFiles(const std::filesystem::path& directory, const Progress& expected,
                    CheckedLines& verified) {
    // Before the store opens: opening removes what crashed runs left.
    EXPECT_LE(LeftoverTemporaries(directory), 1);

    engine::Log log;
    log.SetEchoToStandardError(false);
    std::vector<std::string> logLines;
    log.AddListener([&](std::string_view line) { logLines.emplace_back(line); });
    engine::DiskFileStore store(directory, log);
    Progress found = expected;

    if (std::optional<std::string> text = store.ReadText(crashtest::SaveFile)) {
        std::string problem;
        const std::optional<game::Save> save = game::Save::FromJson(*text, problem);
        EXPECT_TRUE(save) << "data.save " << problem << ": '" << *text << "'";
        if (save) {
            EXPECT_TRUE(expected.save.Holds(save->lastCompletedLevel)) << *text;
            EXPECT_EQ(*save, crashtest::SaveRecord(save->lastCompletedLevel));
            found.save.Finish(save->lastCompletedLevel);
        }
    } else {
        EXPECT_EQ(expected.save.done, 0) << "data.save is gone";
        found.save.Finish(0);
    }

    const bool hadPreferences = store.Exists(engine::Preferences::FileName);
    engine::Preferences preferences(store);
    EXPECT_EQ(hadPreferences, preferences.HasKey(crashtest::CoinKey));
    EXPECT_TRUE(hadPreferences || expected.coin.done == 0) << "the preferences are gone";
    const int coin = preferences.GetInt(crashtest::CoinKey, 0);
    EXPECT_TRUE(expected.coin.Holds(coin)) << coin;
    found.coin.Finish(coin);

    // Only what was added since the last check: on a fast disk the file grows long.
    std::ifstream file(directory / crashtest::AnalyticsFile, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(verified.bytes));
    const std::string added{std::istreambuf_iterator<char>(file), {}};
    std::size_t start = 0;
    for (std::size_t end = added.find('\n'); end != std::string::npos;
         end = added.find('\n', start)) {
        ++verified.lines;
        EXPECT_EQ(added.substr(start, end - start), crashtest::AnalyticsLine(verified.lines));
        start = end + 1;
    }
    verified.bytes += start;
    EXPECT_TRUE(expected.lines.Holds(verified.lines)) << verified.lines;
    // A torn last line (cut off by the next append) can only be the start of the next one.
    const std::string torn = added.substr(start);
    EXPECT_TRUE(crashtest::AnalyticsLine(verified.lines + 1).starts_with(torn)) << torn;
    found.lines.Finish(verified.lines);

    // A bad file would have been moved aside with a line in the log.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    return found;
}

TEST(StorageCrashTest, EveryKillLeavesTheOldOrTheNewContentOfEachFile) {
    testsupport::TempDirectory data;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A few rounds of writes where every write is synced to the disk, so kills land all
    // through the loop.
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);

    Progress progress;
    CheckedLines checkedLines;
    int killedWhileWriting = 0;
    for (int kill = 0; kill < Kills && !testing::Test::HasFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        Driver driver(data.Path(), progress.lines.done);
        ASSERT_TRUE(driver.Started());
        const std::string ready = driver.WaitUntilReady();
        // The driver loads what the last check found, through the game's own loaders.
        ASSERT_EQ(ready, "ready " + std::to_string(progress.save.done) + " " +
                             std::to_string(progress.coin.done));

        driver.ListenFor(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_TRUE(driver.Kill()) << "the driver ended on its own";
        ASSERT_TRUE(Follow(driver.Lines(), progress));

        const bool wasWriting =
            progress.save.WasWriting() || progress.coin.WasWriting() || progress.lines.WasWriting();
        killedWhileWriting += wasWriting ? 1 : 0;
        progress = CheckFiles(data.Path(), progress, checkedLines);
    }

    // Most kills must catch a write under way, or this proves little.
    EXPECT_GE(killedWhileWriting, Kills / 2);
    EXPECT_GT(progress.save.done, 0);
    engine::Log log;
    engine::DiskFileStore reopened(data.Path(), log);
    EXPECT_EQ(data.Listing(), "analytics.jsonl data.save prefs.json");
    // Read back as the game reads it, a torn last line left out.
    const std::optional<std::vector<std::string>> lines =
        reopened.ReadLines(crashtest::AnalyticsFile);
    ASSERT_TRUE(lines);
    ASSERT_EQ(static_cast<int>(lines->size()), progress.lines.done);
    for (std::size_t i = 0; i < lines->size(); ++i) {
        ASSERT_EQ((*lines)[i], crashtest::AnalyticsLine(static_cast<int>(i) + 1));
    }
}

}  // namespace
