/*
 * Runs whole frames on a runtime and checks the exact order in which component hooks, service
 * steps, routines, tweens and deferred destruction happen. Recorder components and
 * RecordingService append to one shared log, so a single list shows how the two kinds of steps
 * interleave. Tests that care about one particular frame clear the log just before it, which drops
 * the Awake, OnEnable and Start entries left by the setup. Later tests cover the number of physics
 * steps and how exceptions leave a frame; some of these build their own runtime to start with
 * fresh time.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/HookRecorder.h"
#include "engine/core/LocatedError.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Routine;
using engine::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Logs only its destruction, to mark the deferred-destroy step.
class DestroyLogger : public engine::Component {
public:
    DestroyLogger(HookLog& log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnDestroy() override { _log.push_back("OnDestroy:" + _name); }

private:
    // Held by reference, so the log has to outlive the component, including its OnDestroy.
    HookLog& _log;
    std::string _name;
};

using FrameOrderTest = RuntimeTest;

// Puts one piece of work into each step of the frame and compares the complete log. The object "S"
// comes from a scene that loads inside the frame and still takes part in every later step of it,
// from Start to LateUpdate.
TEST_F(FrameOrderTest, OneFrameRunsEveryStepInOrder) {
    RecordingService service(_log);
    _runtime.AddService(service);
    Scenes(_runtime).RegisterScene(
        "Level", [this](Scene& scene) { SpawnIn(scene, "S").recordFixedUpdate = true; });

    Recorder& a = Spawn("A");
    a.recordFixedUpdate = true;
    Spawn("B").recordFixedUpdate = true;
    // A wait of 0.01 s is shorter than the 0.045 s frame, so the routine resumes within the
    // measured frame.
    a.StartRoutine(Routine().Wait(0.01f).Then([this] { _log.push_back("Routine"); }));
    float value = 0.0f;
    // The tween lasts 1 s, so the frame advances it once without finishing it, and its setter logs
    // exactly one "Tween".
    engine::Tweens(_runtime).Float(
        a, [&value] { return value; },
        [this, &value](float v) {
            value = v;
            _log.push_back("Tween");
        },
        1.0f, 1.0f);
    GameObject& doomed = _runtime.CreateObject("Doomed");
    doomed.AddComponent<DestroyLogger>(_log, "Doomed");
    // Destroy only queues the object. Its OnDestroy shows up between Render and EndFrame, not
    // here.
    _runtime.Destroy(doomed);
    auto load = Scenes(_runtime).LoadSceneAsync("Level");
    ASSERT_NE(load, nullptr);
    // Attached before the frame runs. "Loaded" then lands after the new scene's Awake and OnEnable
    // but ahead of the first Start.
    load->OnCompleted([this](engine::AsyncOperation&) { _log.push_back("Loaded"); });
    _log.clear();

    // 0.045 s of scaled time makes two physics steps.
    _runtime.RunFrame(0.045f);

    // 0.045 s holds two steps of 0.02 s with 0.005 s left over, hence two FixedUpdate rounds, each
    // closed by its own StepWorld after all components have run.
    EXPECT_THAT(_log, ElementsAre("Poll", "Awake:S", "OnEnable:S", "Loaded",  //
                                  "Start:A", "Start:B", "Start:S",            //
                                  "FixedUpdate:A", "FixedUpdate:B", "FixedUpdate:S", "StepWorld",
                                  "FixedUpdate:A", "FixedUpdate:B", "FixedUpdate:S", "StepWorld",
                                  "Update:A", "Update:B", "Update:S",              //
                                  "Routine", "Tween",                              //
                                  "LateUpdate:A", "LateUpdate:B", "LateUpdate:S",  //
                                  "Render", "OnDestroy:Doomed", "EndFrame"));
}

// Components are added as C, P, C2 while P is the parent of C. Walking the tree would give P
// first; the expected order is that of creation, even for two components of the same object.
TEST_F(FrameOrderTest, UpdateFollowsComponentCreationOrderNotHierarchy) {
    GameObject& parent = _runtime.CreateObject("P");
    GameObject& child = _runtime.CreateObject("C");
    child.AddComponent<Recorder>(_log, "C");
    parent.AddComponent<Recorder>(_log, "P");
    child.AddComponent<Recorder>(_log, "C2");
    child.SetParent(&parent);
    // Uses up the Start calls, so the next frame logs nothing but Update and LateUpdate.
    _runtime.RunFrame(FrameSeconds);
    _log.clear();

    _runtime.RunFrame(FrameSeconds);

    EXPECT_THAT(_log, ElementsAre("Update:C", "Update:P", "Update:C2", "LateUpdate:C",
                                  "LateUpdate:P", "LateUpdate:C2"));
}

// A frame of 0.03 s fits one step of 0.02 s. DeltaTime therefore reads 0.02 inside FixedUpdate and
// 0.03 in Update of the same frame, and the physics flag is down again once the frame has
// returned.
TEST_F(FrameOrderTest, FixedUpdateSeesTheFixedStepAsDeltaTime) {
    RecordingService service(_log);
    _runtime.AddService(service);
    Recorder& a = Spawn("A");
    float deltaInStep = 0.0f;
    bool flaggedInStep = false;
    // recordFixedUpdate stays off, so this action runs without writing a log entry.
    a.onFixedUpdate = [&](Recorder& self) {
        deltaInStep = self.GetTime().DeltaTime();
        flaggedInStep = self.GetTime().InPhysicsStep();
    };
    float deltaInUpdate = 0.0f;
    a.onUpdate = [&](Recorder& self) { deltaInUpdate = self.GetTime().DeltaTime(); };

    _runtime.RunFrame(0.03f);

    EXPECT_FLOAT_EQ(deltaInStep, 0.02f);
    EXPECT_TRUE(flaggedInStep);
    EXPECT_FLOAT_EQ(service.lastStep, 0.02f);
    EXPECT_FLOAT_EQ(deltaInUpdate, 0.03f);
    EXPECT_FALSE(_runtime.GetTime().InPhysicsStep());
}

TEST_F(FrameOrderTest, SceneBuilderObjectsAllAwakeBeforeAnyStart) {
    bool awakeSawLaterObject = false;
    Scenes(_runtime).RegisterScene("Level", [&](Scene& scene) {
        Recorder& first = SpawnIn(scene, "A");
        // Setting the action after the component was added is early enough, because Awake waits
        // until the builder has returned.
        first.onAwake = [&](Recorder& self) {
            // "B" is created after "A" in the builder. Finding it here, component included, shows
            // that the whole scene exists before its first Awake.
            engine::GameObject* other = self.GetRuntime().FindByName("B");
            awakeSawLaterObject = other != nullptr && other->GetComponent<Recorder>() != nullptr;
        };
        SpawnIn(scene, "B");
        // Nothing wakes while the builder is still running.
        EXPECT_THAT(_log, IsEmpty());
    });

    Scenes(_runtime).LoadSceneImmediately("Level");
    _runtime.RunFrame(FrameSeconds);

    EXPECT_TRUE(awakeSawLaterObject);
    EXPECT_THAT(_log,
                ElementsAre("Awake:A", "OnEnable:A", "Awake:B", "OnEnable:B", "Start:A", "Start:B",
                            "Update:A", "Update:B", "LateUpdate:A", "LateUpdate:B"));
}

// Between Begin and End, objects and components exist but run no hooks. Closing the batch wakes
// them in creation order, each with Awake directly followed by OnEnable, rather than all Awakes
// first.
TEST_F(FrameOrderTest, CreationBatchHoldsAwakeUntilItCloses) {
    _runtime.BeginCreationBatch();
    Recorder& a = Spawn("A");
    Spawn("B");
    EXPECT_FALSE(a.HasAwoken());
    EXPECT_THAT(_log, IsEmpty());

    _runtime.EndCreationBatch();

    EXPECT_THAT(_log, ElementsAre("Awake:A", "OnEnable:A", "Awake:B", "OnEnable:B"));
}

TEST_F(FrameOrderTest, ShowingAnObjectInsideABatchDoesNotWakeItEarly) {
    _runtime.BeginCreationBatch();
    GameObject& object = _runtime.CreateObject("A");
    object.SetActive(false);
    object.AddComponent<Recorder>(_log, "A");
    // Becoming active inside the batch must not run Awake; the component waits for the batch to
    // close and keeps its place ahead of "B".
    object.SetActive(true);
    Spawn("B");
    EXPECT_THAT(_log, IsEmpty());

    _runtime.EndCreationBatch();

    EXPECT_THAT(_log, ElementsAre("Awake:A", "OnEnable:A", "Awake:B", "OnEnable:B"));
}

// Once a batch is discarded, its components stay silent for good: neither turning the object on
// again nor running frames brings an Awake, Start or Update.
TEST_F(FrameOrderTest, DiscardedBatchNeverRunsAHook) {
    _runtime.BeginCreationBatch();
    Recorder& a = Spawn("A");
    a.GetGameObject().SetActive(false);
    _runtime.DiscardCreationBatch();

    // The object was hidden inside the batch, so this is a real change from hidden to active, the
    // point at which a component that has not woken could otherwise wake.
    a.GetGameObject().SetActive(true);
    RunFrames(2);

    EXPECT_THAT(_log, IsEmpty());
}

// A component spawned from Update wakes on the spot, in the middle of the pass, but sits out the
// rest of that frame, LateUpdate included. Its Start comes at the beginning of the next frame,
// before any Update.
TEST_F(FrameOrderTest, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Recorder& a = Spawn("A");
    a.onUpdate = [this](Recorder& self) {
        // The count is already 1 during the first RunFrame, so this spawns in the second one only.
        // Without the check every frame would add another "N".
        if (self.GetTime().FrameCount() == 2) {
            Spawn("N");
        }
    };
    _runtime.RunFrame(FrameSeconds);
    _log.clear();

    _runtime.RunFrame(FrameSeconds);
    EXPECT_THAT(_log, ElementsAre("Update:A", "Awake:N", "OnEnable:N", "LateUpdate:A"));
    _log.clear();

    _runtime.RunFrame(FrameSeconds);
    EXPECT_THAT(_log,
                ElementsAre("Start:N", "Update:A", "Update:N", "LateUpdate:A", "LateUpdate:N"));
}

// The Start pass also picks up components added while it runs. "N" is queued behind "B", so its
// Start follows B's, and it then gets Update and LateUpdate in the same frame.
TEST_F(FrameOrderTest, ComponentCreatedInStartStartsInTheSamePassBeforeAnyUpdate) {
    Recorder& a = Spawn("A");
    Spawn("B");
    a.onStart = [this](Recorder&) { Spawn("N"); };

    _runtime.RunFrame(FrameSeconds);

    EXPECT_THAT(_log, ElementsAre("Awake:A", "OnEnable:A", "Awake:B", "OnEnable:B",  //
                                  "Start:A", "Awake:N", "OnEnable:N", "Start:B", "Start:N",
                                  "Update:A", "Update:B", "Update:N",  //
                                  "LateUpdate:A", "LateUpdate:B", "LateUpdate:N"));
}

// No per-frame work at all, like most of a character's parts.
class Inert : public engine::Component {};

// Once armed, takes its own object down at once from inside its Update.
class DestroysItsObjectAtOnce : public engine::Component {
public:
    // Stays false for the first frame, so that every component can start before the object is
    // taken down.
    bool armed = false;
    void Update() override {
        if (armed) {
            // Has to be the last thing Update does, as the component's own object is destroyed
            // during the call.
            GetRuntime().DestroyImmediately(GetGameObject());
        }
    }
};

// Components without hooks sit between the recorders, so removing some of them shifts the
// positions of the rest. The test checks that no recorder is skipped or called twice when objects
// leave during and after a pass.
TEST_F(FrameOrderTest, HooksReachEveryComponentThatHasThemWhileOthersComeAndGo) {
    GameObject& inertFirst = _runtime.CreateObject("Inert1");
    inertFirst.AddComponent<Inert>();
    Spawn("A");
    GameObject& inertSecond = _runtime.CreateObject("Inert2");
    inertSecond.AddComponent<Inert>();
    Recorder& goer = Spawn("S");
    // Added after the Recorder on the same object, so "Update:S" is logged before the object goes
    // down.
    auto& destroyer = goer.GetGameObject().AddComponent<DestroysItsObjectAtOnce>();
    Spawn("B");
    _runtime.CreateObject("Inert3").AddComponent<Inert>();
    Spawn("C");
    RunFrames(1);
    _log.clear();

    // S goes in the middle of the Update pass; the others' hooks run as before.
    _runtime.Destroy(inertFirst);
    // Both removals are deferred to the end of the frame, unlike that of "S", which happens inside
    // the Update pass.
    _runtime.Destroy(inertSecond);
    destroyer.armed = true;
    _runtime.RunFrame(FrameSeconds);
    // OnDisable and OnDestroy of "S" appear in the middle of the pass, "B" and "C" still get their
    // Update, and "S" has no LateUpdate.
    EXPECT_THAT(_log, ElementsAre("Update:A", "Update:S", "OnDisable:S", "OnDestroy:S", "Update:B",
                                  "Update:C", "LateUpdate:A", "LateUpdate:B", "LateUpdate:C"));

    // The gaps are closed at the end of that frame: everyone moved up keeps its hooks,
    // and a newcomer gets its own.
    Spawn("D");
    _log.clear();
    _runtime.RunFrame(FrameSeconds);
    EXPECT_THAT(_log, ElementsAre("Start:D", "Update:A", "Update:B", "Update:C", "Update:D",
                                  "LateUpdate:A", "LateUpdate:B", "LateUpdate:C", "LateUpdate:D"));
}

// Polling comes before the Start step, so an object spawned there goes through its whole first
// frame at once, in contrast to one spawned in Update.
TEST_F(FrameOrderTest, ComponentCreatedDuringPlatformEventsStartsThatFrame) {
    RecordingService service(_log);
    _runtime.AddService(service);
    service.onPoll = [this] {
        if (_runtime.GetTime().FrameCount() == 1) {
            Spawn("N");
        }
    };

    _runtime.RunFrame(FrameSeconds);

    EXPECT_THAT(_log, ElementsAre("Poll", "Awake:N", "OnEnable:N", "Start:N", "Update:N",
                                  "LateUpdate:N", "Render", "EndFrame"));
}

// With a scale of zero, frames go on and unscaled time advances by 60 × 1/60 = 1 s, while scaled
// time stands still. Physics, the scaled wait and the tween are held; Update, LateUpdate and the
// unscaled wait are not.
TEST_F(FrameOrderTest, TimeScaleZeroStopsScaledTimeButNotTheFrame) {
    RecordingService service(_log);
    _runtime.AddService(service);
    Recorder& a = Spawn("A");
    a.recordFixedUpdate = true;
    bool scaledWaitEnded = false;
    bool unscaledWaitEnded = false;
    a.StartRoutine(Routine().Wait(0.1f).Then([&] { scaledWaitEnded = true; }));
    a.StartRoutine(Routine().WaitUnscaled(0.1f).Then([&] { unscaledWaitEnded = true; }));
    GameObject& mover = _runtime.CreateObject("Mover");
    engine::Tweens(_runtime).Move(mover, glm::vec3(10.0f, 0.0f, 0.0f), 0.5f);
    // Set before the first frame, so Now() can be compared with exactly zero further down.
    _runtime.GetTime().SetTimeScale(0.0f);

    RunFrames(60);

    EXPECT_EQ(Count(_log, "FixedUpdate:A"), 0);
    EXPECT_EQ(Count(_log, "StepWorld"), 0);
    EXPECT_EQ(Count(_log, "Update:A"), 60);
    EXPECT_EQ(Count(_log, "LateUpdate:A"), 60);
    EXPECT_FALSE(scaledWaitEnded);
    EXPECT_TRUE(unscaledWaitEnded);
    EXPECT_EQ(mover.Position(), glm::vec3(0.0f));
    EXPECT_DOUBLE_EQ(_runtime.GetTime().Now(), 0.0);
    EXPECT_FLOAT_EQ(_runtime.GetTime().DeltaTime(), 0.0f);
    EXPECT_NEAR(_runtime.GetTime().UnscaledNow(), 1.0, 1e-5);
    EXPECT_FLOAT_EQ(_runtime.GetTime().UnscaledDeltaTime(), FrameSeconds);

    // Back to normal speed, everything that was held moves on.
    _runtime.GetTime().SetTimeScale(1.0f);
    // One more second of scaled time is enough for both the 0.1 s wait and the 0.5 s move to
    // finish.
    RunFrames(60);
    EXPECT_TRUE(scaledWaitEnded);
    EXPECT_GT(Count(_log, "StepWorld"), 0);
    EXPECT_NEAR(mover.Position().x, 10.0f, 1e-4f);
}

TEST(TimeTest, NegativeTimeScaleClampsToZero) {
    engine::Time time;
    time.SetTimeScale(-2.0f);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.0f);
}

// The expected count is the whole number of 0.02 s steps in frames × frame length × scale; what is
// left over is carried into the next frame.
TEST(PhysicsStepTest, StepCountFollowsAccumulatedScaledTime) {
    struct Case {
        float frameSeconds;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // One frame of 1/60 s is below 0.02 s and gives no step, two give 0.033 s and one step, three
    // give 0.05 s and two. Six frames add up to 0.1 s, right on the fifth step, so losing a step
    // to rounding would show.
    const Case cases[] = {
        {1.0f / 60.0f, 1, 1.0f, 0},   {1.0f / 60.0f, 2, 1.0f, 1},   {1.0f / 60.0f, 3, 1.0f, 2},
        {1.0f / 60.0f, 6, 1.0f, 5},   {1.0f / 60.0f, 60, 1.0f, 50}, {1.0f / 60.0f, 600, 1.0f, 500},
        {1.0f / 30.0f, 30, 1.0f, 50}, {1.0f / 60.0f, 60, 0.5f, 25}, {1.0f / 60.0f, 60, 2.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames of " << c.frameSeconds
                                          << " s at scale " << c.timeScale);
        // Declared before the runtime and so destroyed after it, because the recorder and the
        // service keep references to it.
        HookLog log;
        engine::Runtime runtime;
        RecordingService service(log);
        runtime.AddService(service);
        runtime.CreateObject("A").AddComponent<Recorder>(log, "A").recordFixedUpdate = true;
        runtime.GetTime().SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) {
            runtime.RunFrame(c.frameSeconds);
        }
        EXPECT_EQ(Count(log, "StepWorld"), c.expectedSteps);
        EXPECT_EQ(Count(log, "FixedUpdate:A"), c.expectedSteps);
    }
}

// A frame of 5 s would need 5 / 0.02 = 250 steps. The count has to stay below that, but the
// stalled frame must still step at least once.
TEST(PhysicsStepTest, ALongStallDoesNotMakePhysicsCatchUpForever) {
    HookLog log;
    engine::Runtime runtime;
    RecordingService service(log);
    runtime.AddService(service);

    runtime.RunFrame(5.0f);
    const int afterStall = Count(log, "StepWorld");
    // 1/60 s is less than one step, so together with a leftover it can complete one at most.
    runtime.RunFrame(1.0f / 60.0f);

    EXPECT_GE(afterStall, 1);
    EXPECT_LT(afterStall, 250);
    // The backlog is dropped, not carried into the next frames.
    EXPECT_LE(Count(log, "StepWorld") - afterStall, 1);
}

// Throws from its first Update whatever the case gives it.
class FailingUpdate : public engine::Component {
public:
    explicit FailingUpdate(std::function<void()> fail) : _fail(std::move(fail)) {}
    void Update() override { _fail(); }

private:
    std::function<void()> _fail;
};

// An ordinary exception from a hook is caught by the frame and written to the log as one line,
// while a LocatedError passes through RunFrame to the caller and logs nothing.
TEST_F(FrameOrderTest, OnlyALocatedErrorLeavesTheFrameTheRestIsLoggedOnce) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        bool leavesTheFrame;
    };
    const Case cases[] = {
        {"plain fault", [] { throw std::runtime_error("boom"); }, false},
        {"located fault", [] { throw engine::LocatedError("level.json: object 'A': bad"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        runtime.GetLog().SetEchoToStandardError(false);
        std::vector<std::string> lines;
        runtime.GetLog().AddListener([&](std::string_view line) { lines.emplace_back(line); });
        runtime.CreateObject("Faulty").AddComponent<FailingUpdate>(c.fail);
        if (c.leavesTheFrame) {
            EXPECT_THROW(runtime.RunFrame(FrameSeconds), engine::LocatedError);
            EXPECT_THAT(lines, IsEmpty());
        } else {
            runtime.RunFrame(FrameSeconds);
            // An ASSERT, since the next line indexes the first entry and must not run on an empty
            // list.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("Update of 'Faulty' failed: boom"), std::string::npos);
        }
    }
}

// Asking for a manager the runtime lacks throws a logic_error whose text names it, rather than
// returning something unusable.
TEST_F(FrameOrderTest, AServiceTheHostDidNotRegisterIsNamedWhenAskedFor) {
    engine::Runtime bare;
    try {
        engine::Tweens(bare);
        // Reached only if the call above did not throw.
        FAIL() << "a runtime without a tween manager handed one out";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "no tween manager is registered with the runtime");
    }
    // Compares addresses: the lookup returns the very manager the fixture registered.
    EXPECT_EQ(&engine::Tweens(_runtime), &_tweens);
}

}  // namespace
}  // namespace enginetest
