/*
 * Pins down which component hooks run, and in what order, as objects are shown or hidden and
 * components enabled or disabled. The usual pattern is to spawn recorders, let a frame pass, clear
 * the shared log, make one change and compare the log with an exact list. A hook needs its object
 * and the parents above it active and its own component enabled. The closing test covers hooks and
 * routine steps that throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/HookRecorder.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ActivationTest = RuntimeTest;

// Hiding a parent silences the child through the hierarchy while the child's own flag stays set,
// which is why showing the parent brings both back without touching the child.
TEST_F(ActivationTest, HiddenObjectAndItsChildrenRunNoHooks) {
    Recorder& parent = Spawn("P");
    Recorder& child = Spawn("C");
    parent.recordFixedUpdate = true;
    child.recordFixedUpdate = true;
    child.GetGameObject().SetParent(&parent.GetGameObject());
    // Frames of 0.02 s make exactly one physics step each.
    RunFrames(1, 0.02f);
    // Discards Awake, the first OnEnable, Start and the warm-up frame, leaving only what the
    // changes below cause.
    _log.clear();

    parent.GetGameObject().SetActive(false);
    EXPECT_THAT(_log, ElementsAre("OnDisable:P", "OnDisable:C"));
    EXPECT_FALSE(child.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(child.GetGameObject().ActiveSelf());
    _log.clear();

    RunFrames(5, 0.02f);
    EXPECT_THAT(_log, IsEmpty());

    parent.GetGameObject().SetActive(true);
    EXPECT_THAT(_log, ElementsAre("OnEnable:P", "OnEnable:C"));
    _log.clear();
    RunFrames(1, 0.02f);
    // Start is absent because it already ran in the first frame. There is one FixedUpdate each, so
    // the five hidden frames leave no backlog of physics steps.
    EXPECT_THAT(_log, ElementsAre("FixedUpdate:P", "FixedUpdate:C", "Update:P", "Update:C",
                                  "LateUpdate:P", "LateUpdate:C"));
}

TEST_F(ActivationTest, ChildHiddenOnItsOwnStaysHiddenWhenParentIsShown) {
    Recorder& parent = Spawn("P");
    Recorder& child = Spawn("C");
    child.GetGameObject().SetParent(&parent.GetGameObject());
    // Clears the child's own flag before the parent is hidden. Showing the parent must not
    // overwrite that flag, so only P is enabled again.
    child.GetGameObject().SetActive(false);
    parent.GetGameObject().SetActive(false);
    _log.clear();

    parent.GetGameObject().SetActive(true);

    EXPECT_THAT(_log, ElementsAre("OnEnable:P"));
    EXPECT_FALSE(child.IsActiveAndEnabled());
}

TEST_F(ActivationTest, HidingAnAlreadyHiddenObjectCallsNothing) {
    Recorder& a = Spawn("A");
    a.GetGameObject().SetActive(false);
    _log.clear();

    a.GetGameObject().SetActive(false);

    EXPECT_THAT(_log, IsEmpty());
}

// Two ways of making an object that starts hidden: hide it before adding components, or
// hide it while its scene is still being built.
TEST_F(ActivationTest, ObjectCreatedHiddenAwakesWhenFirstShown) {
    // In the first case the object is already hidden when the component arrives. In the second the
    // component is added to an active object, so Awake has to be held back until the scene builder
    // has finished.
    for (const bool inSceneBuilder : {false, true}) {
        SCOPED_TRACE(inSceneBuilder ? "hidden in a scene builder" : "hidden before components");
        // Declared ahead of the runtime, so it is destroyed after it and outlives the recorders
        // that were given it.
        HookLog log;
        engine::Runtime runtime;
        engine::SceneManager scenes(runtime);
        Recorder* recorder = nullptr;
        if (inSceneBuilder) {
            scenes.RegisterScene("Level", [&](Scene& scene) {
                GameObject& object = scene.CreateObject("H");
                recorder = &object.AddComponent<Recorder>(log, "H");
                object.SetActive(false);
            });
            // Runs the builder before returning, which is what sets the recorder pointer used
            // below.
            scenes.LoadSceneImmediately("Level");
        } else {
            GameObject& object = runtime.CreateObject("H");
            object.SetActive(false);
            recorder = &object.AddComponent<Recorder>(log, "H");
        }
        for (int i = 0; i < 3; ++i) {
            runtime.RunFrame(FrameSeconds);
        }
        EXPECT_FALSE(recorder->HasAwoken());
        EXPECT_THAT(log, IsEmpty());

        recorder->GetGameObject().SetActive(true);
        // Awake and OnEnable run inside SetActive itself, with no frame in between. Start waits
        // for the next frame and comes just before the first Update.
        EXPECT_THAT(log, ElementsAre("Awake:H", "OnEnable:H"));
        runtime.RunFrame(FrameSeconds);
        EXPECT_THAT(log,
                    ElementsAre("Awake:H", "OnEnable:H", "Start:H", "Update:H", "LateUpdate:H"));
    }
}

TEST_F(ActivationTest, ComponentAddedUnderHiddenParentWaitsForIt) {
    GameObject& parent = _runtime.CreateObject("P");
    parent.SetActive(false);
    GameObject& child = _runtime.CreateObject("C");
    child.SetParent(&parent);
    // The child is active in its own right; only the hidden parent above it holds Awake back.
    Recorder& recorder = child.AddComponent<Recorder>(_log, "C");
    EXPECT_FALSE(recorder.HasAwoken());

    parent.SetActive(true);

    EXPECT_THAT(_log, ElementsAre("Awake:C", "OnEnable:C"));
}

TEST_F(ActivationTest, EnabledFlagIsPerComponent) {
    GameObject& object = _runtime.CreateObject("O");
    Recorder& x = object.AddComponent<Recorder>(_log, "X");
    Recorder& y = object.AddComponent<Recorder>(_log, "Y");
    x.recordFixedUpdate = true;
    y.recordFixedUpdate = true;
    // Frames of 0.02 s make exactly one physics step each.
    RunFrames(1, 0.02f);
    _log.clear();

    // Switches off one of two components on the same object. Y keeps its full set of hooks, so the
    // flag must not be treated as the object's own state.
    x.SetEnabled(false);
    EXPECT_THAT(_log, ElementsAre("OnDisable:X"));
    EXPECT_FALSE(x.IsActiveAndEnabled());
    _log.clear();
    RunFrames(1, 0.02f);
    EXPECT_THAT(_log, ElementsAre("FixedUpdate:Y", "Update:Y", "LateUpdate:Y"));
    _log.clear();

    x.SetEnabled(true);
    EXPECT_THAT(_log, ElementsAre("OnEnable:X"));
}

// Start is owed, not lost: three frames pass without it, then it runs once in the first frame
// after enabling, ahead of Update. OnEnable comes earlier, from within SetEnabled.
TEST_F(ActivationTest, DisabledComponentGetsItsStartOnlyOnceEnabled) {
    Recorder& a = Spawn("A");
    a.SetEnabled(false);
    RunFrames(3);
    EXPECT_FALSE(a.HasStarted());
    _log.clear();

    a.SetEnabled(true);
    RunFrames(1);

    EXPECT_THAT(_log, ElementsAre("OnEnable:A", "Start:A", "Update:A", "LateUpdate:A"));
}

TEST_F(ActivationTest, EnablingOnAHiddenObjectWaitsUntilItIsShown) {
    Recorder& a = Spawn("A");
    a.SetEnabled(false);
    a.GetGameObject().SetActive(false);
    _log.clear();

    // Only sets the flag while the object is hidden. The matching OnEnable comes from SetActive,
    // and just once.
    a.SetEnabled(true);
    EXPECT_THAT(_log, IsEmpty());
    a.GetGameObject().SetActive(true);

    EXPECT_THAT(_log, ElementsAre("OnEnable:A"));
}

TEST_F(ActivationTest, ObjectHiddenDuringUpdateSkipsItsRemainingHooksThatFrame) {
    Recorder& a = Spawn("A");
    Recorder& b = Spawn("B");
    RunFrames(1);
    // B was spawned after A, so its Update is still to come when A hides it. OnDisable runs at
    // once, and both Update and LateUpdate of B are dropped, so active state has to be checked at
    // the time of the call and not once per frame.
    a.onUpdate = [&b](Recorder&) { b.GetGameObject().SetActive(false); };
    _log.clear();

    RunFrames(1);

    EXPECT_THAT(_log, ElementsAre("Update:A", "OnDisable:B", "LateUpdate:A"));
}

TEST_F(ActivationTest, AppNotificationsReachOnlyAwakeActiveEnabledComponents) {
    // One recorder meets all the conditions and the other three each miss one: a disabled
    // component, a hidden object, and a component that never woke.
    Spawn("Live");
    Recorder& disabled = Spawn("Disabled");
    disabled.SetEnabled(false);
    Spawn("Hidden").GetGameObject().SetActive(false);
    GameObject& neverShown = _runtime.CreateObject("NeverShown");
    neverShown.SetActive(false);
    neverShown.AddComponent<Recorder>(_log, "NeverShown");
    _log.clear();

    _runtime.SendApplicationPause(true);
    _runtime.SendApplicationPause(false);
    _runtime.SendApplicationFocus(false);
    // Pausing and losing focus must not count as a request to quit; only the quit notification
    // below sets it.
    EXPECT_FALSE(_runtime.QuitRequested());
    _runtime.SendApplicationQuit();

    EXPECT_THAT(_log, ElementsAre("Pause:Live", "Resume:Live", "Unfocus:Live", "Quit:Live"));
    EXPECT_TRUE(_runtime.QuitRequested());
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A hook that throws is reported in one line; the frame, and every other component, go on.
class Faulty : public engine::Component {
public:
    void Update() override {
        // Counted before the throw, so the total shows that the hook is called again in later
        // frames despite failing.
        ++updates;
        throw std::runtime_error("no such enemy");
    }
    int updates = 0;
};

class Counter : public engine::Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

TEST(HookFailureTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    std::vector<std::string> lines;
    runtime.GetLog().AddListener([&](std::string_view line) { lines.emplace_back(line); });
    // Created before the working object, so an exception that escaped this Update would also keep
    // the counter from running.
    Faulty& faulty = runtime.CreateObject("Broken").AddComponent<Faulty>();
    Counter& counter = runtime.CreateObject("Fine").AddComponent<Counter>();
    bool routineRan = false;
    // The second step throws and the third must still run: a failed step is reported and does not
    // end the routine.
    counter.StartRoutine(
        engine::Routine().Wait(0.0f).Then([] { throw std::runtime_error("boom"); }).Then([&] {
            routineRan = true;
        }));
    for (int i = 0; i < 3; ++i) {
        runtime.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(faulty.updates, 3);
    EXPECT_EQ(counter.updates, 3);
    EXPECT_TRUE(routineRan);
    // Three failed updates, one per frame, plus the one failed routine step make four lines. The
    // text names the hook, the object and the exception's message.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Update of 'Broken' failed: no such enemy");
}

}  // namespace
}  // namespace enginetest
