#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/TempDirectory.h"

namespace {

using nlohmann::json;

// The built-in player takes a first-time player's save through the whole game: every
// ordinary level, then the celebration level, within twenty minutes of game time. A
// failed level may come in between, retried by the player as a person would.
TEST(Playthrough, TheBuiltInPlayerCompletesEveryLevelAndTheCelebrationLevel) {
    constexpr int OrdinaryLevels = 20;
    constexpr double GameTimeLimitSeconds = 20 * 60;
    testsupport::TempDirectory data;
    // A few celebration levels more than needed leave room for retried failures.
    const testsupport::GameRun run =
        testsupport::RunGame(TOSSFALL_EXECUTABLE, data.Path(),
                             "--autoplay win --stop-after-levels 25 --max-seconds 1500");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> completed;
    double lastNeededCompletion = -1.0;
    for (const json& event : run.Events("analytics")) {
        if (event["status"] == "complete" && completed.size() <= OrdinaryLevels) {
            completed.push_back(event["progression"].get<std::string>());
            lastNeededCompletion = event["t"].get<double>();
        }
    }
    std::vector<std::string> expected;
    for (int level = 1; level <= OrdinaryLevels; ++level) {
        expected.push_back("Level" + std::to_string(level));
    }
    expected.push_back("Level101");
    EXPECT_EQ(completed, expected);
    EXPECT_LT(lastNeededCompletion, GameTimeLimitSeconds);
    EXPECT_TRUE(run.Events("error").empty());
}

}  // namespace
