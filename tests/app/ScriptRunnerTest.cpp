/*
 * Runs short scripts through the parser and the runner on a real engine runtime and checks on
 * which frame each line took effect. Start parses the text and registers the input and the runner
 * as services; the test then steps frames of 1/60 s. The actions come back as application
 * callbacks on a logging component, which pairs each one with the runtime's frame count. The tests
 * compare those frame numbers with the delays the script asked for.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/automation/GameObserver.h"
#include "app/automation/ScriptParser.h"
#include "app/automation/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace {

// A game whose state the test sets by hand.
class SettableObserver : public app::GameObserver {
public:
    std::optional<std::string> StateName() const override { return state; }
    std::optional<std::string> state;
};

// Records the frame of every app notification, to see when each script line ran.
class NotificationLog : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { Record(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { Record(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { Record("quit"); }

    std::vector<std::pair<std::string, std::int64_t>> calls;

private:
    void Record(const char* what) { calls.emplace_back(what, GetTime().FrameCount()); }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Must come before RunFrames, which dereferences the runner created here.
    void Start(const std::string& text) {
        app::ScriptParser::Result parsed = app::ScriptParser::Parse(text, "test.txt");
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        // The runner keeps asking _observer for the state, so a test can change that state between
        // frames.
        _runner = std::make_unique<app::ScriptRunner>(parsed.script, _observer, true);
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.AddService(_input);
        _runtime.AddService(*_runner);
        _log = &_runtime.CreateObject("Log").AddComponent<NotificationLog>();
    }
    // Stops early once the script has finished or failed, so count is an upper limit.
    void RunFrames(int count) {
        for (int i = 0; i < count && !_runner->Finished() && !_runner->Failed(); ++i) {
            _runtime.RunFrame(1.0f / 60.0f);
        }
    }

    engine::Runtime _runtime;
    // Declared after _runtime because its constructor takes the runtime's log.
    engine::Input _input{_runtime.GetLog()};
    SettableObserver _observer;
    // A pointer because the runner needs a parsed script, which exists only once Start runs.
    std::unique_ptr<app::ScriptRunner> _runner;
    NotificationLog* _log = nullptr;
};

TEST_F(ScriptRunnerTest, LinesWithoutDelayRunOnConsecutiveFrames) {
    Start("pause\nresume\nblur\n");
    RunFrames(10);
    ASSERT_EQ(_log->calls.size(), 3u);
    EXPECT_EQ(_log->calls[0].second + 1, _log->calls[1].second);
    EXPECT_EQ(_log->calls[1].second + 1, _log->calls[2].second);
    EXPECT_TRUE(_runner->Finished());
}

TEST_F(ScriptRunnerTest, DelaysCountInUnscaledTimeFromThePreviousLine) {
    Start("pause\n+0.5 resume\n");
    _runtime.GetTime().SetTimeScale(0.0f);  // a stopped game does not hold the script
    RunFrames(100);
    ASSERT_EQ(_log->calls.size(), 2u);
    // 0.5 s in frames of 1/60 s is 30 frames.
    EXPECT_EQ(_log->calls[1].second - _log->calls[0].second, 30);
}

TEST_F(ScriptRunnerTest, WaitGoesOnOnceTheStateIsReachedAndFailsAtItsLimit) {
    Start("wait MAINMENU 2\nblur\nwait RUNGAME 0.25\n");
    // 20 frames are a third of a second, well inside the 2 s limit, so the wait still holds back
    // the blur.
    RunFrames(20);
    EXPECT_TRUE(_log->calls.empty());
    _observer.state = "MAINMENU";
    RunFrames(3);
    ASSERT_EQ(_log->calls.size(), 1u);
    // 0.25 s is 15 frames, and the state stays MAINMENU, so the second wait runs out well before
    // 60.
    RunFrames(60);
    ASSERT_TRUE(_runner->Failed());
    EXPECT_EQ(_runner->Failure(), "test.txt:3: wait RUNGAME timed out after 0.25 s");
}

TEST_F(ScriptRunnerTest, TheNextLineWaitsForASwipeToArrive) {
    Start("swipe 100 100 100 600 0.5\nblur\n");
    RunFrames(100);
    ASSERT_EQ(_log->calls.size(), 1u);
    // The swipe lasts 0.5 s, or 30 frames, so a swipe begun on frame 1 lets the blur run on frame
    // 31 at the earliest.
    EXPECT_GE(_log->calls[0].second, 31);
}

// `frames N` takes N frames, counting the one it runs on; `+0` runs in the same frame.
TEST_F(ScriptRunnerTest, FramesHoldTheNextLineForThatManyFrames) {
    Start("pause\nframes 1\nresume\nframes 10\nblur\n+0 focus\nframes 3\n");
    int frames = 0;
    while (!_runner->Finished() && frames < 100) {
        _runtime.RunFrame(1.0f / 60.0f);
        ++frames;
    }
    // Pause runs on 1, `frames 1` takes 2, resume runs on 3, `frames 10` takes 4 to 13, and blur
    // and focus share 14. The closing `frames 3` takes 15 to 17.
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"pause", 1}, {"resume", 3}, {"blur", 14}, {"focus", 14}};
    EXPECT_EQ(_log->calls, expected);
    // The last three frames are taken too: a recording ends on the frame its run did.
    EXPECT_EQ(frames, 17);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunAndTellsTheComponents) {
    Start("quit\n");
    RunFrames(5);
    EXPECT_TRUE(_runtime.QuitRequested());
    ASSERT_EQ(_log->calls.size(), 1u);
    EXPECT_EQ(_log->calls[0].first, "quit");
}

}  // namespace
