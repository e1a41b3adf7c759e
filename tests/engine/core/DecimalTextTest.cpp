/*
 * Feeds short texts to ParseDecimal and checks both its verdict and the number it leaves behind.
 * One table covers doubles, with an empty optional marking a text that must be refused; a second
 * test covers the float overload and its smaller range.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/DecimalText.h"

namespace {

// The texts the command line, scripts and animator conditions give it: the same numbers
// std::from_chars reads, and the same mistakes refused.
TEST(DecimalTextTest, ReadsWholeDecimalsAndRefusesEverythingElse) {
    const struct {
        std::string text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},
        {"42", 42.0},
        {"-1.5", -1.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"2e-3", 0.002},
        {"1E+2", 100.0},
        {"0.1", 0.1},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"5px", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,5", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& example : cases) {
        // A marker that none of the valid texts produce, so a refused text that still wrote to the
        // output would show.
        double read = -7.0;
        const bool ok = engine::ParseDecimal(example.text, read);
        EXPECT_EQ(ok, example.value.has_value()) << example.text;
        if (ok && example.value) {
            // Compared exactly, without a tolerance: the parser must give the same double as the
            // compiler does for the literal.
            EXPECT_EQ(read, *example.value) << example.text;
        } else {
            EXPECT_EQ(read, -7.0) << "a refused text leaves the number alone: " << example.text;
        }
    }
}

TEST(DecimalTextTest, ReadsFloatsWithoutGoingThroughDouble) {
    float read = 0.0f;
    ASSERT_TRUE(engine::ParseDecimal("0.1", read));
    EXPECT_EQ(read, 0.1f);
    // 1e60 would fit in a double, but the largest float is about 3.4e38, so the target type
    // decides the refusal.
    EXPECT_FALSE(engine::ParseDecimal("1e60", read)) << "beyond the float range";
}

}  // namespace
