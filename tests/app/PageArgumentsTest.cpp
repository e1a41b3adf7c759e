/*
 * Checks how the query of a page's address turns into command-line arguments. The tests feed
 * queries to PageArguments::FromQuery and compare the resulting list, then hand such lists to
 * CommandLine::Parse to see typed options come out. FromQuery reports malformed text itself, while
 * a value it lets through can still be refused by the command line.
 */
#include "app/cli/PageArguments.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli/CommandLine.h"

namespace app {
namespace {

using Args = std::vector<std::string>;

// The leading '?' is optional, empty pieces between '&' are skipped, and a key without '=' becomes
// a bare flag. Percent escapes decode with either hex case, so 2026%2D12%2d25 gives 2026-12-25.
TEST(PageArgumentsTest, UrlParametersBecomeTheSameOptions) {
    const struct {
        const char* query;
        Args args;
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"?seed=7&autoplay=win", {"--seed=7", "--autoplay=win"}},
        {"ads=nofill&date=2026-12-25", {"--ads=nofill", "--date=2026-12-25"}},
        {"?trace=console", {"--trace=-"}},
        {"?editor", {"--editor"}},
        {"?&&seed=1&", {"--seed=1"}},
        {"?date=2026%2D12%2d25", {"--date=2026-12-25"}},
        // What a page decides for itself is not read from its address.
        {"?data-dir=/tmp&content=x&headless&map=1&watch&seed=3", {"--seed=3"}},
    };
    for (const auto& example : cases) {
        const PageArguments::Result result = PageArguments::FromQuery(example.query);
        EXPECT_TRUE(result.Ok()) << example.query << ": " << result.error;
        EXPECT_EQ(result.args, example.args) << example.query;
    }
}

TEST(PageArgumentsTest, TheCommandLineReadsThemAsItReadsArguments) {
    const PageArguments::Result page =
        PageArguments::FromQuery("?seed=42&autoplay=win&ads=nofill&date=2026-01-02");
    ASSERT_TRUE(page.Ok()) << page.error;
    const CommandLine::Result parsed = CommandLine::Parse(page.args);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_EQ(parsed.options.autoplay, Autoplay::Win);
    EXPECT_EQ(parsed.options.ads, AdsMode::NoFill);
    // The date may be absent, so the test has to stop here before the next check dereferences it.
    ASSERT_TRUE(parsed.options.date);
    EXPECT_EQ(*parsed.options.date,
              std::chrono::year_month_day(std::chrono::year(2026), std::chrono::month(1),
                                          std::chrono::day(2)));
}

// An escape needs two hex digits, so both %zz and the cut-off %4 are errors. A trace is refused
// when it has no value and when it names a file.
TEST(PageArgumentsTest, BadValuesGetOneMessageNamingThem) {
    const struct {
        const char* query;
        const char* named;
    } cases[] = {
        {"?trace=trace.jsonl", "trace.jsonl"},
        {"?trace", "trace"},
        {"?seed=%zz", "seed=%zz"},
        {"?seed=%4", "seed=%4"},
    };
    for (const auto& example : cases) {
        const PageArguments::Result result = PageArguments::FromQuery(example.query);
        EXPECT_FALSE(result.Ok()) << example.query;
        EXPECT_NE(result.error.find(example.named), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
    // Values the command line refuses are refused with its own message.
    const CommandLine::Result parsed =
        CommandLine::Parse(PageArguments::FromQuery("?autoplay=fly").args);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_NE(parsed.error.find("fly"), std::string::npos) << parsed.error;
}

}  // namespace
}  // namespace app
