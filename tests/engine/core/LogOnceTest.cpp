/*
 * Checks that a repeated fault reaches the log only once. The fixture's listener copies what `log`
 * emits into `lines`, so each logging test reports faults through `once` and then compares the
 * lines that arrived, in order.
 */
#include "engine/core/LogOnce.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using testing::ElementsAre;

class LogOnceTest : public testing::Test {
protected:
    LogOnceTest() {
        log.SetEchoToStandardError(false);
        // The listener is handed a view, so each line is copied into a string that the test can
        // compare later.
        log.AddListener([this](std::string_view line) { lines.emplace_back(line); });
    }

    Log log;
    std::vector<std::string> lines;
    LogOnce once;
};

TEST_F(LogOnceTest, EachLineIsLoggedTheFirstTimeOnly) {
    for (int frame = 0; frame < 3; ++frame) {
        once.Error(log, "no sprite 'a'");
        once.Warning(log, "no sprite 'b'");
    }
    EXPECT_THAT(lines, ElementsAre("no sprite 'a'", "no sprite 'b'"));
}

TEST_F(LogOnceTest, AKeyGivenApartNamesTheFaultWhateverTheLineSays) {
    once.Warning(log, "float:speed", "Animator on 'A': no float 'speed'");
    once.Warning(log, "float:speed", "Animator on 'B': no float 'speed'");
    once.Error(log, "int:speed", "Animator on 'B': no int 'speed'");
    // The second warning shares the key "float:speed" and is dropped although its text names 'B'.
    EXPECT_THAT(
        lines, ElementsAre("Animator on 'A': no float 'speed'", "Animator on 'B': no int 'speed'"));
    EXPECT_FALSE(once.IsFirst("int:speed"));
    // Asking records the key too: true the first time, false the next.
    EXPECT_TRUE(once.IsFirst("bool:speed"));
    EXPECT_FALSE(once.IsFirst("bool:speed"));
}

TEST_F(LogOnceTest, AfterForgetTheSameFaultIsLoggedAgain) {
    once.Error(log, "no controller");
    once.Forget();
    once.Error(log, "no controller");
    once.Error(log, "no controller");
    EXPECT_THAT(lines, ElementsAre("no controller", "no controller"));
}

}  // namespace
}  // namespace engine
