/*
 * Checks how the directory for saved data is picked from an option and two environment variables,
 * and how it is then created. Choosing is tested on made-up paths, while resolving, which also
 * makes the directory, works under temporary roots. Most tests hand in a getter over a map, so
 * their result does not depend on the machine they run on; the last two use the process
 * environment.
 */
#include "engine/storage/DataDirectory.h"

#include <stdlib.h>

#include <map>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

// The map is moved into the returned function, which therefore owns its variables and can outlive
// the argument. An absent name gives nullopt and a variable set to nothing gives an empty string,
// so the tests can tell the two situations apart.
DataDirectory::EnvironmentGetter Getter(Environment environment) {
    return [environment =
                std::move(environment)](std::string_view name) -> std::optional<std::string> {
        // The transparent std::less<> in Environment lets find take the string_view without
        // building a std::string.
        const auto it = environment.find(name);
        if (it == environment.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

// In dataDirOption, nullopt means that no option was given, which is different from an option
// holding an empty path.
struct ChoiceCase {
    const char* description;
    std::optional<std::filesystem::path> dataDirOption;
    Environment environment;
    std::filesystem::path expected;
};

TEST(DataDirectoryTest, ChoosesOptionThenXdgDataHomeThenHome) {
    // An option is used exactly as given, with nothing appended. XDG_DATA_HOME gets "tossfall"
    // added, and HOME gets ".local/share/tossfall", so "/xdg" becomes "/xdg/tossfall".
    const ChoiceCase cases[] = {
        {"option wins over everything",
         "/opt/saves",
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ana"}},
         "/opt/saves"},
        {"relative option kept as given", "saves", {{"HOME", "/home/ana"}}, "saves"},
        {"XDG_DATA_HOME before HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ana"}},
         "/xdg/tossfall"},
        {"empty XDG_DATA_HOME falls back to HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}},
         "/home/ana/.local/share/tossfall"},
        {"HOME alone", std::nullopt, {{"HOME", "/home/ana"}}, "/home/ana/.local/share/tossfall"},
    };
    for (const ChoiceCase& testCase : cases) {
        EXPECT_EQ(DataDirectory::Choose(testCase.dataDirOption, Getter(testCase.environment)),
                  testCase.expected)
            << testCase.description;
    }
}

TEST(DataDirectoryTest, ChoosingWithoutAnyLocationThrows) {
    // Variables that are set but empty count the same as variables that are not set.
    const Environment cases[] = {{}, {{"XDG_DATA_HOME", ""}, {"HOME", ""}}};
    for (const Environment& environment : cases) {
        EXPECT_THROW(DataDirectory::Choose(std::nullopt, Getter(environment)), std::runtime_error);
    }
    // An empty option is an error and not a missing option: HOME is set here and would otherwise
    // lead to "/h/.local/share/tossfall".
    EXPECT_THROW(DataDirectory::Choose(std::filesystem::path(), Getter({{"HOME", "/h"}})),
                 std::runtime_error);
}

TEST(DataDirectoryTest, ResolveCreatesTheDirectoryWithItsParents) {
    testsupport::TempDirectory root;
    // Neither "a" nor "b" exists in the fresh root, so three levels have to be made.
    const Environment environment = {{"XDG_DATA_HOME", (root.Path() / "a" / "b").string()}};

    const std::filesystem::path resolved =
        DataDirectory::Resolve(std::nullopt, Getter(environment));

    EXPECT_EQ(resolved, root.Path() / "a" / "b" / "tossfall");
    EXPECT_TRUE(std::filesystem::is_directory(resolved));
    // A second run finds it in place.
    EXPECT_EQ(DataDirectory::Resolve(std::nullopt, Getter(environment)), resolved);
}

TEST(DataDirectoryTest, ResolveFromHomeCreatesLocalShare) {
    testsupport::TempDirectory root;
    const Environment environment = {{"HOME", root.Path().string()}};

    const std::filesystem::path resolved =
        DataDirectory::Resolve(std::nullopt, Getter(environment));

    EXPECT_EQ(resolved, root.Path() / ".local" / "share" / "tossfall");
    EXPECT_TRUE(std::filesystem::is_directory(resolved));
}

TEST(DataDirectoryTest, ResolveFailureNamesThePath) {
    testsupport::TempDirectory root;
    root.Write("file", "not a directory");
    // Both a path through a file and a path that is a file cannot be a directory.
    const std::filesystem::path cases[] = {root.Path() / "file" / "saves", root.Path() / "file"};
    for (const std::filesystem::path& path : cases) {
        // Written out with try and catch because the message has to be examined; ADD_FAILURE
        // covers the case where nothing is thrown.
        try {
            DataDirectory::Resolve(path, Getter({}));
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(path.string()));
        }
    }
}

TEST(DataDirectoryTest, ResolveWithTheProcessEnvironmentHonoursTheOption) {
    testsupport::TempDirectory root;
    const std::filesystem::path option = root.Path() / "explicit";

    // Called without a getter. The option decides, so the result is the same whatever
    // XDG_DATA_HOME and HOME hold in this process.
    EXPECT_EQ(DataDirectory::Resolve(option), option);
    EXPECT_TRUE(std::filesystem::is_directory(option));
}

TEST(DataDirectoryTest, ReadEnvironmentSeesSetAndUnsetVariables) {
    ::setenv("TOSSFALL_STORAGE_TEST_VARIABLE", "value", 1);
    // The variable belongs to this test alone and is unset again afterwards, which also keeps it
    // from later tests in the same process.
    EXPECT_EQ(DataDirectory::ReadEnvironment("TOSSFALL_STORAGE_TEST_VARIABLE"), "value");
    ::unsetenv("TOSSFALL_STORAGE_TEST_VARIABLE");
    EXPECT_EQ(DataDirectory::ReadEnvironment("TOSSFALL_STORAGE_TEST_VARIABLE"), std::nullopt);
}

}  // namespace
}  // namespace engine
