#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/TempDirectory.h"

namespace {

using nlohmann::json;
using testsupport::TempDirectory;

struct TracedRun {
    int exitCode = -1;
    // The trace as written, byte for byte.
    std::string trace;
};

// Runs the real executable with a fresh data directory and its trace on standard output;
// `environment` goes before it on the shell's line (xvfb-run, say).
TracedRun RunTossfall(const std::string& arguments, const std::string& environment = "") {
    const TempDirectory data;
    const std::string command = environment + " '" + TOSSFALL_EXECUTABLE + "' --data-dir '" +
                                data.Path().string() + "' --trace - " + arguments + " 2>/dev/null";
    TracedRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.trace.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's content with the small autoplay levels in place of the real ones.
class SmallLevels {
public:
    SmallLevels() {
        std::filesystem::copy(TOSSFALL_CONTENT_DIR, _folder.Path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(TOSSFALL_TEST_FIXTURES) / "autoplay" / "scenes",
                              _folder.Path() / "scenes",
                              std::filesystem::copy_options::overwrite_existing);
    }
    std::string Argument() const { return "--content " + Quoted(_folder.Path()); }

private:
    TempDirectory _folder;
};

// The events a window session and its headless replay must share, with their frames.
std::vector<json> GameEvents(const std::string& trace) {
    std::vector<json> events;
    for (const std::string& line : testsupport::Lines(trace)) {
        json event = json::parse(line);
        const std::string name = event["ev"];
        if (name == "state" || name == "scene" || name == "analytics" || name == "coins" ||
            name == "save") {
            event.erase("t");
            events.push_back(event);
        }
    }
    return events;
}

// A person's fingers in a script: taps, a drag, a second finger, the wheel, the app sent
// to the background and back, and an advert's ending left to the script.
constexpr const char* PlayedByHand =
    "wait MAINMENU 5\n"
    "+2.5 press PlayButton\n"
    "wait RUNGAME 2\n"
    "+0.5 down 360 400\n"
    "+0.2 move 360 700\n"
    "+0.4 down2 100 100\n"
    "+0.1 wheel 0.5\n"
    "up2\n"
    "+0.3 up\n"
    "+0.5 pause\n"
    "+0.5 resume\n"
    "blur\n"
    "+0.2 focus\n"
    "+1 probe\n";

TEST(RecordCli, AHeadlessRecordingReplaysToTheSameTraceByteForByte) {
    const SmallLevels content;
    const TempDirectory files;
    files.Write("played.txt", PlayedByHand);
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {
        {"a script", "--script " + Quoted(files.Path() / "played.txt")},
        {"the built-in player", "--autoplay win --stop-after-levels 2 --max-seconds 200"},
        {"the built-in player losing", "--autoplay lose --stop-after-levels 1 --max-seconds 100"},
        {"an idle run with its own seed and date",
         "--max-seconds 3 --seed 42 --date 2026-03-01 --ads nofill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path recording = files.Path() / "recording.txt";
        const TracedRun recorded = RunTossfall("--headless " + content.Argument() + " " +
                                               c.arguments + " --record " + Quoted(recording));
        ASSERT_EQ(recorded.exitCode, 0);
        const TracedRun replayed =
            RunTossfall("--headless " + content.Argument() + " --script " + Quoted(recording));
        ASSERT_EQ(replayed.exitCode, 0) << ReadFile(recording);
        EXPECT_EQ(replayed.trace, recorded.trace);
    }
}

TEST(RecordCli, ARecordingNamesWhatItsReplayNeedsInScriptLines) {
    const TempDirectory files;
    const std::filesystem::path recording = files.Path() / "recording.txt";
    const TracedRun recorded = RunTossfall(
        "--headless --max-seconds 1 --seed 42 --date 2026-03-01 "
        "--ads loadfail --ad-outcome close --record " +
        Quoted(recording));
    ASSERT_EQ(recorded.exitCode, 0);
    std::vector<std::string> lines;
    for (const std::string& line : testsupport::Lines(ReadFile(recording))) {
        if (!line.starts_with("#")) {
            lines.push_back(line);
        }
    }
    // Nothing touched the screen, so the replay must not say there is a touch screen.
    const std::vector<std::string> expected = {
        "seed 42", "date 2026-03-01", "ads loadfail", "ad-outcome close", "mouse", "frames 60"};
    EXPECT_EQ(lines, expected);
}

// A person cuts a recording to the part that shows a fault: what is left replays the
// same beginning.
TEST(RecordCli, ARecordingCutShortReplaysTheSameBeginning) {
    const SmallLevels content;
    const TempDirectory files;
    const std::filesystem::path recording = files.Path() / "recording.txt";
    const TracedRun recorded =
        RunTossfall("--headless " + content.Argument() +
                    " --autoplay win --stop-after-levels 1 --max-seconds 100 "
                    "--record " +
                    Quoted(recording));
    ASSERT_EQ(recorded.exitCode, 0);
    const std::vector<std::string> lines = testsupport::Lines(ReadFile(recording));
    ASSERT_GT(lines.size(), 100u);
    std::string head;
    for (std::size_t i = 0; i < lines.size() / 2; ++i) {
        head += lines[i] + "\n";
    }
    files.Write("head.txt", head);
    const TracedRun replayed = RunTossfall("--headless " + content.Argument() + " --script " +
                                           Quoted(files.Path() / "head.txt"));
    ASSERT_EQ(replayed.exitCode, 0);
    // The cut run quits (and saves) on its last frame; everything before that frame is
    // the whole run's beginning.
    const std::vector<std::string> part = testsupport::Lines(replayed.trace);
    ASSERT_FALSE(part.empty());
    const int lastFrame = json::parse(part.back())["frame"];
    std::vector<std::string> partBefore;
    for (const std::string& line : part) {
        if (json::parse(line)["frame"] < lastFrame) {
            partBefore.push_back(line);
        }
    }
    const std::vector<std::string> whole = testsupport::Lines(recorded.trace);
    ASSERT_GT(partBefore.size(), 10u);
    ASSERT_LT(partBefore.size(), whole.size());
    EXPECT_EQ(partBefore,
              std::vector<std::string>(whole.begin(), whole.begin() + partBefore.size()));
}

// Refused before the run starts, and the script being played is never written over.
TEST(RecordCli, ARecordingThatCannotBeWrittenIsRefused) {
    const TempDirectory files;
    files.Write("play.txt", "probe\n");
    const std::string script = Quoted(files.Path() / "play.txt");
    for (const std::string& arguments : {std::string("--record /nonexistent/folder/rec.txt"),
                                         "--script " + script + " --record " + script}) {
        SCOPED_TRACE(arguments);
        const TracedRun run = RunTossfall("--headless --max-seconds 1 " + arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(files.Read("play.txt"), "probe\n");
    }
}

// A session played in a window, with its uneven frames, replayed headless on the same frame
// lengths: the game goes through the same states, scenes, progression, coins and saves at
// the same frames.
TEST(RecordCli, AWindowSessionReplaysHeadlessWithTheSameGameEvents) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const SmallLevels content;
    const TempDirectory files;
    files.Write("played.txt",
                "wait MAINMENU 20\n+2.5 press PlayButton\nwait RUNGAME 5\n+0.3 down 360 400\n"
                "+0.3 move 360 700\n+0.6 up\n+0.5 probe\n");
    const std::filesystem::path recording = files.Path() / "recording.txt";
    const TracedRun played =
        RunTossfall(content.Argument() + " --script " + Quoted(files.Path() / "played.txt") +
                        " --record " + Quoted(recording),
                    "xvfb-run -a");
    ASSERT_EQ(played.exitCode, 0);
    const std::string recorded = ReadFile(recording);
    // A window's frames do not last the headless 1/60 s, so their lengths are kept, and
    // the seed it drew is written down.
    EXPECT_NE(recorded.find("\nframetimes "), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nseed "), std::string::npos) << recorded;
    const TracedRun replayed =
        RunTossfall("--headless " + content.Argument() + " --script " + Quoted(recording));
    ASSERT_EQ(replayed.exitCode, 0) << recorded;
    const std::vector<json> events = GameEvents(played.trace);
    EXPECT_EQ(GameEvents(replayed.trace), events);
    // The run got as far as playing.
    bool reachedRunGame = false;
    for (const json& event : events) {
        reachedRunGame = reachedRunGame || (event["ev"] == "state" && event["cur"] == "RUNGAME");
    }
    EXPECT_TRUE(reachedRunGame);
}

}  // namespace
