/*
 * Starts the built executable through a shell and judges it from outside, by its exit code,
 * standard output and standard error. Most tests call RunTossfall, which uses a new data directory
 * per run and deletes it afterwards; tests of remembered settings call RunTossfallWith, so that
 * several runs share one directory and they must delete it themselves. With "--trace -" the output
 * is one JSON event per line, which the tests parse, search or compare whole. The codes expected
 * are 0 for a finished run, 2 for refused arguments, content or scripts and for an unwritable
 * trace, and 3 for a script that fails while running.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "support/FileSizeLimit.h"
#include "support/GameRun.h"

namespace {

// What one finished process left behind. If the shell could not be started, the strings are empty
// and the exit code keeps its initial value.
struct RunResult {
    // A process exits with 0 to 255, so -1 can't be mistaken for a code the tests expect.
    int exitCode = -1;
    std::string output;  // standard output: the trace when it goes to "-"
    std::string errors;  // standard error: the messages and the log
};

// Only makes up a path and creates nothing, so the program meets a directory that doesn't exist
// yet. The process id keeps parallel test processes apart and the counter keeps calls within one
// apart: process 812 gets "tossfall-cli-812-1", then "tossfall-cli-812-2".
std::filesystem::path FreshDataDir() {
    static int runNumber = 0;
    return std::filesystem::temp_directory_path() /
           ("tossfall-cli-" + std::to_string(::getpid()) + "-" + std::to_string(++runNumber));
}

// Runs the real executable with `dataDir` as its data directory; `environment` goes
// before it on the shell's line ("env -u DISPLAY", say).
RunResult RunTossfallWith(const std::filesystem::path& dataDir, const std::string& arguments,
                          const std::string& environment = "") {
    // Beside the data directory, not inside it: the shell opens this file before the program
    // starts, when the directory may not exist.
    const std::string errorFile = dataDir.string() + ".stderr";
    // The single quotes keep paths with spaces whole, so the paths themselves must not contain a
    // single quote. `arguments` stays unquoted because it carries several options and sometimes a
    // shell redirection.
    const std::string command = environment + " '" + TOSSFALL_EXECUTABLE + "' --data-dir '" +
                                dataDir.string() + "' " + arguments + " 2>'" + errorFile + "'";
    RunResult result;
    // The pipe carries standard output alone. Sending standard error to a file keeps the two texts
    // apart and avoids draining two pipes at once, where a full one could block the child.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0, at end of file or on an error. The count is passed to append
    // because the buffer has no terminating zero.
    while (std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.output.append(buffer.data(), count);
    }
    // Waits for the shell and returns a wait status, not the exit code, so the macros below must
    // unpack it. A shell ended by a signal has no exit code and gives -1.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Opened only after pclose has waited, when the messages are complete.
    std::ifstream errors(errorFile);
    result.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    std::filesystem::remove(errorFile);
    return result;
}

// The same with a fresh data directory, as a user would run it the first time.
RunResult RunTossfall(const std::string& arguments, const std::string& environment = "") {
    // The result is already in memory when the directory goes. remove_all accepts a path that was
    // never created, as can happen when the arguments are refused.
    const std::filesystem::path dataDir = FreshDataDir();
    RunResult result = RunTossfallWith(dataDir, arguments, environment);
    std::filesystem::remove_all(dataDir);
    return result;
}

// Returns the path without quotes; callers add them on the command line.
std::string Fixture(const std::string& name) {
    return std::string(TOSSFALL_TEST_FIXTURES) + "/" + name;
}

// Scripts in one test process are told apart by `name` alone, so reusing a name overwrites the
// earlier script.
std::string WriteScript(const std::string& name, const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to a run.
    std::ofstream(file) << text;
    return file.string();
}

TEST(Cli, HeadlessTraceIsJsonLinesEndingWithEnd) {
    const RunResult run = RunTossfall("--headless --max-seconds 1 --trace -");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The ordered type keeps the keys as written. Plain nlohmann::json sorts them by name, and the
    // check that "t", "frame" and "ev" come first would be lost.
    std::vector<nlohmann::ordered_json> events;
    for (const std::string& line : testsupport::Lines(run.output)) {
        nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);  // throws if not JSON
        // Must stop the test here if it fails, since the iterator below is moved on twice and
        // needs three members.
        ASSERT_GE(event.size(), 3u) << line;
        auto key = event.begin();
        EXPECT_EQ(key.key(), "t");
        EXPECT_EQ((++key).key(), "frame");
        EXPECT_EQ((++key).key(), "ev");
        events.push_back(event);
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["ev"], "scene");
    EXPECT_EQ(events.front()["name"], "_boot");
    EXPECT_EQ(events.back()["ev"], "end");
    // One second of 1/60 s frames.
    EXPECT_EQ(events.back()["frame"], 60);
    // 60 frames of 1/60 s make 1.0. The comparison allows four units in the last place, enough for
    // rounding but not for a frame too many.
    EXPECT_DOUBLE_EQ(events.back()["t"].get<double>(), 1.0);
}

// Each case pairs a command line with the word its message must contain: the option when the
// option or its value is bad, the level when the level is unknown.
TEST(Cli, BadArgumentsExitTwoWithOneLine) {
    struct Case {
        std::string arguments;
        std::string named;
    };
    const Case cases[] = {
        {"--no-such-option", "--no-such-option"},
        {"--headless --max-seconds abc", "--max-seconds"},
        {"--ads sometimes", "--ads"},
        {"--headless --scene NoSuchLevel", "NoSuchLevel"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunTossfall(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        const std::vector<std::string> lines = testsupport::Lines(run.errors);
        // An ASSERT, because lines[0] is read next and must exist. It leaves the whole test, so a
        // failure here also skips the remaining cases.
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
    }
}

// Passes no --content, so the validator checks the content the executable uses by default.
TEST(Cli, ValidateAcceptsTheShippedContent) {
    const RunResult run = RunTossfall("--validate");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST(Cli, ValidateNamesFileObjectAndFieldOfAnUnknownField) {
    const RunResult run =
        RunTossfall("--validate --content '" + Fixture("content/unknown-field") + "'");
    EXPECT_EQ(run.exitCode, 2);
    const std::vector<std::string> lines = testsupport::Lines(run.errors);
    // One wrong field must give exactly one message, and that message must be enough to find it:
    // file, object and field.
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_NE(lines[0].find("Level1.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'Crate'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'colour'"), std::string::npos) << lines[0];
}

TEST(Cli, ValidateNamesTheLevelAndTheEnemyThePlayerCannotReach) {
    // Level1 is sound; the celebration level pens its one enemy in.
    const RunResult run =
        RunTossfall("--validate --content '" + Fixture("levelcheck/content-walled-off") + "'");
    EXPECT_EQ(run.exitCode, 2);
    const std::vector<std::string> lines = testsupport::Lines(run.errors);
    // A single line also shows that the sound Level1 draws no complaint of its own.
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_NE(lines[0].find("Level101.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'Group/Guard at (0, 0, 20)'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("cannot run"), std::string::npos) << lines[0];
}

// There is no --max-seconds here, so the end of the script has to stop the run. The first probe is
// due at once, the second half a second after it.
TEST(Cli, ScriptEndsTheRunAndProbesAreTraced) {
    const std::string script = WriteScript("probe", "probe\n+0.5 probe\n");
    const RunResult run = RunTossfall("--headless --script '" + script + "' --trace -");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<double> probeTimes;
    for (const std::string& line : testsupport::Lines(run.output)) {
        const auto event = nlohmann::json::parse(line);
        if (event["ev"] == "probe") {
            probeTimes.push_back(event["t"].get<double>());
        }
    }
    ASSERT_EQ(probeTimes.size(), 2u) << run.output;
    // Game time moves in frames of 1/60 s, so the second probe may come one frame late, at about
    // 0.517 s. The 1e-9 absorbs rounding.
    EXPECT_NEAR(probeTimes[1] - probeTimes[0], 0.5, 1.0 / 60.0 + 1e-9);
}

// Covers a wait that runs out of time and a press on a button that doesn't exist. The first reads
// the failure from the trace, the second from standard error, as it asks for no trace.
TEST(Cli, ScriptFailuresExitThree) {
    // Nothing catches the player in a run that nobody plays.
    const std::string timesOut = WriteScript("wait", "wait PREEND 0.5\n");
    RunResult run = RunTossfall("--headless --script '" + timesOut + "' --trace -");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("\"ev\":\"error\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("timed out"), std::string::npos);

    const std::string pressesNothing = WriteScript("press", "press NoSuchButton\n");
    run = RunTossfall("--headless --script '" + pressesNothing + "'");
    EXPECT_EQ(run.exitCode, 3) << run.errors;
    EXPECT_NE(run.errors.find("NoSuchButton"), std::string::npos) << run.errors;
}

TEST(Cli, APressTheLoadingScreenWouldTakeFailsNamingIt) {
    // The menu is up at once; the loading screen stays over it for its first two seconds.
    const std::string tooSoon = WriteScript("soon", "wait MAINMENU 5\npress PlayButton\n");
    RunResult run = RunTossfall("--headless --script '" + tooSoon + "' --trace -");
    EXPECT_EQ(run.exitCode, 3) << run.errors;
    EXPECT_NE(run.errors.find(":2: press PlayButton: 'Loaderbg' (canvas 'LoaderCanvas') is in "
                              "the way"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.output.find("\"ev\":\"error\""), std::string::npos) << run.output;

    const std::string later =
        WriteScript("later", "wait MAINMENU 5\n+2.5 press PlayButton\nwait RUNGAME 2\n");
    // The press now comes 2.5 s after the menu, past the loading screen's two seconds. The final
    // wait proves that it worked: a press without effect would let the wait time out and the run
    // exit with 3.
    run = RunTossfall("--headless --script '" + later + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

// Exit code 2, not 3, is what tells a script refused on reading from one that failed while
// running. The first script has a sound first line, so ":2:" also checks the line counting.
TEST(Cli, MalformedScriptIsRejectedBeforeTheRun) {
    struct Case {
        std::string script;
        std::string named;
    };
    const Case cases[] = {
        {WriteScript("bad", "probe\njump 3\n"), ":2:"},
        // A misspelt state would only have timed out.
        {WriteScript("state", "wait MAINMENNU 2\n"),
         ":1: 'wait' needs one of the game's states (BOOT, MAINMENU, RUNGAME"},
        // Read only up to the limit, not until memory runs out.
        {"/dev/zero", "/dev/zero: cannot read script: larger than the 8 MiB"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunTossfall("--headless --script '" + c.script + "'");
        EXPECT_EQ(run.exitCode, 2) << c.script;
        const std::vector<std::string> lines = testsupport::Lines(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
    }
}

TEST(Cli, TheSameSeedGivesTheSameRun) {
    // Tips and rewards are drawn at random; a seed makes a headless run repeatable.
    const RunResult first = RunTossfall("--headless --seed 7 --max-seconds 3 --trace -");
    const RunResult second = RunTossfall("--headless --seed 7 --max-seconds 3 --trace -");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // Makes sure the traces contain the randomly chosen tip. Without it, two equal traces could
    // simply mean that nothing random had happened yet.
    EXPECT_NE(first.output.find("LoaderHintText"), std::string::npos);
    EXPECT_EQ(first.output, second.output);
}

TEST(Cli, HeadlessRunsAreRepeatableWithoutASeed) {
    // The loading tip alone is one of three; five runs alike are no coincidence.
    const RunResult first = RunTossfall("--headless --max-seconds 3 --trace -");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_NE(first.output.find("LoaderHintText"), std::string::npos);
    // Runs 2 to 5 are each compared with the first. If the three tips were equally likely and
    // drawn afresh, all four would match by chance about once in 81 times.
    for (int run = 2; run <= 5; ++run) {
        EXPECT_EQ(RunTossfall("--headless --max-seconds 3 --trace -").output, first.output)
            << "run " << run;
    }
}

// The run goes on when its trace cannot be written, but says so once and does not end
// as a success: whoever reads the trace would be misled.
TEST(Cli, ATraceThatCannotBeWrittenFailsTheRun) {
    const std::filesystem::path limited =
        std::filesystem::temp_directory_path() / ("tossfall-trace-" + std::to_string(::getpid()));
    struct Case {
        std::string what;
        std::string arguments;
        std::string named;
        // Set only for the case that needs a file to fill up partway; /dev/full refuses writes
        // without any limit.
        std::optional<rlim_t> fileSizeLimit;
    };
    // In the second case the redirection is part of the arguments, so the shell points standard
    // output at the full device instead of at the pipe the test reads. The expected reasons are
    // the system's own English error texts.
    const Case cases[] = {
        {"a full device", "--trace /dev/full", "'/dev/full': No space left on device", {}},
        {"standard output on a full device",
         "--trace - >/dev/full",
         "'-': No space left on device",
         {}},
        {"a file that fills up later", "--trace '" + limited.string() + "'",
         "'" + limited.string() + "': File too large", 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the run because a child process inherits resource limits from its parent.
        // Being optional, it lets the other cases run without one.
        std::optional<testsupport::FileSizeLimit> fullDisk;
        if (c.fileSizeLimit) {
            fullDisk.emplace(*c.fileSizeLimit);
        }
        const RunResult run = RunTossfall("--headless --max-seconds 3 " + c.arguments);
        // Ends the limit as soon as the run is over, before the checks.
        fullDisk.reset();
        EXPECT_EQ(run.exitCode, 2);
        // Other log lines may appear as well, so only those mentioning --trace are counted.
        // Exactly one shows that the failure isn't repeated for each lost event.
        std::vector<std::string> traceMessages;
        for (const std::string& line : testsupport::Lines(run.errors)) {
            if (line.find("--trace") != std::string::npos) {
                traceMessages.push_back(line);
            }
        }
        ASSERT_EQ(traceMessages.size(), 1u) << run.errors;
        EXPECT_NE(traceMessages[0].find(c.named), std::string::npos) << traceMessages[0];
    }
    // The first lines went out before the disk filled.
    EXPECT_GT(std::filesystem::file_size(limited), 0u);
    std::filesystem::remove(limited);
}

// env removes the variables for the child alone, so the test also works on a desktop.
// SDL_VIDEODRIVER has to go too, because a driver chosen there is used even without a display.
TEST(Cli, WithoutADisplayTheWindowIsRefusedWithAHint) {
    const RunResult run =
        RunTossfall("--max-seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 2);
    const std::vector<std::string> lines = testsupport::Lines(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
}

TEST(Cli, AVideoDriverChosenByTheUserIsUsedWithoutADisplay) {
    // How tests and tools run a real window on a machine without a screen.
    const RunResult run = RunTossfall(
        "--max-seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen");
    // Checked before the skip below, so that a wrong refusal fails the test even on a machine that
    // has no offscreen GL.
    EXPECT_EQ(run.errors.find("no display"), std::string::npos) << run.errors;
    if (run.errors.find("no window could be opened") != std::string::npos) {
        GTEST_SKIP() << "no offscreen GL context here: " << run.errors;
    }
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

// A window on SDL's offscreen driver: real GL frames without any display.
constexpr const char* OffscreenWindow =
    "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen";

// The renderer's line saying which quality a window run draws at, from the trace.
std::string QualityLine(const RunResult& run) {
    // Needs a run made with "--trace -", since each line is parsed as JSON and anything else
    // throws.
    for (const std::string& line : testsupport::Lines(run.output)) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // The event kind is tested first, so "text" is read from log events alone. rfind with
        // position 0 looks at the start and nowhere else, which makes it a prefix test.
        if (event["ev"] == "log" &&
            event["text"].get<std::string>().rfind("Renderer: quality", 0) == 0) {
            return event["text"];
        }
    }
    // An empty string equals none of the expected lines, so a missing message fails the caller's
    // comparison.
    return "";
}

// The runs share one directory and their order matters, since each finds the preference left by
// those before it: nothing, then low, then medium, then auto.
TEST(Cli, TheQualityChosenIsUsedAndRememberedForTheNextRuns) {
    const std::filesystem::path dataDir = FreshDataDir();
    const std::string window = "--max-seconds 0.5 --trace -";
    const RunResult first = RunTossfallWith(dataDir, window, OffscreenWindow);
    if (first.errors.find("no window could be opened") != std::string::npos) {
        // GTEST_SKIP returns from the test, so the shared directory has to be removed before it.
        std::filesystem::remove_all(dataDir);
        GTEST_SKIP() << "no offscreen GL context here: " << first.errors;
    }
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(QualityLine(first), "Renderer: quality auto (the default), drawing at high");

    // Chosen once, on a headless run say, it holds for the windows after it.
    const RunResult chosen = RunTossfallWith(dataDir, "--headless --max-seconds 0.1 --quality low");
    ASSERT_EQ(chosen.exitCode, 0) << chosen.errors;
    const RunResult again = RunTossfallWith(dataDir, window, OffscreenWindow);
    EXPECT_EQ(QualityLine(again), "Renderer: quality low (remembered), drawing at low");
    // The option beats the remembered low and replaces it: this line lacks "(remembered)", and the
    // next run, without the option, reports medium as remembered.
    const RunResult medium =
        RunTossfallWith(dataDir, window + " --quality medium", OffscreenWindow);
    EXPECT_EQ(QualityLine(medium), "Renderer: quality medium, drawing at medium");
    const RunResult then = RunTossfallWith(dataDir, window, OffscreenWindow);
    EXPECT_EQ(QualityLine(then), "Renderer: quality medium (remembered), drawing at medium");
    // Also covers the form with an equals sign. An auto that was asked for is reported without
    // "(the default)", unlike the first run's.
    const RunResult back = RunTossfallWith(dataDir, window + " --quality=auto", OffscreenWindow);
    EXPECT_EQ(QualityLine(back), "Renderer: quality auto, drawing at high");
    std::filesystem::remove_all(dataDir);
}

TEST(Cli, ARememberedQualityThatIsNoChoiceIsSaidOnceAndAutoIsUsed) {
    const std::filesystem::path dataDir = FreshDataDir();
    // FreshDataDir only names the directory, and opening an ofstream doesn't create missing
    // folders.
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "prefs.json") << R"({"RenderQuality": 9, "SomeOtherSetting": 40})";
    const RunResult run = RunTossfallWith(dataDir, "--max-seconds 0.5 --trace -", OffscreenWindow);
    if (run.errors.find("no window could be opened") != std::string::npos) {
        std::filesystem::remove_all(dataDir);
        GTEST_SKIP() << "no offscreen GL context here: " << run.errors;
    }
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("the remembered quality 9 is not one of"), std::string::npos)
        << run.errors;
    // "(the default)" shows that the 9 was dropped altogether, not taken as a remembered choice.
    EXPECT_EQ(QualityLine(run), "Renderer: quality auto (the default), drawing at high");
    // The other preferences are untouched.
    std::ifstream prefs(dataDir / "prefs.json");
    EXPECT_EQ(nlohmann::json::parse(prefs)["SomeOtherSetting"], 40);
    std::filesystem::remove_all(dataDir);
}

TEST(Cli, ABadQualityIsRefusedWithTheChoicesAndChangesNothing) {
    const std::filesystem::path dataDir = FreshDataDir();
    const RunResult run = RunTossfallWith(dataDir, "--headless --quality ultra");
    EXPECT_EQ(run.exitCode, 2);
    const std::vector<std::string> lines = testsupport::Lines(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    // Compares the whole line, so adding or renaming a quality means changing this text too.
    EXPECT_EQ(lines[0], "tossfall: --quality must be one of low, medium, high, auto, got 'ultra'");
    // The refusal must come before anything is stored, or a bad value could replace an earlier
    // choice.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.json"));
    std::filesystem::remove_all(dataDir);
}

TEST(Cli, AHeadlessRunWithoutAQualityWritesNoPreference) {
    const std::filesystem::path dataDir = FreshDataDir();
    const RunResult run = RunTossfallWith(dataDir, "--headless --max-seconds 0.5 --trace -");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output.find("prefs.json"), std::string::npos) << run.output;
    // Window runs write this line to their traces; a headless run doesn't report a drawing
    // quality.
    EXPECT_EQ(run.output.find("Renderer: quality"), std::string::npos) << run.output;
    std::filesystem::remove_all(dataDir);
}

}  // namespace
