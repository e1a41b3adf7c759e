/*
 * Pins down in which frame, and where within it, the steps of a routine run. Recorder hooks and
 * Note actions append to the same `_log`, so the order of its entries places a step relative to
 * Start, Update and LateUpdate. Tests that compare the whole log clear it first, then start a
 * routine and advance with RunFrames. The time scale test builds its own runtime for each case
 * instead.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/HookRecorder.h"

namespace enginetest {
namespace {

using engine::Routine;
using engine::RoutineId;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class RoutineTest : public RuntimeTest {
protected:
    // The text is captured by value, so an action can run many frames after this call returned.
    std::function<void()> Note(std::string text) {
        return [this, text] { _log.push_back(text); };
    }
};

TEST_F(RoutineTest, LeadingActionsRunAtOnceAndTheRestAfterTheWait) {
    Recorder& owner = Spawn("Owner");
    _log.clear();
    const RoutineId id =
        owner.StartRoutine(Routine().Then(Note("a")).Then(Note("b")).Wait(0.5f).Then(Note("c")));

    EXPECT_THAT(_log, ElementsAre("a", "b"));
    EXPECT_TRUE(_runtime.Routines().IsRunning(id));
    _log.clear();
    // A wait of 0.5 s lasts 30 frames at 60 a second: 29 are not enough and the thirtieth runs
    // "c".
    RunFrames(29);
    EXPECT_EQ(Count(_log, "c"), 0);
    RunFrames(1);
    EXPECT_EQ(Count(_log, "c"), 1);
    EXPECT_FALSE(_runtime.Routines().IsRunning(id));
}

TEST_F(RoutineTest, RoutineStartedInStartRunsItsLeadingActionsThere) {
    Recorder& owner = Spawn("Owner");
    owner.onStart = [this](Recorder& self) {
        self.StartRoutine(Routine().Then(Note("lead")).Wait(0.0f).Then(Note("after")));
    };
    // Start has not run yet at this point; it comes with the first frame and therefore shows up in
    // the cleared log.
    _log.clear();

    RunFrames(2);

    // "lead" runs inside Start. The zero wait then sits out the rest of that frame, and "after"
    // comes in the second one, between Update and LateUpdate.
    EXPECT_THAT(_log, ElementsAre("Start:Owner", "lead", "Update:Owner", "LateUpdate:Owner",
                                  "Update:Owner", "after", "LateUpdate:Owner"));
}

TEST(RoutineTimeTest, WaitsCountScaledTime) {
    struct Case {
        float timeScale;
        int framesToEnd;
    };
    // Each frame adds scale / 60 s to the wait, so 0.5 s takes 30 frames at scale 1, 60 at 0.5 and
    // 15 at 2.
    for (const Case c : {Case{1.0f, 30}, Case{0.5f, 60}, Case{2.0f, 15}}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale);
        // Declared before the runtime, so it is destroyed after it and after the Recorder that was
        // given it.
        HookLog log;
        engine::Runtime runtime;
        Recorder& owner = runtime.CreateObject("Owner").AddComponent<Recorder>(log, "Owner");
        runtime.GetTime().SetTimeScale(c.timeScale);
        bool ended = false;
        owner.StartRoutine(Routine().Wait(0.5f).Then([&] { ended = true; }));
        for (int i = 0; i < c.framesToEnd - 1; ++i) {
            runtime.RunFrame(FrameSeconds);
        }
        EXPECT_FALSE(ended);
        runtime.RunFrame(FrameSeconds);
        EXPECT_TRUE(ended);
    }
}

TEST_F(RoutineTest, AWaitNeverEndsInTheFrameItBegan) {
    Recorder& owner = Spawn("Owner");
    RunFrames(1);
    owner.onUpdate = [this](Recorder& self) {
        // One frame has run already, so this matches the next frame's Update and no later one;
        // without the check every Update would start another routine.
        if (self.GetTime().FrameCount() == 2) {
            self.StartRoutine(
                Routine().Wait(0.0f).Then(Note("first")).Wait(0.0f).Then(Note("second")));
        }
    };
    _log.clear();

    // The wait began in this frame's Update, ahead of the point where routines advance, and still
    // must not end here.
    RunFrames(1);
    EXPECT_EQ(IndexOf(_log, "first"), -1);
    _log.clear();
    RunFrames(1);
    EXPECT_THAT(_log, ElementsAre("Update:Owner", "first", "LateUpdate:Owner"));
    _log.clear();
    RunFrames(1);
    EXPECT_THAT(_log, ElementsAre("Update:Owner", "second", "LateUpdate:Owner"));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrameOn) {
    Recorder& owner = Spawn("Owner");
    bool ready = true;
    int checks = 0;
    owner.StartRoutine(Routine()
                           .WaitUntil([&] {
                               ++checks;
                               return ready;
                           })
                           .Then(Note("ready")));
    // The condition already holds, yet starting the routine does not ask it.
    EXPECT_EQ(checks, 0);
    ready = false;
    RunFrames(3);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(Count(_log, "ready"), 0);

    ready = true;
    RunFrames(2);
    // Three checks failed and the fourth passed; the second of these two frames adds none because
    // the routine is over.
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(Count(_log, "ready"), 1);
}

TEST_F(RoutineTest, RoutinesStopWhenTheirOwnerIsDestroyed) {
    Recorder& owner = Spawn("Owner");
    Recorder& survivor = Spawn("Survivor");
    const RoutineId doomed = owner.StartRoutine(Routine().Wait(0.1f).Then(Note("doomed")));
    const RoutineId kept = survivor.StartRoutine(Routine().Wait(0.1f).Then(Note("kept")));
    _runtime.Destroy(owner.GetGameObject());
    RunFrames(1);

    EXPECT_FALSE(_runtime.Routines().IsRunning(doomed));
    EXPECT_TRUE(_runtime.Routines().IsRunning(kept));
    // Far longer than the 0.1 s wait, so "doomed" is missing because it was stopped, not because
    // it is late.
    RunFrames(60);
    EXPECT_EQ(Count(_log, "doomed"), 0);
    EXPECT_EQ(Count(_log, "kept"), 1);
    EXPECT_EQ(_runtime.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatRoutine) {
    Recorder& owner = Spawn("Owner");
    const RoutineId stopped = owner.StartRoutine(Routine().Wait(0.1f).Then(Note("stopped")));
    owner.StartRoutine(Routine().Wait(0.1f).Then(Note("other")));

    owner.StopRoutine(stopped);
    RunFrames(30);

    EXPECT_EQ(Count(_log, "stopped"), 0);
    EXPECT_EQ(Count(_log, "other"), 1);
}

TEST_F(RoutineTest, RoutineStoppedByItsOwnActionRunsNoFurtherStep) {
    Recorder& owner = Spawn("Owner");
    // The action reads `id` by reference. The leading wait puts it off until StartRoutine has
    // returned and `id` is assigned; without that wait it would run inside the call and see 0.
    RoutineId id = 0;
    id = owner.StartRoutine(Routine()
                                .Wait(0.0f)
                                .Then([&] { owner.StopRoutine(id); })
                                .Then(Note("after stop"))
                                .Wait(0.0f)
                                .Then(Note("later")));

    RunFrames(5);

    EXPECT_THAT(_log, Not(Contains("after stop")));
    EXPECT_THAT(_log, Not(Contains("later")));
    EXPECT_FALSE(_runtime.Routines().IsRunning(id));
}

TEST_F(RoutineTest, StopAllRoutinesStopsEveryRoutineOfTheOwner) {
    Recorder& owner = Spawn("Owner");
    Recorder& other = Spawn("Other");
    owner.StartRoutine(Routine().Wait(0.1f).Then(Note("a")));
    // One routine waits on scaled time and one on unscaled time, so the stop has to reach both
    // kinds.
    owner.StartRoutine(Routine().WaitUnscaled(0.1f).Then(Note("b")));
    other.StartRoutine(Routine().Wait(0.1f).Then(Note("c")));
    _log.clear();

    owner.StopAllRoutines();
    RunFrames(30);

    EXPECT_EQ(Count(_log, "a") + Count(_log, "b"), 0);
    EXPECT_EQ(Count(_log, "c"), 1);
}

TEST_F(RoutineTest, RoutineWithOnlyActionsIsOverAtOnce) {
    Recorder& owner = Spawn("Owner");
    _log.clear();
    const RoutineId id = owner.StartRoutine(Routine().Then(Note("only")));
    EXPECT_THAT(_log, ElementsAre("only"));
    // The id belongs to a routine that ended before StartRoutine returned.
    EXPECT_FALSE(_runtime.Routines().IsRunning(id));
    RunFrames(2);
    EXPECT_EQ(Count(_log, "only"), 1);
}

}  // namespace
}  // namespace enginetest
