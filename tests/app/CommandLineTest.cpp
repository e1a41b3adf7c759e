/*
 * Pins down what the command-line parser accepts, what it stores in Options and the exact text of
 * its errors. Most tests pass arguments without the program name as a vector of strings; one
 * covers the argc and argv form. Cases that should succeed mostly go through ParseOk, while
 * failures call Parse directly and compare the message. The last test ties the help text to the
 * parser, so a new option needs its name added there as well as tests of its value.
 */
#include "app/cli/CommandLine.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace app {
namespace {

using Args = std::vector<std::string>;
using namespace std::chrono_literals;

// Reports a failed parse with the parser's own message and still returns the options, so the
// caller's checks run too. It uses EXPECT because gtest's ASSERT macros need a function that
// returns void.
Options ParseOk(const Args& args) {
    CommandLine::Result result = CommandLine::Parse(args);
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.options;
}

// Most of these fields are optionals, for which false means that no value was given. The two enums
// have real defaults instead: no autoplay, and ads that fill. The level tools' fields get the same
// check in LevelToolsTakeTheirValues.
TEST(CommandLineTest, NoArgumentsGivesDefaults) {
    Options options = ParseOk({});
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.validate);
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.editor);
    EXPECT_FALSE(options.dataDir);
    EXPECT_FALSE(options.contentDir);
    EXPECT_FALSE(options.scene);
    EXPECT_FALSE(options.scriptFile);
    EXPECT_FALSE(options.traceFile);
    EXPECT_FALSE(options.maxSeconds);
    EXPECT_EQ(options.autoplay, Autoplay::None);
    EXPECT_FALSE(options.stopAfterLevels);
    EXPECT_EQ(options.ads, AdsMode::Fill);
    EXPECT_FALSE(options.adOutcome);
    EXPECT_FALSE(options.date);
    EXPECT_FALSE(options.seed);
    EXPECT_FALSE(options.quality);
}

TEST(CommandLineTest, FlagsSetOnlyTheirOwnField) {
    struct Case {
        const char* flag;
        // A pointer to member lets one loop read whichever flag a row names. A new plain flag
        // needs one more row to be checked against all the others.
        bool Options::*field;
    };
    const Case cases[] = {
        {"--help", &Options::help},         {"--validate", &Options::validate},
        {"--headless", &Options::headless}, {"--editor", &Options::editor},
        {"--watch", &Options::watch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        Options options = ParseOk({c.flag});
        for (const Case& other : cases) {
            // Every flag is tried against every row, 25 checks in all. For --headless the right
            // side is true only on the headless row, so a flag that also sets a neighbour's field
            // fails there, and the streamed name tells which.
            EXPECT_EQ(options.*other.field, other.field == c.field) << other.flag;
        }
    }
}

// Combines the options to show that they don't disturb each other. The choices differ from the
// defaults, such as showfail against Fill, so a field that was not written can't pass by luck. The
// level tools, --record and --watch have their checks in other tests.
TEST(CommandLineTest, FullCommandLineFillsEveryField) {
    // Each string is one argument, as the shell would hand it over, so "content dir" keeps its
    // space. The lone "-" after --trace has to be taken as a value although it starts with a dash.
    Options options = ParseOk({"--headless",  "--validate",
                               "--editor",    "--data-dir",
                               "/tmp/data",   "--content",
                               "content dir", "--scene",
                               "Level 3",     "--script",
                               "run.txt",     "--trace",
                               "-",           "--max-seconds",
                               "12.5",        "--autoplay",
                               "lose",        "--stop-after-levels",
                               "4",           "--ads",
                               "showfail",    "--ad-outcome",
                               "close",       "--date",
                               "2024-02-29",  "--seed",
                               "42",          "--quality",
                               "low"});
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.validate);
    EXPECT_TRUE(options.editor);
    // The one plain flag checked here that was not passed; it has to stay off among all the
    // others.
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/data"));
    EXPECT_EQ(options.contentDir, std::filesystem::path("content dir"));
    EXPECT_EQ(options.scene, "Level 3");
    EXPECT_EQ(options.scriptFile, std::filesystem::path("run.txt"));
    EXPECT_EQ(options.traceFile, "-");
    // 12.5 has an exact binary form, so comparing doubles for equality is sound here.
    EXPECT_EQ(options.maxSeconds, 12.5);
    EXPECT_EQ(options.autoplay, Autoplay::Lose);
    EXPECT_EQ(options.stopAfterLevels, 4);
    EXPECT_EQ(options.ads, AdsMode::ShowFail);
    EXPECT_EQ(options.adOutcome, AdOutcome::Close);
    // The chrono literals build a year_month_day, the calendar type compared with the parsed date.
    // 2024 is a leap year, so 29 February exists.
    EXPECT_EQ(options.date, 2024y / std::chrono::February / 29d);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.quality, engine::QualityChoice::Low);
}

// A script's settings yield to the options given, so those are known by name.
TEST(CommandLineTest, RecordTakesAFileAndTheGivenOptionsAreKnown) {
    Options options = ParseOk({"--record", "run.txt", "--seed=3", "--headless"});
    EXPECT_EQ(options.recordFile, std::filesystem::path("run.txt"));
    // Names are stored with their dashes and without any value: "--seed=3" is kept as "--seed".
    // The set is spelled with std::less<> because two sets compare only when their types match,
    // comparator included.
    EXPECT_EQ(options.given,
              (std::set<std::string, std::less<>>{"--record", "--seed", "--headless"}));
    EXPECT_EQ(CommandLine::Parse(Args{"--record"}).error, "tossfall: --record needs a value");
    EXPECT_EQ(CommandLine::Parse(Args{"--watch=yes"}).error, "tossfall: --watch takes no value");
}

// Both spellings must land in the same place, including values that look like options
// or hold an '=' of their own.
TEST(CommandLineTest, EqualsFormMatchesSeparateValue) {
    // The first row's value holds a second '=', so only the first one may split name from value:
    // "--data-dir=/tmp/a=b" has to give "/tmp/a=b".
    const std::pair<std::string, std::string> cases[] = {
        {"--data-dir", "/tmp/a=b"}, {"--content", "c"},
        {"--scene", "Boot"},        {"--script", "s.txt"},
        {"--trace", "-"},           {"--max-seconds", "3"},
        {"--autoplay", "win"},      {"--stop-after-levels", "2"},
        {"--ads", "nofill"},        {"--ad-outcome", "earn"},
        {"--date", "2023-01-31"},   {"--seed", "7"},
        {"--quality", "medium"},
    };
    for (const auto& [option, value] : cases) {
        SCOPED_TRACE(option);
        CommandLine::Result separate = CommandLine::Parse(Args{option, value});
        CommandLine::Result joined = CommandLine::Parse(Args{option + "=" + value});
        // A failed parse has no options worth comparing, so the test stops here. ASSERT leaves the
        // whole test, not just this round of the loop.
        ASSERT_TRUE(separate.Ok()) << separate.error;
        ASSERT_TRUE(joined.Ok()) << joined.error;
        // All these fields are compared for every option, not only the one being set, so a value
        // that lands in the wrong field in one spelling shows up too.
        EXPECT_EQ(separate.options.dataDir, joined.options.dataDir);
        EXPECT_EQ(separate.options.contentDir, joined.options.contentDir);
        EXPECT_EQ(separate.options.scene, joined.options.scene);
        EXPECT_EQ(separate.options.scriptFile, joined.options.scriptFile);
        EXPECT_EQ(separate.options.traceFile, joined.options.traceFile);
        EXPECT_EQ(separate.options.maxSeconds, joined.options.maxSeconds);
        EXPECT_EQ(separate.options.autoplay, joined.options.autoplay);
        EXPECT_EQ(separate.options.stopAfterLevels, joined.options.stopAfterLevels);
        EXPECT_EQ(separate.options.ads, joined.options.ads);
        EXPECT_EQ(separate.options.adOutcome, joined.options.adOutcome);
        EXPECT_EQ(separate.options.date, joined.options.date);
        EXPECT_EQ(separate.options.seed, joined.options.seed);
        EXPECT_EQ(separate.options.quality, joined.options.quality);
    }
    // The loop only proves that the two spellings agree, and they could agree on a wrong value.
    // These two lines check the value itself.
    EXPECT_EQ(ParseOk({"--data-dir=/tmp/a=b"}).dataDir, std::filesystem::path("/tmp/a=b"));
    // Only the joined form can carry a value that starts with two dashes; "--scene" followed by
    // "--headless" is refused as a missing value in ErrorsNameTheOptionAndValue.
    EXPECT_EQ(ParseOk({"--scene=--odd"}).scene, "--odd");
}

// Covers the accepted side of each limit. The refused neighbours, such as a level count of 0 or a
// seed one too large, are in ErrorsNameTheOptionAndValue.
TEST(CommandLineTest, AcceptsEveryChoiceAndBoundaryValue) {
    EXPECT_EQ(ParseOk({"--autoplay", "win"}).autoplay, Autoplay::Win);
    EXPECT_EQ(ParseOk({"--autoplay", "lose"}).autoplay, Autoplay::Lose);
    EXPECT_EQ(ParseOk({"--ads", "fill"}).ads, AdsMode::Fill);
    EXPECT_EQ(ParseOk({"--ads", "nofill"}).ads, AdsMode::NoFill);
    EXPECT_EQ(ParseOk({"--ads", "loadfail"}).ads, AdsMode::LoadFail);
    EXPECT_EQ(ParseOk({"--ads", "showfail"}).ads, AdsMode::ShowFail);
    EXPECT_EQ(ParseOk({"--ad-outcome", "earn"}).adOutcome, AdOutcome::Earn);
    EXPECT_EQ(ParseOk({"--ad-outcome", "close"}).adOutcome, AdOutcome::Close);
    EXPECT_EQ(ParseOk({"--ad-outcome", "manual"}).adOutcome, AdOutcome::Manual);
    EXPECT_EQ(ParseOk({"--quality", "low"}).quality, engine::QualityChoice::Low);
    EXPECT_EQ(ParseOk({"--quality", "medium"}).quality, engine::QualityChoice::Medium);
    EXPECT_EQ(ParseOk({"--quality", "high"}).quality, engine::QualityChoice::High);
    EXPECT_EQ(ParseOk({"--quality", "auto"}).quality, engine::QualityChoice::Auto);

    EXPECT_EQ(ParseOk({"--max-seconds", "0.001"}).maxSeconds, 0.001);
    // Exponent notation is accepted, so "1e3" means 1000 seconds.
    EXPECT_EQ(ParseOk({"--max-seconds", "1e3"}).maxSeconds, 1000.0);
    EXPECT_EQ(ParseOk({"--stop-after-levels", "1"}).stopAfterLevels, 1);
    EXPECT_EQ(ParseOk({"--seed", "0"}).seed, 0u);
    // The largest unsigned 64-bit value, 2^64 - 1. A parser that went through a signed or
    // floating-point type could not return it exactly.
    EXPECT_EQ(ParseOk({"--seed", "18446744073709551615"}).seed, UINT64_MAX);
    // 2000 is divisible by 400 and so a leap year, unlike 2100, which is refused below.
    EXPECT_EQ(ParseOk({"--date", "2000-02-29"}).date, 2000y / std::chrono::February / 29d);
    EXPECT_EQ(ParseOk({"--date", "1999-12-31"}).date, 1999y / std::chrono::December / 31d);
}

// The messages are compared in full, so changing the wording in the parser means changing it here.
// Each one starts with the program's name and quotes the offending text where there is any.
TEST(CommandLineTest, ErrorsNameTheOptionAndValue) {
    struct Case {
        Args args;
        const char* error;
    };
    // Numbers have to use up the whole text, so "5s", " 5" and "12abc" fail, and inf and nan are
    // refused although they can be read as floating-point values. Dates need the exact width and a
    // real day: 2023 and 2100 are not leap years. An empty value counts as a missing one. "none"
    // is refused for --autoplay even though Autoplay::None exists; leaving the option out is how
    // to get it. --map takes exactly two values, so a third becomes an unexpected argument.
    const Case cases[] = {
        {{"--no-such-option"}, "tossfall: unknown option '--no-such-option'"},
        {{"--no-such-option=3"}, "tossfall: unknown option '--no-such-option'"},
        {{"--Headless"}, "tossfall: unknown option '--Headless'"},
        {{"-h"}, "tossfall: unknown option '-h'"},
        {{"--"}, "tossfall: unknown option '--'"},
        {{"level1"}, "tossfall: unexpected argument 'level1'"},
        {{"--headless", "level1"}, "tossfall: unexpected argument 'level1'"},
        {{""}, "tossfall: unexpected argument ''"},
        {{"--headless=yes"}, "tossfall: --headless takes no value"},
        {{"--scene"}, "tossfall: --scene needs a value"},
        {{"--scene="}, "tossfall: --scene needs a value"},
        {{"--scene", ""}, "tossfall: --scene needs a value"},
        {{"--scene", "--headless"}, "tossfall: --scene needs a value"},
        {{"--trace"}, "tossfall: --trace needs a value"},
        {{"--seed", "1", "--seed", "2"}, "tossfall: --seed given more than once"},
        {{"--headless", "--headless"}, "tossfall: --headless given more than once"},
        {{"--ads=fill", "--ads", "nofill"}, "tossfall: --ads given more than once"},
        {{"--max-seconds", "abc"},
         "tossfall: --max-seconds needs a number greater than 0, got 'abc'"},
        {{"--max-seconds", "0"}, "tossfall: --max-seconds needs a number greater than 0, got '0'"},
        {{"--max-seconds", "-5"},
         "tossfall: --max-seconds needs a number greater than 0, got '-5'"},
        {{"--max-seconds", "5s"},
         "tossfall: --max-seconds needs a number greater than 0, got '5s'"},
        {{"--max-seconds", " 5"},
         "tossfall: --max-seconds needs a number greater than 0, got ' 5'"},
        {{"--max-seconds", "inf"},
         "tossfall: --max-seconds needs a number greater than 0, got 'inf'"},
        {{"--max-seconds", "nan"},
         "tossfall: --max-seconds needs a number greater than 0, got 'nan'"},
        {{"--stop-after-levels", "0"},
         "tossfall: --stop-after-levels needs a whole number of at least 1, got '0'"},
        {{"--stop-after-levels", "1.5"},
         "tossfall: --stop-after-levels needs a whole number of at least 1, got '1.5'"},
        {{"--stop-after-levels", "99999999999"},
         "tossfall: --stop-after-levels needs a whole number of at least 1, got '99999999999'"},
        {{"--seed", "-1"},
         "tossfall: --seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", "18446744073709551616"},
         "tossfall: --seed needs a whole number from 0 to 18446744073709551615, got "
         "'18446744073709551616'"},
        {{"--seed", "12abc"},
         "tossfall: --seed needs a whole number from 0 to 18446744073709551615, got '12abc'"},
        {{"--date", "2023-02-29"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2023-02-29'"},
        {{"--date", "2100-02-29"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2100-02-29'"},
        {{"--date", "2024-04-31"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2024-04-31'"},
        {{"--date", "2024-13-01"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2024-13-01'"},
        {{"--date", "2024-00-10"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2024-00-10'"},
        {{"--date", "2024-1-05"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2024-1-05'"},
        {{"--date", "2024/01/05"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2024/01/05'"},
        {{"--date", "2024-01-05x"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '2024-01-05x'"},
        {{"--date", "+024-01-05"},
         "tossfall: --date needs a real date as YYYY-MM-DD, got '+024-01-05'"},
        {{"--ads", "x"},
         "tossfall: --ads must be one of fill, nofill, loadfail, showfail, got 'x'"},
        {{"--ads", "FILL"},
         "tossfall: --ads must be one of fill, nofill, loadfail, showfail, got 'FILL'"},
        {{"--autoplay", "none"}, "tossfall: --autoplay must be one of win, lose, got 'none'"},
        {{"--ad-outcome", "skip"},
         "tossfall: --ad-outcome must be one of earn, close, manual, got 'skip'"},
        {{"--map"}, "tossfall: --map needs a value"},
        {{"--map", "Level1"}, "tossfall: --map needs a second value"},
        {{"--map", "Level1", "--headless"}, "tossfall: --map needs a second value"},
        {{"--map", "Level1", "a.png", "b.png"}, "tossfall: unexpected argument 'b.png'"},
        {{"--trace-positions", "0"},
         "tossfall: --trace-positions needs a whole number of frames of at least 1, got '0'"},
        {{"--trace-positions", "ten"},
         "tossfall: --trace-positions needs a whole number of frames of at least 1, got 'ten'"},
        {{"--trace-stats", "-60"},
         "tossfall: --trace-stats needs a whole number of frames of at least 1, got '-60'"},
        {{"--overlay=on"}, "tossfall: --overlay takes no value"},
        {{"--quality", "ultra"},
         "tossfall: --quality must be one of low, medium, high, auto, got 'ultra'"},
        {{"--quality", "High"},
         "tossfall: --quality must be one of low, medium, high, auto, got 'High'"},
    };
    for (const Case& c : cases) {
        CommandLine::Result result = CommandLine::Parse(c.args);
        // The expected message doubles as the label that tells which row failed.
        EXPECT_FALSE(result.Ok()) << c.error;
        EXPECT_EQ(result.error, c.error);
        // Each error has to stay on a single line.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLineTest, LevelToolsTakeTheirValues) {
    // In the joined form only the first of --map's two values follows the '='; the second is still
    // the next argument. The --trace after it shows that the parser stops after two values and
    // goes on with the next option.
    for (const Args& args : {Args{"--map", "Level3", "maps/3.png", "--trace", "run.jsonl"},
                             Args{"--map=Level3", "maps/3.png", "--trace=run.jsonl"}}) {
        const Options options = ParseOk(args);
        // The lines below dereference the optional, so an empty one has to end the test here.
        // args[0] is "--map" or "--map=Level3", which tells the two spellings apart.
        ASSERT_TRUE(options.map) << args[0];
        EXPECT_EQ(options.map->level, "Level3");
        EXPECT_EQ(options.map->file, "maps/3.png");
        EXPECT_EQ(options.traceFile, "run.jsonl");
    }
    const Options traced = ParseOk({"--overlay", "--trace-positions", "5", "--trace-stats=60"});
    EXPECT_TRUE(traced.overlay);
    EXPECT_EQ(traced.tracePositions, 5);
    EXPECT_EQ(traced.traceStats, 60);
    // Without these options the fields stay empty or false, which completes the defaults test
    // above.
    const Options plain = ParseOk({});
    EXPECT_FALSE(plain.map);
    EXPECT_FALSE(plain.overlay);
    EXPECT_FALSE(plain.tracePositions);
    EXPECT_FALSE(plain.traceStats);
}

// A file name and a missing --trace both have to answer false, so the check can't simply ask
// whether a trace was requested.
TEST(CommandLineTest, TraceDashMeansStandardOutput) {
    EXPECT_TRUE(ParseOk({"--trace", "-"}).TraceToStandardOutput());
    EXPECT_FALSE(ParseOk({"--trace", "trace.jsonl"}).TraceToStandardOutput());
    EXPECT_FALSE(ParseOk({}).TraceToStandardOutput());
}

// An outcome given on the command line wins in either mode. Without one, a headless run earns the
// reward and a windowed run leaves the outcome manual. The rows with --headless and another
// outcome show that the mode doesn't override the choice.
TEST(CommandLineTest, AdOutcomeDefaultsByWindowOrHeadless) {
    struct Case {
        Args args;
        AdOutcome expected;
    };
    const Case cases[] = {
        {{}, AdOutcome::Manual},
        {{"--headless"}, AdOutcome::Earn},
        {{"--ad-outcome", "close"}, AdOutcome::Close},
        {{"--headless", "--ad-outcome", "manual"}, AdOutcome::Manual},
        {{"--headless", "--ad-outcome", "close"}, AdOutcome::Close},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOk(c.args).EffectiveAdOutcome(), c.expected)
            << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, ArgvFormSkipsProgramName) {
    const char* argv[] = {"tossfall", "--headless", "--seed", "9"};
    // The count of 4 includes the program name. If that were not skipped, it would be refused as
    // an unexpected argument, as "level1" is.
    CommandLine::Result result = CommandLine::Parse(4, argv);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.seed, 9u);

    const char* programOnly[] = {"tossfall"};
    // With nothing after the program name the parse has to succeed, like the empty vector in the
    // defaults test.
    EXPECT_TRUE(CommandLine::Parse(1, programOnly).Ok());
}

// The help text and the parser must not drift apart in either direction.
TEST(CommandLineTest, UsageListsExactlyTheAcceptedOptions) {
    const std::string usage = CommandLine::Usage();
    std::set<std::string> listed;
    // Walks the help text from one "--" to the next, each search starting where the last name
    // ended.
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at)) {
        // A name runs over lower-case letters and dashes, so "--seed N" stops at the space and
        // gives "--seed". If the text ends with a name, end is npos: substr takes the rest and the
        // next search finds nothing, which ends the loop.
        std::size_t end = usage.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        std::string name = usage.substr(at, end - at);
        // Moves on before the placeholder test; otherwise the continue would find the same
        // "--option" again without end.
        at = end;
        if (name == "--option") {
            continue;  // the placeholder in the VALUE explanation
        }
        listed.insert(name);
        // The name is parsed without a value, so an option that wants one still fails, but with
        // "needs a value". Only "unknown option" would mean that the help lists something the
        // parser doesn't take.
        EXPECT_EQ(CommandLine::Parse(Args{name}).error.find("unknown option"), std::string::npos)
            << name;
    }
    // The other direction: an option dropped from the help text is missing from listed, and one
    // added to it has to be added here. Names repeated in the text count once, because both sides
    // are sets.
    const std::set<std::string> expected = {
        "--validate", "--headless",   "--data-dir",        "--content",     "--scene",
        "--script",   "--trace",      "--max-seconds",     "--autoplay",    "--stop-after-levels",
        "--ads",      "--ad-outcome", "--editor",          "--date",        "--seed",
        "--map",      "--overlay",    "--trace-positions", "--trace-stats", "--quality",
        "--help",     "--record",     "--watch",
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace app
