#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonNesting.h"

namespace {

TEST(JsonNestingTest, CountsBracketsOutsideStringsOnly) {
    const struct {
        std::string text;
        int depth;
    } cases[] = {
        {"", 0},
        {"42", 0},
        {R"("[{[{")", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}], "c": {}})", 4},
        {R"(["\"[[", "\\", [["]]]"]]])", 3},
        {std::string(1000, '[') + std::string(1000, ']'), 1000},
        // Unbalanced text is not JSON; the parser says so, the count only must not fail.
        {"]]][", 0},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(engine::JsonNestingDepth(example.text), example.depth) << example.text;
    }
}

}  // namespace
