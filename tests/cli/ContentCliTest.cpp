/*
 * Feeds the executable unusable content and checks that it exits with 2 and says exactly what is
 * wrong. Most cases run twice, once with --validate and once as a short game, because both must
 * refuse the same content. RunOnce gives each run its own temporary data directory, while the
 * content comes from the shipped folder, the fixtures or a folder built by the test. One test
 * shows where the two ways differ: the validator refuses a throwable that the game merely leaves
 * out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TempDirectory.h"

namespace {

using testsupport::GameRun;
using testsupport::TempDirectory;

// The directory lives until the function returns, after the run's result has been collected, so no
// run sees files left by another.
GameRun RunOnce(const std::string& arguments) {
    const TempDirectory data;
    return testsupport::RunGame(TOSSFALL_EXECUTABLE, data.Path(), arguments);
}

// Keeps a path with spaces together as one argument; the path itself must not contain a single
// quote.
std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Already quoted, so the result goes straight into the argument string and can't be extended as a
// path.
std::string Fixture(const std::string& name) {
    return Quoted(std::filesystem::path(TOSSFALL_TEST_FIXTURES) / "content" / name);
}

// How a run and the validator both meet the same content.
const char* const BothWays[] = {"--validate", "--max-seconds 1"};

TEST(ContentCli, AContentRootWithoutTheGameIsRefusedInOneLine) {
    const std::string noBootScene =
        "not a content folder: there is no boot scene (scenes/_boot.json)";
    // An empty folder, the repository, the scenes folder, a file, nothing at all.
    const TempDirectory empty;
    // The shipped content supplies near misses: one folder too high, one too low, and the boot
    // scene file itself.
    const std::filesystem::path shipped = TOSSFALL_CONTENT_DIR;
    const struct {
        std::filesystem::path root;
        std::string says;
    } cases[] = {
        {empty.Path(), noBootScene},
        {shipped.parent_path(), noBootScene},
        {shipped / "scenes", noBootScene},
        {shipped / "scenes" / "_boot.json", "is a file, not a content folder"},
        {empty.Path() / "missing", "the content folder does not exist"},
    };
    // Five roots in two modes make ten runs, and both modes must give the same text.
    for (const auto& c : cases) {
        for (const char* mode : BothWays) {
            const GameRun run = RunOnce(std::string(mode) + " --content " + Quoted(c.root));
            EXPECT_EQ(run.exitCode, 2) << mode << " " << c.root;
            const std::vector<std::string> lines = testsupport::Lines(run.errors);
            ASSERT_EQ(lines.size(), 1u) << run.errors;
            EXPECT_EQ(lines[0], "tossfall: " + c.root.string() + ": " + c.says)
                << mode << ": " << lines[0];
        }
    }
}

TEST(ContentCli, ContentBeyondTheLimitsIsRefusedBeforeTheNavigationBake) {
    // Each string in `named` must appear somewhere in the errors. The last case lists fragments,
    // which leaves the wording between them free.
    const struct {
        std::string fixture;
        std::vector<std::string> named;
    } cases[] = {
        // Recast crashed on this floor...
        {"far-floor",
         {"Level1.json: object 'Floor': field 'position': x = 10000000000 is beyond the limit "
          "of ±10000 m"}},
        // ...and took 24 GB for this one.
        {"wide-floor",
         {"Level1.json: object 'Floor': field 'scale': x = 10000 is beyond the limit of ±1000"}},
        // Each floor is in bounds, but a grid over both is not.
        {"floors-far-apart",
         {"scenes/Level1.json: object 'Islands/Far Island':", "navigation grid",
          "more than the limit of 4194304"}},
    };
    for (const auto& c : cases) {
        // Uses its own pair instead of BothWays: the bad floors are in Level1, so the game has to
        // open that level directly to meet them.
        for (const char* mode : {"--validate", "--scene Level1 --max-seconds 1"}) {
            const GameRun run = RunOnce(std::string(mode) + " --content " + Fixture(c.fixture));
            EXPECT_EQ(run.exitCode, 2) << c.fixture << " " << mode << ": " << run.errors;
            for (const std::string& part : c.named) {
                EXPECT_NE(run.errors.find(part), std::string::npos)
                    << c.fixture << " " << mode << ": " << run.errors;
            }
        }
    }
}

TEST(ContentCli, TheValidatorRefusesAThrowableThatTheRunCannotThrow) {
    // Begins with a space because it is appended directly to the other options.
    const std::string content = " --content " + Fixture("throwable-without-body");
    const GameRun validation = RunOnce("--validate" + content);
    EXPECT_EQ(validation.exitCode, 2);
    const std::vector<std::string> lines = testsupport::Lines(validation.errors);
    ASSERT_EQ(lines.size(), 1u) << validation.errors;
    EXPECT_NE(lines[0].find("Level1.json: object 'Props/Crate': field 'components': "
                            "ThrowbableObject needs a Rigidbody on the same object"),
              std::string::npos)
        << lines[0];
    // The run itself goes on without the crate, saying why: the same rule.
    const GameRun run = RunOnce("--scene Level1 --max-seconds 1" + content);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("'Crate' has no Rigidbody"), std::string::npos) << run.errors;
}

// The file is 17 characters of JSON and 1048576 spaces, 1048593 bytes in all and so 17 over the
// limit. JSON allows trailing spaces, so only the size can be the reason for refusing it.
TEST(ContentCli, AContentFileLargerThanTheLimitIsRefused) {
    const TempDirectory content;
    std::filesystem::create_directories(content.Path() / "scenes");
    // Sound JSON, only too long.
    content.Write("scenes/_boot.json", "{ \"objects\": [] }" + std::string(1024 * 1024, ' '));
    for (const char* mode : BothWays) {
        const GameRun run = RunOnce(std::string(mode) + " --content " + Quoted(content.Path()));
        EXPECT_EQ(run.exitCode, 2) << mode;
        const std::vector<std::string> lines = testsupport::Lines(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        // The limit in the message is 1024 * 1024 bytes, the same number as the padding written
        // above.
        EXPECT_EQ(lines[0], (content.Path() / "scenes" / "_boot.json").string() +
                                ": larger than the limit of 1048576 bytes for a content file")
            << mode;
    }
}

}  // namespace
