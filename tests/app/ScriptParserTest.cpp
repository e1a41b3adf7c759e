/*
 * Pins down the script language: which text gives which ScriptCommand, and the exact wording of
 * each error tested. Small builders make the expected commands, and ParseOneLine reduces a
 * one-line script to its only ScriptLine for comparison. Most tests give ScriptParser::Parse text
 * and a file name directly, while the ScriptLoadTest fixture writes real files to exercise
 * ScriptParser::Load. A parse yields either a script, with steps and run-wide settings kept apart,
 * or a single error that starts with file and line.
 */
#include "app/automation/ScriptParser.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// The base of the other builders. Fields a builder does not set keep their defaults, so an
// expected command states just what its line should change.
ScriptCommand Command(Kind kind) {
    ScriptCommand command;
    command.kind = kind;
    return command;
}

ScriptCommand Point(Kind kind, double x, double y) {
    ScriptCommand command = Command(kind);
    command.x = x;
    command.y = y;
    return command;
}

// The seconds matter for Wait, where they are the time limit; Press and Shot leave them at 0.
ScriptCommand WithText(Kind kind, std::string text, double seconds = 0.0) {
    ScriptCommand command = Command(kind);
    command.text = std::move(text);
    command.seconds = seconds;
    return command;
}

// The start point shares x and y with the single-point commands, and only the end has fields of
// its own.
ScriptCommand Swipe(double x1, double y1, double x2, double y2, double seconds) {
    ScriptCommand command = Point(Kind::Swipe, x1, y1);
    command.toX = x2;
    command.toY = y2;
    command.seconds = seconds;
    return command;
}

ScriptCommand Wheel(double value) {
    ScriptCommand command = Command(Kind::Wheel);
    command.wheel = value;
    return command;
}

ScriptCommand Frames(int count) {
    ScriptCommand command = Command(Kind::Frames);
    command.frames = count;
    return command;
}

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and so cannot be used in a
// function that returns one. The empty ScriptLine keeps a failed parse from indexing an empty
// list, and the caller's own comparison then runs on defaults.
ScriptLine ParseOneLine(const std::string& text) {
    ScriptParser::Result result = ScriptParser::Parse(text, "test.txt");
    EXPECT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.script.Lines().size(), 1u) << text;
    return result.script.Lines().empty() ? ScriptLine{} : result.script.Lines()[0];
}

TEST(ScriptParserTest, ParsesEveryCommand) {
    struct Case {
        const char* text;
        ScriptCommand expected;
    };
    // Numbers may have a fraction, a sign or an exponent, so 1e2 is 100. The text of press and
    // shot runs to the end of the line: spaces inside it are kept, those around it are dropped. A
    // wait without a number takes the default, which differs from an explicit 0.
    const Case cases[] = {
        {"down 360 640", Point(Kind::Down, 360, 640)},
        {"move 360.5 -12.25", Point(Kind::Move, 360.5, -12.25)},
        {"up", Command(Kind::Up)},
        {"down2 100 200", Point(Kind::Down2, 100, 200)},
        {"move2 1e2 0", Point(Kind::Move2, 100, 0)},
        {"up2", Command(Kind::Up2)},
        {"swipe 100 200 300 400 0.5", Swipe(100, 200, 300, 400, 0.5)},
        {"swipe 1 2 3 4 0", Swipe(1, 2, 3, 4, 0)},
        {"wheel -1", Wheel(-1)},
        {"press Play", WithText(Kind::Press, "Play")},
        {"press   Next Level Button  ", WithText(Kind::Press, "Next Level Button")},
        {"ad earn", Command(Kind::AdEarn)},
        {"ad close", Command(Kind::AdClose)},
        {"pause", Command(Kind::Pause)},
        {"resume", Command(Kind::Resume)},
        {"blur", Command(Kind::Blur)},
        {"focus", Command(Kind::Focus)},
        {"quit", Command(Kind::Quit)},
        {"wait RUNGAME", WithText(Kind::Wait, "RUNGAME", ScriptCommand::kDefaultWaitSeconds)},
        {"wait PREEND 2.5", WithText(Kind::Wait, "PREEND", 2.5)},
        {"wait MAINMENU 0", WithText(Kind::Wait, "MAINMENU", 0)},
        {"shot out/frame 1.png", WithText(Kind::Shot, "out/frame 1.png")},
        {"probe", Command(Kind::Probe)},
        {"\tdown\t1\t2\t", Point(Kind::Down, 1, 2)},
        {"frames 1", Frames(1)},
        {"frames 250", Frames(250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptLine line = ParseOneLine(c.text);
        EXPECT_EQ(line.command, c.expected);
        // Messages name commands the way scripts spell them.
        std::string_view name = ScriptCommand::KindName(line.command.kind);
        // Only the start is compared, since the source goes on with the arguments. The case with
        // leading tabs also shows that the source begins at the command, not at the indentation.
        EXPECT_EQ(line.source.substr(0, name.size()), name);
    }
}

TEST(ScriptParserTest, ReadsDelayPrefix) {
    struct Case {
        const char* text;
        double delay;
        bool hasDelay;
    };
    // The cases "up" and "+0 up" both have a delay of 0, and hasDelay alone tells them apart. The
    // runner depends on that difference, because +0 puts a line in the same frame as the one
    // before it.
    const Case cases[] = {
        {"up", 0.0, false},         {"+0.5 up", 0.5, true},
        {"+0 up", 0.0, true},       {"+2 press Play  # later", 2.0, true},
        {"  +1e1\tup", 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptLine line = ParseOneLine(c.text);
        EXPECT_EQ(line.delaySeconds, c.delay);
        EXPECT_EQ(line.hasDelay, c.hasDelay);
    }
    // Neither the delay prefix nor the trailing comment may leak into the name of the element to
    // press.
    EXPECT_EQ(ParseOneLine("+2 press Play  # later").command, WithText(Kind::Press, "Play"));
}

TEST(ScriptParserTest, SkipsCommentsAndBlanksAndKeepsLineNumbers) {
    // Starts with a UTF-8 byte order mark and mixes CRLF with LF endings. A hex escape in C++
    // takes in every hex digit that follows, so the character after \xBF must not be one; '#' ends
    // it.
    const std::string text =
        "\xEF\xBB\xBF# start from the menu\r\n"
        "wait MAINMENU\r\n"
        "\r\n"
        "   \t\n"
        "+1 press Play # the big button\n"
        "    # indented comment\n"
        "probe";  // no final newline
    ScriptParser::Result result = ScriptParser::Parse(text, "menu.txt");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.script.FileName(), "menu.txt");
    const std::vector<ScriptLine>& lines = result.script.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 2);
    // The carriage return is not part of the source. Left in, it would also end up in the name of
    // the state.
    EXPECT_EQ(lines[0].source, "wait MAINMENU");
    // The 60 is the default wait written out, so changing ScriptCommand::kDefaultWaitSeconds
    // breaks this check as well.
    EXPECT_EQ(lines[0].command, WithText(Kind::Wait, "MAINMENU", 60));
    EXPECT_EQ(lines[1].number, 5);
    // The source keeps the delay prefix but loses the comment and the space before it.
    EXPECT_EQ(lines[1].source, "+1 press Play");
    EXPECT_EQ(lines[1].command, WithText(Kind::Press, "Play"));
    EXPECT_EQ(lines[2].number, 7);
    EXPECT_EQ(lines[2].command, Command(Kind::Probe));
}

TEST(ScriptParserTest, ScriptWithoutCommandsIsEmpty) {
    // A script without steps is valid, so Ok and Empty are both true. After an error Empty is true
    // as well, and only Ok separates the two.
    for (const char* text : {"", "\n\n", "# nothing\n   # to do\n"}) {
        ScriptParser::Result result = ScriptParser::Parse(text, "empty.txt");
        EXPECT_TRUE(result.Ok()) << result.error;
        EXPECT_TRUE(result.script.Empty());
    }
}

TEST(ScriptParserTest, BadLinesGiveOneLocatedError) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Commands and states are case-sensitive, and nan and inf do not count as numbers. A delay
    // runs up to the next blank, so "+1.5up" is one bad delay rather than a delay and a command.
    // Comments are removed first, which is why "+1 # comment" gives the same error as "+1". The
    // wait errors list all states, so a change to that list has to be repeated here.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"Down 1 2", "unknown command 'Down'"},
        {"+1 jump 3", "unknown command 'jump'"},
        {"down 1", "'down' is missing Y (usage: down X Y)"},
        {"move", "'move' is missing X (usage: move X Y)"},
        {"down 1 2 3", "'down' has an extra argument '3' (usage: down X Y)"},
        {"down x 2", "'down' needs a number for X, got 'x'"},
        {"move2 1 2px", "'move2' needs a number for Y, got '2px'"},
        {"down2 1 nan", "'down2' needs a number for Y, got 'nan'"},
        {"up now", "'up' has an extra argument 'now' (usage: up)"},
        {"quit 0", "'quit' has an extra argument '0' (usage: quit)"},
        {"swipe 1 2 3 4", "'swipe' is missing D (usage: swipe X1 Y1 X2 Y2 D)"},
        {"swipe 1 2 3 4 -1", "'swipe' needs D of 0 or more seconds, got '-1'"},
        {"swipe 1 2 3 4 1 5", "'swipe' has an extra argument '5' (usage: swipe X1 Y1 X2 Y2 D)"},
        {"wheel", "'wheel' is missing V (usage: wheel V)"},
        {"wheel inf", "'wheel' needs a number for V, got 'inf'"},
        {"press", "'press' is missing NAME (usage: press NAME)"},
        {"press   # no name", "'press' is missing NAME (usage: press NAME)"},
        {"shot", "'shot' is missing FILE (usage: shot FILE)"},
        {"ad", "'ad' is missing earn or close (usage: ad earn|close)"},
        {"ad skip", "'ad' must be followed by earn or close, got 'skip'"},
        {"ad earn now", "'ad' has an extra argument 'now' (usage: ad earn|close)"},
        {"wait", "'wait' is missing STATE (usage: wait STATE [S])"},
        {"wait rungame",
         "'wait' needs one of the game's states (BOOT, MAINMENU, RUNGAME, PAUSE, REVIVED, "
         "PREEND, ENDGAME, TEST), got 'rungame'"},
        {"wait RUN-GAME",
         "'wait' needs one of the game's states (BOOT, MAINMENU, RUNGAME, PAUSE, REVIVED, "
         "PREEND, ENDGAME, TEST), got 'RUN-GAME'"},
        {"wait MAINMENNU 2",
         "'wait' needs one of the game's states (BOOT, MAINMENU, RUNGAME, PAUSE, REVIVED, "
         "PREEND, ENDGAME, TEST), got 'MAINMENNU'"},
        {"wait RUNGAME soon", "'wait' needs a number for S, got 'soon'"},
        {"wait RUNGAME -1", "'wait' needs S of 0 or more seconds, got '-1'"},
        {"wait RUNGAME 5 6", "'wait' has an extra argument '6' (usage: wait STATE [S])"},
        {"+abc up", "delay needs a number of seconds after '+', got '+abc'"},
        {"+ up", "delay needs a number of seconds after '+', got '+'"},
        {"+1.5up", "delay needs a number of seconds after '+', got '+1.5up'"},
        {"+-1 up", "delay must be 0 or more seconds, got '+-1'"},
        {"+1", "delay '+1' has no command after it"},
        {"+1 # comment", "delay '+1' has no command after it"},
        {"frames", "'frames' is missing N (usage: frames N)"},
        {"frames 0", "'frames' needs a whole number of at least 1 for N, got '0'"},
        {"frames 2.5", "'frames' needs a whole number of at least 1 for N, got '2.5'"},
        {"frames 2 3", "'frames' has an extra argument '3' (usage: frames N)"},
        {"frametimes", "'frametimes' is missing S (usage: frametimes S [S...])"},
        {"frametimes 0.016 0", "'frametimes' needs numbers of seconds greater than 0, got '0'"},
        {"frametimes fast", "'frametimes' needs numbers of seconds greater than 0, got 'fast'"},
        {"seed", "'seed' is missing a value (usage: seed N)"},
        {"seed -3", "seed needs a whole number from 0 to 18446744073709551615, got '-3'"},
        {"date 2026-02-30", "date needs a real date as YYYY-MM-DD, got '2026-02-30'"},
        {"ads full", "ads must be one of fill, nofill, loadfail, showfail, got 'full'"},
        {"ad-outcome watch", "ad-outcome must be one of earn, close, manual, got 'watch'"},
        {"ad-outcome earn close",
         "'ad-outcome' has an extra argument 'close' (usage: ad-outcome earn|close|manual)"},
        {"mouse 1", "'mouse' has an extra argument '1' (usage: mouse)"},
        {"+1 seed 4", "'seed' sets up the whole run and takes no delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Good and skipped lines before the bad one, so its number must be counted right.
        std::string text = "probe\n\n# comment\n" + std::string(c.line) + "\nquit\n";
        ScriptParser::Result result = ScriptParser::Parse(text, "bad.txt");
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, std::string("bad.txt:4: ") + c.error);
        // The good probe before the bad line is not handed out either: an error leaves no partial
        // script.
        EXPECT_TRUE(result.script.Empty());
    }
}

// Settings are about the whole run wherever they stand; they are not steps of it.
TEST(ScriptParserTest, SettingLinesGoToTheSettingsNotTheSteps) {
    ScriptParser::Result result = ScriptParser::Parse(
        "seed 7\nframetimes 0.02 0.015\ndown 1 2\nmouse\ndate 2026-12-25\nads nofill\n"
        "ad-outcome manual\nframetimes 0.0166\nup\n",
        "settings.txt");
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.script.Lines().size(), 2u);
    EXPECT_EQ(result.script.Lines()[1].number, 9);
    const ScriptSettings& settings = result.script.Settings();
    // Each setting becomes an option and its value as two separate entries, in the order of the
    // script. The lines mouse and frametimes add nothing here, as they have fields of their own.
    const std::vector<std::string> arguments = {"--seed", "7",      "--date",       "2026-12-25",
                                                "--ads",  "nofill", "--ad-outcome", "manual"};
    EXPECT_EQ(settings.arguments, arguments);
    EXPECT_TRUE(settings.mouse);
    // A second frametimes line appends to the first instead of replacing it or being refused,
    // giving 0.02, 0.015 and then 0.0166.
    const std::vector<float> frameSeconds = {0.02f, 0.015f, 0.0166f};
    EXPECT_EQ(settings.frameSeconds, frameSeconds);
}

TEST(ScriptParserTest, ASettingGivenTwiceIsAnError) {
    ScriptParser::Result result = ScriptParser::Parse("seed 1\nup\nseed 2\n", "twice.txt");
    EXPECT_EQ(result.error, "twice.txt:3: seed given more than once");
}

TEST(ScriptParserTest, StopsAtFirstBadLine) {
    ScriptParser::Result result = ScriptParser::Parse("up\njump\ndown\n", "two.txt");
    EXPECT_EQ(result.error, "two.txt:2: unknown command 'jump'");
}

TEST(ScriptParserTest, LocateFormatsFileAndLine) {
    ScriptParser::Result result = ScriptParser::Parse("\n\npress Play\n", "run.txt");
    ASSERT_TRUE(result.Ok()) << result.error;
    // Locate puts the same file and line prefix on a message that parse errors carry, so problems
    // found while a script runs read alike.
    EXPECT_EQ(result.script.Locate(result.script.Lines()[0], "no visible element 'Play'"),
              "run.txt:3: no visible element 'Play'");
}

// Gives each test an empty directory. The process id in its name keeps test processes running at
// the same time from deleting each other's files, and TearDown removes it between tests of one
// process.
class ScriptLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("tossfall-script-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::filesystem::path path = _dir / name;
        // Binary mode writes the bytes untranslated, which the size limit test needs. The
        // temporary stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path _dir;
};

TEST_F(ScriptLoadTest, LoadsFileAndNamesItInErrors) {
    std::filesystem::path good = Write("good.txt", "wait MAINMENU 5\npress Play\n");
    ScriptParser::Result result = ScriptParser::Load(good);
    ASSERT_TRUE(result.Ok()) << result.error;
    // Load uses the path it was given as the file name, directory included, so errors start with
    // the full path.
    EXPECT_EQ(result.script.FileName(), good.string());
    ASSERT_EQ(result.script.Lines().size(), 2u);
    EXPECT_EQ(result.script.Lines()[1].command, WithText(Kind::Press, "Play"));

    std::filesystem::path bad = Write("bad.txt", "up\nup 1\n");
    EXPECT_EQ(ScriptParser::Load(bad).error,
              bad.string() + ":2: 'up' has an extra argument '1' (usage: up)");
}

TEST_F(ScriptLoadTest, UnreadableFileIsAnError) {
    std::filesystem::path missing = _dir / "missing.txt";
    EXPECT_EQ(ScriptParser::Load(missing).error,
              missing.string() + ": cannot read script: No such file or directory");
    // On Linux a directory can be opened for reading and only the read fails. An error from
    // reading must therefore be reported just like one from opening.
    EXPECT_EQ(ScriptParser::Load(_dir).error,
              _dir.string() + ": cannot read script: Is a directory");
}

TEST_F(ScriptLoadTest, ScriptsLargerThanTheLimitAreRefused) {
    // A line, then a comment up to the last byte allowed.
    std::string text = "probe\n#";
    // Filling up to one byte less than the limit leaves room for the final newline, so the file
    // has exactly MaxScriptBytes bytes.
    text.resize(ScriptParser::MaxScriptBytes - 1, 'x');
    text += '\n';
    const std::filesystem::path atLimit = Write("at-limit.txt", text);
    ScriptParser::Result result = ScriptParser::Load(atLimit);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.script.Lines().size(), 1u);

    const std::string refused = ": cannot read script: larger than the 8 MiB a script may hold";
    const std::filesystem::path overLimit = Write("over-limit.txt", text + "\n");
    // One more newline adds no command and is valid on its own, so the size alone causes the
    // refusal.
    EXPECT_EQ(ScriptParser::Load(overLimit).error, overLimit.string() + refused);
    // A device that never ends is read only as far as the limit.
    EXPECT_EQ(ScriptParser::Load("/dev/zero").error, "/dev/zero" + refused);
}

}  // namespace
}  // namespace app
