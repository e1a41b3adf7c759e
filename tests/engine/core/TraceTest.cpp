/*
 * Checks the trace by writing real files and parsing their lines back as JSON. Tests open the
 * runtime's trace, cause events through Emit or the log, then call ReadLines, which closes the
 * trace, so it has to come after the last event. Failures are read from IsOpen, WriteFailed and
 * WriteError.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/HookRecorder.h"
#include "support/FileSizeLimit.h"

namespace enginetest {
namespace {

using Json = nlohmann::ordered_json;

// A trace file of the test's own, removed afterwards.
class TraceTest : public RuntimeTest {
protected:
    // The process id and the test's name keep tests that run in parallel from sharing a file.
    TraceTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _path = std::filesystem::temp_directory_path() /
                ("tossfall-trace-" + std::to_string(::getpid()) + "-" + info->name() + ".jsonl");
    }
    // The trace is closed before its file is removed. The error_code overload keeps remove from
    // throwing in a destructor.
    ~TraceTest() override {
        _runtime.GetTrace().Close();
        std::error_code ignored;
        std::filesystem::remove(_path, ignored);
    }

    // Closes the trace first, so that the file is complete when it is read. A last line cut off
    // before its line break is returned as well.
    std::vector<std::string> ReadLines() {
        _runtime.GetTrace().Close();
        std::vector<std::string> lines;
        std::ifstream in(_path);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path _path;
};

TEST_F(TraceTest, EveryLineStartsWithTimeFrameAndEventInThatOrder) {
    ASSERT_TRUE(_runtime.GetTrace().Open(_path.string()));
    _runtime.GetTrace().Emit("boot");
    RunFrames(1);
    _runtime.GetTrace().Emit("coins", Json{{"amount", 5}, {"reason", "pickup"}});
    // The next 59 frames add nothing to scaled time, yet `t` has to reach 1.0 at frame 60.
    _runtime.GetTime().SetTimeScale(0.0f);
    RunFrames(59);
    _runtime.GetTrace().Emit("paused");
    RunFrames(1);
    _runtime.GetTrace().Emit("late");

    const std::vector<std::string> lines = ReadLines();
    // Must stop the test on a mismatch, since the loop indexes the four expected entries by line.
    ASSERT_EQ(lines.size(), 4u);
    // At most three decimals in `t`, straight from the text.
    const std::regex head(R"(^\{"t":[0-9]+(\.[0-9]{1,3})?,"frame":[0-9]+,"ev":".*\}$)");
    struct Expected {
        const char* ev;
        double t;
        int frame;
    };
    // Times are rounded to milliseconds: 1/60 s gives 0.017 and 61/60 s gives 1.017.
    const Expected expected[] = {
        {"boot", 0.0, 0}, {"coins", 0.017, 1}, {"paused", 1.0, 60}, {"late", 1.017, 61}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_TRUE(std::regex_match(lines[i], head));
        const Json line = Json::parse(lines[i]);
        ASSERT_TRUE(line.is_object());
        // Iteration follows the order in the file only because Json is ordered_json; the default
        // json type sorts its keys.
        auto it = line.begin();
        EXPECT_EQ((it++).key(), "t");
        EXPECT_EQ((it++).key(), "frame");
        EXPECT_EQ((it++).key(), "ev");
        EXPECT_EQ(line["ev"], expected[i].ev);
        // Unscaled time: it keeps going at time scale 0.
        EXPECT_NEAR(line["t"].get<double>(), expected[i].t, 1e-9);
        EXPECT_EQ(line["frame"], expected[i].frame);
    }
    const Json coins = Json::parse(lines[1]);
    // The fields passed to Emit stand beside `t`, `frame` and `ev`, not in an object of their own.
    EXPECT_EQ(coins["amount"], 5);
    EXPECT_EQ(coins["reason"], "pickup");
}

TEST_F(TraceTest, LogLinesAreTraced) {
    ASSERT_TRUE(_runtime.GetTrace().Open(_path.string()));
    _runtime.GetLog().Warning("something odd");

    const std::vector<std::string> lines = ReadLines();
    ASSERT_EQ(lines.size(), 1u);
    const Json line = Json::parse(lines[0]);
    EXPECT_EQ(line["ev"], "log");
    EXPECT_EQ(line["text"], "something odd");
}

TEST_F(TraceTest, InvalidUtf8InATextDoesNotBreakTheLine) {
    ASSERT_TRUE(_runtime.GetTrace().Open(_path.string()));
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on it unless told
    // otherwise.
    _runtime.GetTrace().Emit("text", Json{{"value", std::string("bad \xff byte")}});
    _runtime.GetTrace().Emit("after");

    const std::vector<std::string> lines = ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NO_THROW(Json::parse(lines[0]));
    EXPECT_EQ(Json::parse(lines[1])["ev"], "after");
}

TEST_F(TraceTest, NothingIsWrittenWhileClosedAndABadPathStaysClosed) {
    _runtime.GetTrace().Emit("ignored");
    EXPECT_FALSE(_runtime.GetTrace().IsOpen());
    EXPECT_FALSE(_runtime.GetTrace().Open("/nonexistent-directory/trace.jsonl"));
    EXPECT_FALSE(_runtime.GetTrace().IsOpen());
    _runtime.GetTrace().Emit("still ignored");
    // This test never opens `_path`, so neither Emit may have created it.
    EXPECT_FALSE(std::filesystem::exists(_path));
}

TEST_F(TraceTest, AFailedWriteClosesTheTraceAndSaysWhy) {
    engine::Trace& trace = _runtime.GetTrace();
    // A device that is always full fails on the first line.
    ASSERT_TRUE(trace.Open("/dev/full"));
    EXPECT_FALSE(trace.WriteFailed());
    trace.Emit("boot");
    // The failure shows right after the first Emit, not only once the trace is closed.
    EXPECT_TRUE(trace.WriteFailed());
    EXPECT_EQ(trace.WriteError(), "No space left on device");
    EXPECT_FALSE(trace.IsOpen());

    // A disk that fills up later: the lines before stay whole, nothing follows the gap.
    ASSERT_TRUE(trace.Open(_path.string()));
    // Opening again clears the failure left by the previous file.
    EXPECT_FALSE(trace.WriteFailed());
    {
        // Twenty lines of at least 35 characters come to 700, well past the limit. The braces end
        // the object's life before the file is read back.
        const testsupport::FileSizeLimit fullDisk(200);
        for (int i = 0; i < 20; ++i) {
            trace.Emit("tick", Json{{"i", i}});
        }
    }
    EXPECT_EQ(trace.WriteError(), "File too large");
    EXPECT_FALSE(trace.IsOpen());
    const std::vector<std::string> lines = ReadLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_LT(lines.size(), 20u);
    // Leaves out the last line, which the limit may have cut short. Matching `i` to the index
    // shows that no earlier line is missing.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(Json::parse(lines[i])["i"], i);
    }
}

}  // namespace
}  // namespace enginetest
