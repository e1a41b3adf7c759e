/*
 * Reads animator controllers from JSON, checks their states, parameters and transitions, and plays
 * them through Animator components frame by frame. The fixture registers the animation components
 * and the controller asset kind first, since content can be read as such only after that. Two
 * tests use the game's own content folder and so depend on its Character controller, while the
 * others bring their own JSON, in memory or in a temporary folder. Faulty controllers are accepted
 * when added or scanned and reported when they are looked up or validated.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/AnimatorControllerAsset.h"
#include "engine/content/components/AnimationComponents.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorParameter;
using engine::ContentError;
using nlohmann::json;

// The fixed step in seconds that RunFor hands to the runtime, so results do not depend on the
// speed of the machine.
constexpr float Frame = 1.0f / 60.0f;

// Holds a runtime with a content library that knows Animator components and controllers. The
// members at the end are built in the order written, and the later ones are given the earlier
// ones, so that order has to stay.
class AnimatorContentTest : public ::testing::Test {
protected:
    AnimatorContentTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        engine::RegisterAnimationComponents(_registry);
        // Asset kinds are registered per library, not per registry, which is why ErrorOf does the
        // same for the library it makes.
        _content.RegisterAssetKind<AnimatorController>();
    }

    // Runs whole frames until the given time is covered, so the time is rounded up: 0.04 s takes 3
    // frames, or 0.05 s. Zero or less runs no frame.
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) {
            _runtime.RunFrame(Frame);
        }
    }

    // The message of the ContentError that reading animators/Broken.json gives.
    std::string ErrorOf(const std::string& text) {
        // A library of its own keeps the broken controller out of _content and lets each call use
        // the name "Broken" again.
        engine::ContentLibrary content(_runtime, _registry);
        content.RegisterAssetKind<AnimatorController>();
        // The text must be well-formed JSON: a syntax error would be thrown here, outside the try
        // block, and end the test instead of being returned.
        content.AddAsset("animators", "Broken", json::parse(text));
        try {
            content.FindAsset<AnimatorController>("Broken");
        } catch (const ContentError& error) {
            return error.what();
        }
        // An empty result means that the controller was accepted; callers have to check for it.
        return "";
    }

    engine::Runtime _runtime;
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
    engine::SceneManager _scenes{_runtime, _content};
};

// Compares the game's own Character controller with the names listed here. The sizes are compared
// first and each name is then looked up, so a state or parameter that was added, removed or
// renamed in the file fails the test. The order in the file does not matter.
TEST_F(AnimatorContentTest, TheCharacterControllerHasTheStatesAndParametersOfAPlayer) {
    _content.Scan(TOSSFALL_CONTENT_DIR);
    std::shared_ptr<AnimatorController> character =
        _content.FindAsset<AnimatorController>("Character");
    ASSERT_NE(character, nullptr);
    // The file gives the controller its name.
    EXPECT_EQ(character->Name(), "Character");

    struct StateCase {
        const char* name;
        bool loop;
    };
    const StateCase states[] = {
        {"Idle", true}, {"Run", true}, {"Throw", false}, {"Death", false}, {"Celebrate", true}};
    ASSERT_EQ(character->States().size(), std::size(states));
    for (const StateCase& expected : states) {
        const int index = character->StateIndex(expected.name);
        // An assertion, because the index is used to read the state on the next lines.
        ASSERT_NE(index, AnimatorController::None) << expected.name;
        EXPECT_EQ(character->States()[index].loop, expected.loop) << expected.name;
        EXPECT_GT(character->States()[index].length, 0.0f) << expected.name;
    }
    // DefaultState is an index into States, not a name.
    EXPECT_EQ(character->States()[character->DefaultState()].name, "Idle");

    struct ParameterCase {
        const char* name;
        AnimatorParameter::Type type;
    };
    const ParameterCase parameters[] = {{"isRunning", AnimatorParameter::Type::Bool},
                                        {"throw", AnimatorParameter::Type::Trigger},
                                        {"dead", AnimatorParameter::Type::Trigger},
                                        {"celebrate", AnimatorParameter::Type::Trigger},
                                        {"celebrationID", AnimatorParameter::Type::Float},
                                        {"celebration", AnimatorParameter::Type::Bool}};
    ASSERT_EQ(character->Parameters().size(), std::size(parameters));
    for (const ParameterCase& expected : parameters) {
        const int index = character->ParameterIndex(expected.name);
        ASSERT_NE(index, AnimatorController::None) << expected.name;
        EXPECT_EQ(character->Parameters()[index].type, expected.type) << expected.name;
    }
}

// Follows one figure through a round, with each part starting from the state that the part before
// left behind. The second figure shows that two Animators may share a controller and still keep
// their own state and parameters.
TEST_F(AnimatorContentTest, AFileSceneCharacterRunsThrowsDiesAndCelebrates) {
    _content.Scan(TOSSFALL_CONTENT_DIR);
    // The scene is added to the scanned library, so its references find the Character controller
    // from the content folder.
    _content.AddScene("Arena", json::parse(R"({"objects": [
        {"name": "Player", "components": [{"type": "Animator", "controller": {"animator": "Character"}}]},
        {"name": "Shop", "components": [{"type": "Animator", "controller": {"animator": "Character"}}]}
    ]})"));
    engine::Scene& scene = Scenes(_runtime).LoadSceneImmediately("Arena");
    Scenes(_runtime).SetActiveScene(scene);
    engine::Animator& player = *_runtime.FindByName("Player")->GetComponent<engine::Animator>();
    engine::Animator& shop = *_runtime.FindByName("Shop")->GetComponent<engine::Animator>();
    EXPECT_EQ(player.controller, shop.controller);  // one shared description

    RunFor(0.1f);
    EXPECT_EQ(player.CurrentStateName(), "Idle");
    player.SetBool("isRunning", true);
    // Gives the transition a few frames to happen; setting a parameter is followed by running
    // frames throughout this test.
    RunFor(0.1f);
    EXPECT_EQ(player.CurrentStateName(), "Run");

    // A throw while running goes back to running once the clip is over.
    player.SetTrigger("throw");
    RunFor(0.05f);
    EXPECT_EQ(player.CurrentStateName(), "Throw");
    // The length is read once, before the frames run, so it is still that of Throw when the state
    // changes on the way. The extra 0.1 s leaves time for the change back.
    RunFor(player.CurrentState()->length + 0.1f);
    EXPECT_EQ(player.CurrentStateName(), "Run");
    // Cleared before the throw, so that the clip's end leads to Idle this time; the state after a
    // throw depends on isRunning.
    player.SetBool("isRunning", false);
    player.SetTrigger("throw");
    RunFor(0.05f);
    EXPECT_EQ(player.CurrentStateName(), "Throw");
    RunFor(player.CurrentState()->length + 0.1f);
    EXPECT_EQ(player.CurrentStateName(), "Idle");

    // Death holds: neither throws nor celebrations leave it.
    player.SetTrigger("dead");
    RunFor(0.05f);
    EXPECT_EQ(player.CurrentStateName(), "Death");
    player.SetTrigger("throw");
    player.SetTrigger("celebrate");
    player.SetBool("isRunning", true);
    // Two triggers and the running flag are set at once, and 3 s leave ample time for a wrong
    // transition to show.
    RunFor(3.0f);
    EXPECT_EQ(player.CurrentStateName(), "Death");
    // The Death clip does not loop, so its phase stops at the end, 1, instead of starting over.
    EXPECT_FLOAT_EQ(player.Phase(), 1.0f);

    // A new round: back to the defaults, then a win.
    player.Rebind();
    // Set after Rebind, which would have put the parameter back to its default.
    player.SetFloat("celebrationID", 4.0f);
    player.SetTrigger("celebrate");
    RunFor(0.05f);
    EXPECT_EQ(player.CurrentStateName(), "Celebrate");
    EXPECT_FLOAT_EQ(player.GetFloat("celebrationID"), 4.0f);

    // The shop figure dances while its preview flag is on.
    EXPECT_EQ(shop.CurrentStateName(), "Idle");
    shop.SetBool("celebration", true);
    // The next check wants more than 2.5 of these 3 s spent in the state, which leaves up to half
    // a second for entering it. If the flag, which stays on, restarted the state again and again,
    // the time would stay near zero.
    RunFor(3.0f);
    EXPECT_EQ(shop.CurrentStateName(), "Celebrate");
    EXPECT_GT(shop.CurrentStateTime(), 2.5f);  // entered once, not restarted every frame
}

// Each case is a controller with one mistake, and the message must name the field by its path,
// with transitions and conditions counted from 0.
TEST_F(AnimatorContentTest, AMalformedControllerNamesTheFileAndTheField) {
    // The inside of a sound controller without the outer braces. A case wraps it as "{" + base +
    // more + "}", so the mistake lies in what it appends. It declares one bool, one trigger and
    // one float for the conditions to be tested against.
    const std::string base =
        R"("parameters": {"isRunning": "bool", "jump": "trigger", "speed": "float"},
                                "states": {"Idle": {"length": 1, "loop": true}, "Run": {"length": 0.5}},
                                "default": "Idle")";
    struct Case {
        const char* what;
        std::string file;
        // Empty for the first case: a file that is no object has no field to name, so only the
        // file name is checked there.
        std::vector<std::string> mentions;
    };
    // Conditions are checked against the declared type as well as the name: a bool cannot be
    // compared with a number, and a float cannot be tested with "not". "speed >= 2" is refused
    // although speed is a float, and the message repeats the whole condition.
    const Case cases[] = {
        {"not an object", "[1, 2]", {}},
        {"unknown top-level field", "{" + base + R"(, "tranzitions": []})", {"'tranzitions'"}},
        {"unknown parameter type",
         R"({"parameters": {"hp": "double"}, "states": {"Idle": {"length": 1}}, "default": "Idle"})",
         {"'parameters.hp'", "double"}},
        {"wrong default type",
         R"({"parameters": {"hp": {"type": "int", "default": 1.5}}, "states": {"Idle": {"length": 1}}, "default": "Idle"})",
         {"'parameters.hp.default'", "whole number"}},
        {"no states", R"({"states": {}, "default": "Idle"})", {"'states'"}},
        {"zero length",
         R"({"states": {"Idle": {"length": 0}}, "default": "Idle"})",
         {"'states.Idle.length'"}},
        {"missing length",
         R"({"states": {"Idle": {"loop": true}}, "default": "Idle"})",
         {"'states.Idle'", "length"}},
        {"unknown state field",
         R"({"states": {"Idle": {"length": 1, "lop": true}}, "default": "Idle"})",
         {"'states.Idle.lop'"}},
        {"missing default", R"({"states": {"Idle": {"length": 1}}})", {"'default'"}},
        {"unknown default",
         R"({"states": {"Idle": {"length": 1}}, "default": "Sleep"})",
         {"'default'", "Sleep"}},
        {"unknown target",
         "{" + base + R"(, "transitions": [{"from": "Idle", "to": "Rnu", "when": ["isRunning"]}]})",
         {"'transitions[0].to'", "Rnu"}},
        {"unknown source in a list",
         "{" + base +
             R"(, "transitions": [{"from": ["Idle", "Jmp"], "to": "Run", "when": ["isRunning"]}]})",
         {"'transitions[0].from'", "Jmp"}},
        {"unknown parameter",
         "{" + base + R"(, "transitions": [{"from": "Idle", "to": "Run", "when": ["sprint"]}]})",
         {"'transitions[0].when[0]'", "sprint"}},
        {"compared bool",
         "{" + base +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "when": ["jump", "isRunning > 1"]}]})",
         {"'transitions[0].when[1]'", "isRunning"}},
        {"bool test on a float",
         "{" + base + R"(, "transitions": [{"from": "Idle", "to": "Run", "when": ["not speed"]}]})",
         {"'transitions[0].when[0]'", "speed"}},
        {"unreadable condition",
         "{" + base +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "when": ["speed >= 2"]}]})",
         {"'transitions[0].when[0]'", "speed >= 2"}},
        {"neither condition nor exit time",
         "{" + base + R"(, "transitions": [{"from": "Idle", "to": "Run"}]})",
         {"'transitions[0]'"}},
        {"except without any",
         "{" + base +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "except": ["Run"], "when": ["jump"]}]})",
         {"'transitions[0].except'"}},
        {"negative duration",
         "{" + base +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "when": ["jump"], "duration": -1}]})",
         {"'transitions[0].duration'"}},
        {"second transition",
         "{" + base + R"(, "transitions": [{"from": "Idle", "to": "Run", "when": ["jump"]},
                                           {"from": "Run", "to": "Idle", "exitTime": "end"}]})",
         {"'transitions[1].exitTime'", "number"}},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.file);
        // An empty message means that the faulty controller was accepted; the test stops there and
        // names the case.
        ASSERT_FALSE(message.empty()) << c.what;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
        EXPECT_NE(message.find("animators/Broken.json"), std::string::npos)
            << c.what << ": " << message;
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(message.find(mention), std::string::npos) << c.what << ": " << message;
        }
    }
}

// The fault lies in the scene and not in a controller file, so the message has to lead to the
// object and the component field that hold the name.
TEST_F(AnimatorContentTest, ASceneNamingAMissingControllerNamesTheComponentField) {
    _content.AddScene("Arena", json::parse(R"({"objects": [
        {"name": "Player", "components": [{"type": "Animator", "controller": {"animator": "Ghost"}}]}
    ]})"));
    try {
        // Validation alone finds the missing controller; the scene is never loaded.
        _content.ValidateAll();
        ADD_FAILURE() << "a scene naming a missing controller was accepted";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("'Player'"), std::string::npos) << message;
        EXPECT_NE(message.find("'Animator.controller'"), std::string::npos) << message;
        EXPECT_NE(message.find("Ghost"), std::string::npos) << message;
    }
}

// Uses real files and no fixture, so it registers the asset kind itself. Neither components nor a
// scene manager are needed to read a controller.
TEST(AnimatorContentFiles, AControllerFileOnDiskIsReadAndItsErrorsNameIt) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tossfall-animators-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "animators");
    std::ofstream(root / "animators" / "Door.json") << R"({"parameters": {"open": "bool"},
              "states": {"Shut": {"length": 1}, "Open": {"length": 0.5}}, "default": "Shut",
              "transitions": [{"from": "Shut", "to": "Open", "when": ["open"], "duration": 0.2}]})";
    // Tests "open" without declaring any parameters; the rest of the file is sound, so the
    // condition is the one thing to report.
    std::ofstream(root / "animators" / "Gate.json")
        << R"({"states": {"Shut": {"length": 1}}, "default": "Shut",
              "transitions": [{"from": "Shut", "to": "Shut", "when": ["open"]}]})";

    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::ComponentRegistry registry;
    engine::ContentLibrary content(runtime, registry);
    content.RegisterAssetKind<AnimatorController>();
    // Takes in both files without complaint; Gate fails below, when it is asked for.
    content.Scan(root);
    std::shared_ptr<AnimatorController> door = content.FindAsset<AnimatorController>("Door");
    ASSERT_NE(door, nullptr);
    // An assertion, since the next line reads the first transition.
    ASSERT_EQ(door->Transitions().size(), 1u);
    EXPECT_FLOAT_EQ(door->Transitions()[0].duration, 0.2f);
    try {
        content.FindAsset<AnimatorController>("Gate");
        ADD_FAILURE() << "a controller testing an undeclared parameter was accepted";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        // For a file from disk the message holds its full path, while content added in memory is
        // named by folder and file, as in "animators/Broken.json".
        EXPECT_NE(message.find((root / "animators" / "Gate.json").string()), std::string::npos)
            << message;
        EXPECT_NE(message.find("'transitions[0].when[0]'"), std::string::npos) << message;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
