/*
 * Runs Animator components frame by frame on small hand-built controllers and checks which state
 * they are in, how far its clip has run and what was logged. A test sets parameters, which change
 * no state by themselves, and then runs frames. In a frame the state time advances first, then at
 * most one transition is taken, any-state ones ahead of the state's own, and the new state starts
 * at time zero. Parameter values and state times belong to each animator, while the controller can
 * be shared between several. The last test needs no frames: it checks that a controller refuses
 * inconsistent descriptions while it is being built.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/HookRecorder.h"

namespace enginetest {
namespace {

using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorTransition;
using Check = engine::AnimatorCondition::Test;

// A binary fraction, so that clip times add up exactly.
constexpr float Step = 0.125f;

// The defaults suit a bool or a trigger, so When("jump") reads as "jump is set". The threshold is
// a float for int parameters too: When("lives", Check::Less, 1) compares with 1.0.
AnimatorCondition When(std::string parameter, Check test = Check::IsTrue, float threshold = 0.0f) {
    return AnimatorCondition{std::move(parameter), test, threshold};
}

// Without an exit time the transition may fire as soon as its conditions hold. With one, the clip
// must also have reached that normalised time, where 1.0 is one full run. A duration of 0 asks for
// no cross-fade.
AnimatorTransition Go(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                      std::optional<float> exitTime = std::nullopt, float duration = 0.0f) {
    // toSelf and except are not parameters here and keep their defaults; a test that needs them
    // changes the returned transition before adding it.
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    transition.exitTime = exitTime;
    transition.duration = duration;
    return transition;
}

// A small hero: idles, walks or runs, jumps on a trigger and lands after the clip, falls
// from anywhere when not grounded, dies from anywhere when out of lives.
std::shared_ptr<AnimatorController> MakeHero() {
    // Parameters and states must be added before the transitions that name them, because
    // AddTransition throws on a name it does not know.
    auto hero = std::make_shared<AnimatorController>("Hero");
    hero->AddBool("isRunning");
    hero->AddBool("grounded", true);
    hero->AddFloat("speed");
    hero->AddInt("lives", 3);
    hero->AddTrigger("jump");
    // The fields are name, clip length in seconds, whether it loops, and speed. Idle is added
    // first and nothing sets another default, so it is the state an animator starts in.
    hero->AddState({"Idle", 1.0f, true, 1.0f});
    hero->AddState({"Walk", 1.0f, true, 1.0f});
    hero->AddState({"Run", 0.5f, true, 1.0f});
    hero->AddState({"Jump", 0.5f, false, 1.0f});
    hero->AddState({"Fall", 1.0f, true, 1.0f});
    hero->AddState({"Dead", 1.0f, false, 1.0f});
    hero->AddState({"Bonus", 1.0f, false, 1.0f});
    // Dead, Fall and Bonus have no transition of their own, so a hero leaves them only through
    // another any-state transition or Rebind.
    hero->AddTransition(Go(AnimatorTransition::AnyState, "Dead", {When("lives", Check::Less, 1)}));
    hero->AddTransition(
        Go(AnimatorTransition::AnyState, "Fall", {When("grounded", Check::IsFalse)}));
    hero->AddTransition(
        Go(AnimatorTransition::AnyState, "Bonus", {When("lives", Check::Equals, 9)}));
    // The order of Idle's transitions matters, since the first match wins: jumping beats running,
    // which beats walking. Moving Walk ahead of Run would break the case that sets both.
    hero->AddTransition(Go("Idle", "Jump", {When("jump")}));
    hero->AddTransition(Go("Idle", "Run", {When("isRunning")}));
    // Walking starts above 0.5 but ends only below 0.25, so a speed that wavers between the two
    // does not flip the state back and forth.
    hero->AddTransition(Go("Idle", "Walk", {When("speed", Check::Greater, 0.5f)}));
    hero->AddTransition(Go("Walk", "Idle", {When("speed", Check::Less, 0.25f)}));
    hero->AddTransition(Go("Run", "Idle", {When("isRunning", Check::IsFalse)}));
    // No condition, only an exit time: the 0.5 s clip has to run once, which is four frames of
    // 0.125 s.
    hero->AddTransition(Go("Jump", "Idle", {}, 1.0f));
    return hero;
}

// Adds a captured log and a hero controller to the base fixture. GoogleTest builds a new fixture
// for each test, so neither carries over from one test to the next.
class AnimatorTest : public RuntimeTest {
protected:
    AnimatorTest() {
        // The view only borrows the text, so each line is stored as a string of its own.
        _runtime.GetLog().AddListener([this](std::string_view line) { _lines.emplace_back(line); });
    }

    // Names need not be unique: tests that loop spawn several objects of the same name in one
    // runtime, and the earlier ones stay in it.
    engine::Animator& Spawn(const std::string& name,
                            std::shared_ptr<const AnimatorController> controller) {
        return _runtime.CreateObject(name).AddComponent<engine::Animator>(std::move(controller));
    }

    // Animators receive this as a pointer to const, so those spawned from it in one test cannot
    // change it for each other.
    std::shared_ptr<AnimatorController> _hero = MakeHero();
    std::vector<std::string> _lines;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    engine::Animator& animator = Spawn("Hero", _hero);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.GetBool("grounded"));
    EXPECT_EQ(animator.GetInteger("lives"), 3);
    RunFrames(4, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // The first frame counts in full: 4 * 0.125 = 0.5 s.
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 4 * Step);
}

// Each case gets exactly one frame, so its expected state must be a single transition away from
// Idle.
TEST_F(AnimatorTest, BoolFloatAndIntConditionsChooseTheState) {
    struct Case {
        const char* what;
        std::function<void(engine::Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing set", [](engine::Animator&) {}, "Idle"},
        {"bool true", [](engine::Animator& a) { a.SetBool("isRunning", true); }, "Run"},
        {"float above", [](engine::Animator& a) { a.SetFloat("speed", 0.75f); }, "Walk"},
        {"float at the threshold is not above",
         [](engine::Animator& a) { a.SetFloat("speed", 0.5f); }, "Idle"},
        {"int below", [](engine::Animator& a) { a.SetInteger("lives", 0); }, "Dead"},
        {"int equal", [](engine::Animator& a) { a.SetInteger("lives", 9); }, "Bonus"},
        {"bool false", [](engine::Animator& a) { a.SetBool("grounded", false); }, "Fall"},
        {"any state is checked first",
         [](engine::Animator& a) {
             // Both Idle to Run and any state to Dead match here, and the any-state one must win.
             a.SetBool("isRunning", true);
             a.SetInteger("lives", 0);
         },
         "Dead"},
        {"the first matching transition of the state wins",
         [](engine::Animator& a) {
             // A speed of 2.0 is above 0.5, so Walk matches as well; Run wins because it was added
             // earlier.
             a.SetBool("isRunning", true);
             a.SetFloat("speed", 2.0f);
         },
         "Run"},
    };
    engine::Animator& animator = Spawn("Hero", _hero);
    for (const Case& c : cases) {
        // One animator serves all cases. Without this, the second case would leave it in Run with
        // isRunning still set, and the third would not start from Idle.
        animator.Rebind();
        c.set(animator);
        RunFrames(1, Step);
        EXPECT_EQ(animator.CurrentStateName(), c.expected) << c.what;
    }
}

TEST_F(AnimatorTest, ConditionsAreFollowedBackAndForth) {
    engine::Animator& animator = Spawn("Hero", _hero);
    animator.SetBool("isRunning", true);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    animator.SetBool("isRunning", false);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // Walk can only be entered from Idle, which is why the hero had to stop running first.
    animator.SetFloat("speed", 1.0f);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    animator.SetFloat("speed", 0.3f);  // between the thresholds: keeps walking
    RunFrames(3, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    animator.SetFloat("speed", 0.0f);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerFiresOncePerSetAndIsConsumedByItsTransition) {
    engine::Animator& animator = Spawn("Hero", _hero);
    animator.SetTrigger("jump");
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_FALSE(animator.IsTriggerSet("jump"));

    // Lands after the clip and stays: the trigger was used up.
    RunFrames(4, Step);
    // Four frames of 0.125 s fill the 0.5 s clip, so the landing happens in the last of them.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // A trigger still set would start another jump in the first of these frames.
    RunFrames(8, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("jump");
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");

    // Set mid-jump, where nothing uses it: it waits, then fires from Idle.
    animator.SetTrigger("jump");
    // Brings the jump to 0.375 s of 0.5 s, one frame short of landing.
    RunFrames(3, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_TRUE(animator.IsTriggerSet("jump"));
    // The landing uses up this frame's one transition, so the waiting trigger can start a jump
    // only in the next frame.
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("jump"));
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_FALSE(animator.IsTriggerSet("jump"));
}

TEST_F(AnimatorTest, AResetTriggerDoesNotFire) {
    engine::Animator& animator = Spawn("Hero", _hero);
    animator.SetTrigger("jump");
    // Cleared before a frame has looked at it, so no transition ever sees it set.
    animator.ResetTrigger("jump");
    RunFrames(3, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsNotConsumedByATransitionThatDoesNotFire) {
    // The jump needs both the trigger and a grounded hero.
    auto controller = std::make_shared<AnimatorController>("Gated");
    controller->AddTrigger("jump");
    // Starts false, unlike the hero's parameter of the same name, so the jump is blocked at first.
    controller->AddBool("grounded");
    controller->AddState({"Idle", 1.0f, true, 1.0f});
    controller->AddState({"Jump", 1.0f, false, 1.0f});
    controller->AddTransition(Go("Idle", "Jump", {When("jump"), When("grounded")}));
    engine::Animator& animator = Spawn("Hero", controller);
    animator.SetTrigger("jump");
    // The trigger condition holds in all three frames while the other fails. Consuming the trigger
    // as soon as it is tested would lose the jump.
    RunFrames(3, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("jump"));
    animator.SetBool("grounded", true);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_FALSE(animator.IsTriggerSet("jump"));
}

TEST_F(AnimatorTest, AtMostOneTransitionIsTakenPerFrame) {
    auto chain = std::make_shared<AnimatorController>("Chain");
    // Stays true throughout, so both transitions match at any time; only the limit of one per
    // frame keeps A from reaching C at once.
    chain->AddBool("go", true);
    chain->AddState({"A", 1.0f, true, 1.0f});
    chain->AddState({"B", 1.0f, true, 1.0f});
    chain->AddState({"C", 1.0f, true, 1.0f});
    chain->AddTransition(Go("A", "B", {When("go")}));
    chain->AddTransition(Go("B", "C", {When("go")}));
    engine::Animator& animator = Spawn("Chain", chain);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "C");
}

TEST_F(AnimatorTest, AnAnyStateTransitionRestartsItsOwnStateOnlyWhenAllowed) {
    for (const bool toSelf : {false, true}) {
        auto controller = std::make_shared<AnimatorController>("Hit");
        controller->AddTrigger("hit");
        controller->AddState({"Idle", 1.0f, true, 1.0f});
        controller->AddState({"Flinch", 1.0f, false, 1.0f});
        AnimatorTransition flinch = Go(AnimatorTransition::AnyState, "Flinch", {When("hit")});
        flinch.toSelf = toSelf;
        controller->AddTransition(flinch);
        engine::Animator& animator = Spawn("Hit", controller);

        animator.SetTrigger("hit");
        RunFrames(1, Step);
        ASSERT_EQ(animator.CurrentStateName(), "Flinch");
        // Moves Flinch to 0.375 s, so that a restart can be told from a state that simply went on.
        RunFrames(3, Step);
        animator.SetTrigger("hit");
        RunFrames(1, Step);
        EXPECT_EQ(animator.CurrentStateName(), "Flinch");
        // A restart sets the time back to 0; otherwise this frame is the fourth and the time is
        // 0.5 s.
        EXPECT_FLOAT_EQ(animator.CurrentStateTime(), toSelf ? 0.0f : 4 * Step) << toSelf;
        // Where the restart is not allowed, no transition fires and the trigger stays set.
        EXPECT_EQ(animator.IsTriggerSet("hit"), !toSelf) << toSelf;
    }
}

TEST_F(AnimatorTest, AnExceptedStateIsNotLeftByAnAnyStateTransition) {
    auto controller = std::make_shared<AnimatorController>("Ghost");
    controller->AddTrigger("wave");
    controller->AddBool("dead");
    controller->AddState({"Idle", 1.0f, true, 1.0f});
    controller->AddState({"Dead", 1.0f, false, 1.0f});
    controller->AddState({"Wave", 1.0f, false, 1.0f});
    controller->AddTransition(Go("Idle", "Dead", {When("dead")}));
    AnimatorTransition wave = Go(AnimatorTransition::AnyState, "Wave", {When("wave")});
    // Lists the states this any-state transition must not leave.
    wave.except = {"Dead"};
    controller->AddTransition(wave);
    engine::Animator& animator = Spawn("Ghost", controller);
    // The hero has to be dead before the trigger is set. With both set in the same frame, the
    // any-state transition would come first and take Idle to Wave.
    animator.SetBool("dead", true);
    RunFrames(1, Step);
    animator.SetTrigger("wave");
    RunFrames(3, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Dead");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToFinish) {
    // Jump is 0.5 s long and lands at normalised time 1.
    engine::Animator& animator = Spawn("Hero", _hero);
    animator.SetTrigger("jump");
    RunFrames(1, Step);
    // The frame that enters Jump leaves its time at 0, so these three give 0.375 s, and 0.375 /
    // 0.5 = 0.75.
    RunFrames(3, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.75f);
    // Reaches exactly 1.0, which is enough to leave. Idle then starts from 0.
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 0.0f);
}

TEST_F(AnimatorTest, AnExitTimeWithAConditionWaitsForBoth) {
    auto controller = std::make_shared<AnimatorController>("Reload");
    controller->AddBool("loaded");
    controller->AddState({"Reload", 0.25f, false, 1.0f});
    controller->AddState({"Aim", 1.0f, true, 1.0f});
    controller->AddTransition(Go("Reload", "Aim", {When("loaded")}, 1.0f));
    engine::Animator& animator = Spawn("Gun", controller);
    animator.SetBool("loaded", true);
    // The condition holds, but 0.125 s of a 0.25 s clip is only 0.5 of the exit time.
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Reload");
    animator.SetBool("loaded", false);
    // Now the time is long past the exit time, 0.625 / 0.25 = 2.5, but the condition fails.
    RunFrames(4, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Reload");
    EXPECT_FLOAT_EQ(animator.Phase(), 1.0f);  // a one-shot holds its last pose
    // The exit time is a minimum, not a moment that can be missed: a condition met late still
    // fires in the next frame.
    animator.SetBool("loaded", true);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Aim");
}

TEST_F(AnimatorTest, PhaseWrapsForALoopAndFollowsTheStateSpeed) {
    auto controller = std::make_shared<AnimatorController>("Spin");
    controller->AddState({"Spin", 0.5f, true, 2.0f});
    engine::Animator& animator = Spawn("Top", controller);
    RunFrames(5, Step);  // 0.625 s at twice the speed of a 0.5 s clip
    // The state's own speed does not enter this time, only the normalised one: 0.625 * 2 / 0.5 =
    // 2.5, and the phase is its fraction, 0.5.
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 0.625f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 2.5f);
    EXPECT_FLOAT_EQ(animator.Phase(), 0.5f);

    // The animator's speed, unlike the state's, scales the state time itself: 0.625 + 2 * 0.125 *
    // 0.5 = 0.75. Normalised that is 0.75 * 2 / 0.5 = 3.0, a whole number of loops, so the phase
    // is 0.
    animator.speed = 0.5f;
    RunFrames(2, Step);
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 0.75f);
    EXPECT_FLOAT_EQ(animator.Phase(), 0.0f);
}

TEST_F(AnimatorTest, ACrossFadeKeepsThePreviousStateUntilItsDurationHasPassed) {
    auto controller = std::make_shared<AnimatorController>("Fade");
    controller->AddBool("isRunning");
    controller->AddState({"Idle", 1.0f, true, 1.0f});
    controller->AddState({"Run", 1.0f, true, 1.0f});
    controller->AddTransition(Go("Idle", "Run", {When("isRunning")}, std::nullopt, 0.25f));
    engine::Animator& animator = Spawn("Runner", controller);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 1.0f);

    RunFrames(2, Step);
    animator.SetBool("isRunning", true);
    // Run becomes the current state as soon as the fade begins, with weight 0, and Idle moves to
    // the previous slot.
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    ASSERT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.PreviousStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 0.0f);
    // Three steps, not two: Idle still advanced in the frame that left it.
    EXPECT_FLOAT_EQ(animator.PreviousPhase(), 3 * Step);

    // One step into the fade: 0.125 / 0.25 = 0.5.
    RunFrames(1, Step);
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 0.5f);
    EXPECT_FLOAT_EQ(animator.PreviousPhase(), 4 * Step);  // the old pose keeps moving

    // The second step completes 0.25, which ends the fade and drops the previous state.
    RunFrames(1, Step);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.PreviousState(), nullptr);
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 1.0f);
}

TEST_F(AnimatorTest, RebindReturnsEveryParameterAndTheStateToTheDefaults) {
    engine::Animator& animator = Spawn("Hero", _hero);
    animator.SetBool("isRunning", true);
    animator.SetBool("grounded", false);
    animator.SetFloat("speed", 3.0f);
    animator.SetInteger("lives", 1);
    // Running and falling both match in the first frame; Fall wins as an any-state transition.
    RunFrames(3, Step);
    ASSERT_EQ(animator.CurrentStateName(), "Fall");
    // Left pending on purpose, to show that Rebind clears triggers as well as values.
    animator.SetTrigger("jump");

    animator.Rebind();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 0.0f);
    EXPECT_FALSE(animator.GetBool("isRunning"));
    EXPECT_TRUE(animator.GetBool("grounded"));
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 0.0f);
    EXPECT_EQ(animator.GetInteger("lives"), 3);
    EXPECT_FALSE(animator.IsTriggerSet("jump"));
    // A leftover value would show here by taking the hero out of Idle.
    RunFrames(2, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnUndeclaredOrMistypedParameterLogsOneLineAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(engine::Animator&)> call;
        // Texts the log line must contain: for an undeclared name the object, the parameter and
        // the controller, and for a wrong type also the type it was declared with.
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"undeclared",
         [](engine::Animator& a) { a.SetBool("isRuning", true); },
         {"'Player'", "'isRuning'", "'Hero'"}},
        {"undeclared trigger",
         [](engine::Animator& a) { a.SetTrigger("jmup"); },
         {"'Player'", "'jmup'", "'Hero'"}},
        {"wrong type",
         [](engine::Animator& a) { a.SetFloat("isRunning", 1.0f); },
         {"'Player'", "'isRunning'", "'Hero'", "bool"}},
        {"a bool set as a trigger",
         [](engine::Animator& a) { a.SetTrigger("grounded"); },
         {"'grounded'", "bool"}},
    };
    for (const Case& c : cases) {
        engine::Animator& animator = Spawn("Player", _hero);
        // Drops the lines of the case before, so the count below belongs to this call alone.
        _lines.clear();
        c.call(animator);
        c.call(animator);  // once more, as a call made every frame would
        ASSERT_EQ(_lines.size(), 1u) << c.what;
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(_lines[0].find(mention), std::string::npos) << c.what << ": " << _lines[0];
        }
        EXPECT_FALSE(animator.GetBool("isRunning")) << c.what;
        EXPECT_TRUE(animator.GetBool("grounded")) << c.what;
        // Running on must neither change the state nor add a line.
        RunFrames(2, Step);
        EXPECT_EQ(animator.CurrentStateName(), "Idle") << c.what;
        EXPECT_EQ(_lines.size(), 1u) << c.what;
    }
}

TEST_F(AnimatorTest, AnAnimatorWithoutControllerLogsOneLineAndDoesNothing) {
    // No controller is passed, so the animator starts without one.
    engine::Animator& animator = _runtime.CreateObject("Statue").AddComponent<engine::Animator>();
    animator.SetBool("isRunning", true);
    animator.SetBool("isRunning", true);
    RunFrames(2, Step);
    ASSERT_EQ(_lines.size(), 1u);
    EXPECT_NE(_lines[0].find("'Statue'"), std::string::npos) << _lines[0];
    EXPECT_NE(_lines[0].find("'isRunning'"), std::string::npos) << _lines[0];
    EXPECT_NE(_lines[0].find("no controller"), std::string::npos) << _lines[0];
    // With no controller there is no state, and its name reads as empty.
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_FALSE(animator.GetBool("isRunning"));

    // A controller given later starts from its defaults.
    animator.controller = _hero;
    // No frame has run since the assignment; the default state is there at once.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetBool("isRunning", true);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsTheStateAndItsTime) {
    engine::Animator& animator = Spawn("Hero", _hero);
    RunFrames(2, Step);
    _runtime.GetTime().SetTimeScale(0.0f);
    animator.SetTrigger("jump");
    // Time stands still, and transitions wait with it: the set trigger does not fire and is not
    // lost.
    RunFrames(5, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 2 * Step);

    _runtime.GetTime().SetTimeScale(0.5f);
    RunFrames(1, Step);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    // The previous frame entered Jump at 0, so this one alone counts, at half speed: 0.0625 s.
    RunFrames(1, Step);
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), Step / 2);
}

TEST_F(AnimatorTest, ADisabledAnimatorOrAHiddenObjectDoesNotAdvance) {
    for (const bool hideObject : {false, true}) {
        engine::Animator& animator = Spawn("Hero", _hero);
        RunFrames(2, Step);
        if (hideObject) {
            animator.GetGameObject().SetActive(false);
        } else {
            animator.SetEnabled(false);
        }
        // Parameters can be set while the animator is held; they take effect once it runs again.
        animator.SetBool("isRunning", true);
        RunFrames(4, Step);
        EXPECT_EQ(animator.CurrentStateName(), "Idle") << hideObject;
        // Still the two frames from before: the held ones are not made up for later.
        EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 2 * Step) << hideObject;

        if (hideObject) {
            animator.GetGameObject().SetActive(true);
        } else {
            animator.SetEnabled(true);
        }
        RunFrames(1, Step);
        EXPECT_EQ(animator.CurrentStateName(), "Run") << hideObject;
    }
}

// Errors surface in the call that makes them, not when an animator later uses the controller.
TEST(AnimatorControllerBuild, InconsistentDescriptionsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(AnimatorController&)> build;
    };
    const Case cases[] = {
        {"parameter twice", [](AnimatorController& c) { c.AddBool("isRunning"); }},
        {"state twice",
         [](AnimatorController& c) {
             c.AddState({"Idle", 1.0f, true, 1.0f});
         }},
        {"zero length",
         [](AnimatorController& c) {
             c.AddState({"Blink", 0.0f, false, 1.0f});
         }},
        {"state named any",
         [](AnimatorController& c) {
             c.AddState({"any", 1.0f, false, 1.0f});
         }},
        {"unknown default", [](AnimatorController& c) { c.SetDefaultState("Sleep"); }},
        {"unknown target",
         [](AnimatorController& c) { c.AddTransition(Go("Idle", "Sleep", {When("isRunning")})); }},
        {"unknown parameter",
         [](AnimatorController& c) { c.AddTransition(Go("Idle", "Run", {When("sprint")})); }},
        {"compared bool",
         [](AnimatorController& c) {
             // A bool can be tested for true or false but not compared with a threshold.
             c.AddTransition(Go("Idle", "Run", {When("isRunning", Check::Greater, 0.0f)}));
         }},
        {"float as bool",
         [](AnimatorController& c) { c.AddTransition(Go("Idle", "Run", {When("speed")})); }},
        {"trigger tested false",
         [](AnimatorController& c) {
             // A trigger can only be tested for being set.
             c.AddTransition(Go("Idle", "Run", {When("jump", Check::IsFalse)}));
         }},
        {"int against a fraction",
         [](AnimatorController& c) {
             // An int can never equal 1.5, so this transition could never fire.
             c.AddTransition(Go("Idle", "Run", {When("lives", Check::Equals, 1.5f)}));
         }},
        {"neither condition nor exit time",
         [](AnimatorController& c) { c.AddTransition(Go("Idle", "Run", {})); }},
        {"except from a state",
         [](AnimatorController& c) {
             // An except list belongs to any-state transitions; one that starts from a named state
             // has nothing to exclude.
             AnimatorTransition t = Go("Idle", "Run", {When("isRunning")});
             t.except = {"Dead"};
             c.AddTransition(t);
         }},
    };
    for (const Case& c : cases) {
        // A new hero for each case, so that no case depends on what an earlier one did to the
        // controller.
        std::shared_ptr<AnimatorController> hero = MakeHero();
        const std::size_t transitions = hero->Transitions().size();
        EXPECT_THROW(c.build(*hero), std::invalid_argument) << c.what;
        // A refused transition must not stay behind in the list.
        EXPECT_EQ(hero->Transitions().size(), transitions) << c.what;
    }
}

}  // namespace
}  // namespace enginetest
