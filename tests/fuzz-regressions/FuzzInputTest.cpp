/*
 * Turns stored input files into parameterized tests. The folders are listed while the two suites
 * are instantiated, each regular file becomes one FuzzInput, and the test body reads its bytes and
 * hands them to the entry point chosen by the target string. That string is both the folder name
 * under the root and the key of the dispatch, so Targets and the branches in the test have to
 * agree. The body asserts nothing itself: a test passes when the feeding call returns.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/inputs/ContentInput.h"
#include "fuzz/inputs/PreferencesInput.h"
#include "fuzz/inputs/SaveFileInput.h"
#include "fuzz/inputs/ScriptInput.h"

// Every input that once broke a loader under the fuzzers, and every seed they start from,
// fed through the fuzzers' own entry points. A broken property aborts, so a failing input
// shows as this test crashing, with the property on standard error.
namespace {

struct FuzzInput {
    std::string target;
    std::filesystem::path file;
};

void PrintTo(const FuzzInput& input, std::ostream* out) {
    *out << input.target << "/" << input.file.filename().string();
}

const char* const Targets[] = {"save_file", "preferences", "scene", "template", "script"};

std::vector<FuzzInput> InputsUnder(const std::filesystem::path& root) {
    std::vector<FuzzInput> inputs;
    for (const char* target : Targets) {
        // With an error_code the iterator of a missing folder is simply empty instead of throwing,
        // so a root need not have a folder for each target.
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(root / target, error)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        // Directory order is unspecified; sorting keeps the order of the tests the same on every
        // machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            inputs.push_back({target, file});
        }
    }
    return inputs;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

std::string TestName(const testing::TestParamInfo<FuzzInput>& info) {
    std::string name = info.param.target + "_" + info.param.file.filename().string();
    // GoogleTest accepts only letters, digits and underscores here, so "script" with "a-b.txt"
    // becomes "script_a_b_txt". Names must also be unique: two files of one target may not differ
    // in punctuation alone.
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

class FuzzInputTest : public testing::TestWithParam<FuzzInput> {};

TEST_P(FuzzInputTest, KeepsEveryProperty) {
    const FuzzInput& input = GetParam();
    const std::string bytes = Bytes(input.file);
    if (input.target == "save_file") {
        fuzz::SaveFileInput::Feed(bytes);
    } else if (input.target == "preferences") {
        fuzz::PreferencesInput().Feed(bytes);
    } else if (input.target == "scene") {
        fuzz::ContentInput(TOSSFALL_CONTENT_DIR).FeedScene(bytes);
    } else if (input.target == "template") {
        fuzz::ContentInput(TOSSFALL_CONTENT_DIR).FeedTemplate(bytes);
    } else {
        // Reached by "script" and by any target without a branch of its own.
        fuzz::ScriptInput::Feed(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Regressions, FuzzInputTest,
                         testing::ValuesIn(InputsUnder(
                             std::filesystem::path(TOSSFALL_TEST_FIXTURES) / "fuzz-regressions")),
                         TestName);
INSTANTIATE_TEST_SUITE_P(Seeds, FuzzInputTest, testing::ValuesIn(InputsUnder(TOSSFALL_FUZZ_CORPUS)),
                         TestName);

}  // namespace
