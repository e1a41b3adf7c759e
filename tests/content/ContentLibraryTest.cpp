/*
 * Builds scenes, templates and materials from JSON text and checks what the engine makes of them,
 * in live objects or in the wording of a ContentError. The fixture registers two small component
 * types, and its tests add content in memory, then either load a scene and inspect the objects or
 * call ValidateAll, which needs no scene manager. Component types have to be registered before
 * content that names them is loaded or validated. Errors in added content surface at that later
 * step, not when it is added. The tests outside the fixture work on files in the temporary folder
 * or hand text straight to ParseJson.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/MaterialAsset.h"
#include "engine/core/JsonNesting.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Color;
using engine::ContentError;
using engine::GameObject;
using engine::Handle;
using nlohmann::json;

// The file spells these as the words "calm" and "angry", bound in the fixture's constructor; a
// word outside that list is an error that recites the list.
enum class Mood { Calm, Angry };

// Carries one field of each kind that the registry binds here. The defaults written below differ
// from the values in the first test's scene, so a field that the loader skipped shows up as a
// wrong value.
class Spinner : public engine::Component {
public:
    float speed = 1.0f;
    int turns = 0;
    bool clockwise = false;
    std::string label;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    // The file gives an object's id or name, as in { "object": "door" }; the loader turns it into
    // a handle to the live object.
    Handle<GameObject> target;
    engine::TemplateRef spawn;
    std::shared_ptr<engine::Material> material;

    // What the creation step saw, to show fields are set before it runs.
    float speedSeenInAwake = -1.0f;
    bool targetSetInAwake = false;
    // A count rather than a flag, so that a test can tell "not yet woken" (0) from "woken exactly
    // once" (1).
    int awakeCount = 0;

    // Copies the field values as they stand at this moment. A loader that filled the fields
    // afterwards would leave speedSeenInAwake at the default 1 instead of the value in the file.
    void Awake() override {
        ++awakeCount;
        speedSeenInAwake = speed;
        targetSetInAwake = static_cast<bool>(target);
    }
};

class Follower : public engine::Component {
public:
    // The file names an object, but the handle points to the Spinner on it. Naming an object that
    // has no Spinner is a content error.
    Handle<Spinner> leader;
};

// Gives each test a fresh runtime, registry and library, so content and types added by one test
// are not seen by the next.
class ContentLibraryTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the library has to see types that are registered
    // after its own construction.
    ContentLibraryTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        // The strings are the keys that a scene file uses. The three members that Awake fills are
        // left out on purpose: naming them in a file would be an unknown field.
        _registry.Register<Spinner>("Spinner")
            .Field("speed", &Spinner::speed)
            .Field("turns", &Spinner::turns)
            .Field("clockwise", &Spinner::clockwise)
            .Field("label", &Spinner::label)
            .Field("axis", &Spinner::axis)
            .Field("tint", &Spinner::tint)
            .Enum("mood", &Spinner::mood, {{"calm", Mood::Calm}, {"angry", Mood::Angry}})
            .Field("steps", &Spinner::steps)
            .Field("target", &Spinner::target)
            .Field("spawn", &Spinner::spawn)
            .Field("material", &Spinner::material);
        _registry.Register<Follower>("Follower").Field("leader", &Follower::leader);
    }

    // Loads the scene and also makes it the active one, because template copies made later go into
    // the active scene.
    engine::Scene& Load(const std::string& name) {
        engine::Scene& scene = Scenes(_runtime).LoadSceneImmediately(name);
        Scenes(_runtime).SetActiveScene(scene);
        return scene;
    }

    // The order of these four matters: the library is built from the runtime and the registry, and
    // the scene manager from the runtime and the library. Members are built from top to bottom and
    // destroyed in reverse, so moving one up would hand out a reference to an object that does not
    // exist yet.
    engine::Runtime _runtime;
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
    engine::SceneManager _scenes{_runtime, _content};
};

// The material, the template and the door are there so that the three kinds of reference in
// Spinner have something to resolve to.
TEST_F(ContentLibraryTest, EveryFieldKindIsReadFromTheFile) {
    _content.AddAsset(
        "materials", "Sky",
        json::parse(R"({"color": "#336699", "colors": {"_SkyColor2": [1, 0.5, 0]}})"));
    _content.AddTemplate("Coin", json{{"name", "Coin"}});
    // The door's id is "door" and its name "Door"; the target uses the id, so this also covers
    // finding an object by id.
    _content.AddScene("Level", json::parse(R"({
      "objects": [
        { "name": "Door", "id": "door" },
        { "name": "Wheel", "tag": "Prop", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [ { "type": "Spinner", "speed": 2.5, "turns": 3, "clockwise": true, "label": "big",
                            "axis": [1, 0, 0], "tint": "#FF000080", "mood": "angry", "steps": [1, 2, 3],
                            "target": { "object": "door" }, "spawn": { "template": "Coin" },
                            "material": { "material": "Sky" } } ] }
      ] })"));
    Load("Level");
    // Finding the object by tag shows that the tag was read as well.
    GameObject* wheel = _runtime.FindWithTag("Prop");
    ASSERT_NE(wheel, nullptr);
    const Spinner& spinner = *wheel->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(spinner.speed, 2.5f);
    EXPECT_EQ(spinner.turns, 3);
    EXPECT_TRUE(spinner.clockwise);
    EXPECT_EQ(spinner.label, "big");
    EXPECT_EQ(spinner.axis, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(spinner.tint.r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128, so alpha is 128 / 255, about 0.502.
    EXPECT_NEAR(spinner.tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(spinner.mood, Mood::Angry);
    EXPECT_EQ(spinner.steps, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(spinner.target);
    EXPECT_EQ(spinner.target->Name(), "Door");
    ASSERT_NE(spinner.spawn, nullptr);
    EXPECT_EQ(spinner.spawn->Name(), "Coin");
    ASSERT_NE(spinner.material, nullptr);
    // The blue part of #336699 is 0x99 = 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(spinner.material->GetMainColor().b, 0.6f, 1e-6);
    // A colour may also be written as an array of fractions; the green part of [1, 0.5, 0] is
    // taken as it stands.
    EXPECT_FLOAT_EQ(spinner.material->GetColor("_SkyColor2").g, 0.5f);
    EXPECT_EQ(wheel->Position(), glm::vec3(1, 2, 3));
    // The file gives Euler angles in degrees. The tolerance allows for rounding when the angle is
    // read back.
    EXPECT_NEAR(wheel->EulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(wheel->LocalScale(), glm::vec3(2, 2, 2));
}

// Covers a word that is given, a missing one, which falls back to Mesh, and an unknown one, which
// is refused.
TEST_F(ContentLibraryTest, MaterialsTakeTheirTextureSpaceFromTheFile) {
    _content.AddAsset("materials", "Floor",
                      json::parse(R"({"texture": "checker", "textureSpace": "world"})"));
    _content.AddAsset("materials", "Plain", json::parse(R"({"color": "#FFFFFF"})"));
    // Adding the bad material does not fail; the error comes when FindAsset reads it below.
    _content.AddAsset("materials", "Odd", json::parse(R"({"textureSpace": "sideways"})"));
    using Space = engine::Material::TextureSpace;
    EXPECT_EQ(_content.FindAsset<engine::Material>("Floor")->GetTextureSpace(), Space::World);
    EXPECT_EQ(_content.FindAsset<engine::Material>("Plain")->GetTextureSpace(), Space::Mesh);
    try {
        _content.FindAsset<engine::Material>("Odd");
        // Reached only if FindAsset did not throw, so a silent acceptance fails the test.
        ADD_FAILURE() << "an unknown texture space was accepted";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("textureSpace"), std::string::npos)
            << error.what();
    }
}

// A refers to B and B refers back to A, so no creation order could satisfy both references if they
// were resolved object by object. Both objects have to exist before references are set, and
// references have to be set before Awake.
TEST_F(ContentLibraryTest, FieldsAndReferencesAreSetBeforeAnyCreationStep) {
    // The reference points forward, to an object later in the file.
    _content.AddScene("Level", json::parse(R"({
      "objects": [
        { "name": "A", "components": [ { "type": "Spinner", "speed": 7, "target": { "object": "B" } } ] },
        { "name": "B", "components": [ { "type": "Follower", "leader": { "object": "A" } } ] }
      ] })"));
    Load("Level");
    const Spinner* spinner = _runtime.FindComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    // 7 comes from the file; -1 would mean that Awake never ran, and 1 that it ran before the
    // field was set.
    EXPECT_FLOAT_EQ(spinner->speedSeenInAwake, 7.0f);
    EXPECT_TRUE(spinner->targetSetInAwake);
    const Follower* follower = _runtime.FindComponent<Follower>();
    ASSERT_NE(follower, nullptr);
    // Compares addresses: the handle must lead to the very Spinner on A, not to an equal one.
    EXPECT_EQ(follower->leader.Get(), spinner);
}

TEST_F(ContentLibraryTest, ChildrenAreParentedAndInactiveObjectsDoNotWake) {
    _content.AddScene("Level", json::parse(R"({
      "objects": [
        { "name": "Root", "position": [10, 0, 0], "children": [
            { "name": "Hidden", "active": false, "position": [1, 0, 0],
              "components": [ { "type": "Spinner" } ] } ] }
      ] })"));
    engine::Scene& scene = Load("Level");
    GameObject* root = scene.RootObjects().at(0);
    ASSERT_EQ(root->Children().size(), 1u);
    GameObject* hidden = root->Children()[0];
    // The child's position in the file is relative to its parent: 10 + 1 = 11 along x.
    EXPECT_EQ(hidden->Position(), glm::vec3(11, 0, 0));
    // The component exists although its object is inactive; only its Awake is held back.
    EXPECT_EQ(hidden->GetComponent<Spinner>()->awakeCount, 0);
    // Activation runs the postponed Awake within this call, with no frame in between.
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<Spinner>()->awakeCount, 1);
}

TEST_F(ContentLibraryTest, TemplateCopiesWakeAtOnceWhereTheyAreAsked) {
    // The target names the template's own child. Each copy has to resolve it to its own Hub, not
    // to one shared by the copies.
    _content.AddTemplate("Wheel", json::parse(R"({
      "name": "Wheel", "position": [0, 5, 0], "rotation": [0, 30, 0],
      "components": [ { "type": "Spinner", "speed": 4, "target": { "object": "Hub" } } ],
      "children": [ { "name": "Hub" } ] })"));
    // No content of this name is added here; the load is needed for an active scene that receives
    // the copies.
    Load("Empty");
    const engine::TemplateRef wheel = _content.FindTemplate("Wheel");
    ASSERT_NE(wheel, nullptr);

    // Without arguments the copy takes the position and rotation written in the template.
    GameObject& own = wheel->Instantiate();
    const Spinner* spinner = own.GetComponent<Spinner>();
    // No frame has run since Instantiate, so Awake must have happened inside that call.
    EXPECT_EQ(spinner->awakeCount, 1);
    EXPECT_FLOAT_EQ(spinner->speedSeenInAwake, 4.0f);
    // The copy's references point into the copy itself.
    EXPECT_EQ(spinner->target.Get(), own.Children().at(0));
    EXPECT_EQ(own.Position(), glm::vec3(0, 5, 0));
    EXPECT_NEAR(own.EulerAngles().y, 30.0f, 1e-3);

    const glm::quat facingBack = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    // A given placement replaces the template's own instead of adding to it: y ends at 0, not 5,
    // and the turn is 180 degrees, not 210.
    GameObject& placed = wheel->Instantiate(glm::vec3(3, 0, -2), facingBack);
    EXPECT_EQ(placed.Position(), glm::vec3(3, 0, -2));
    EXPECT_NEAR(placed.EulerAngles().y, 180.0f, 1e-3);
    // Two copies must not share a Hub, or moving one wheel's target would move the other's.
    EXPECT_NE(placed.GetComponent<Spinner>()->target.Get(), spinner->target.Get());
    EXPECT_EQ(&placed.OwnerScene(), &Scenes(_runtime).ActiveScene());
}

TEST_F(ContentLibraryTest, SceneCopiesOfTemplatesTakeOverridesAndTheirOwnTransform) {
    _content.AddTemplate("Wheel", json::parse(R"({
      "name": "Wheel", "tag": "Prop", "components": [ { "type": "Spinner", "speed": 4 } ] })"));
    // Overrides are grouped by component type and change single fields. The overriding target
    // names an object of the scene, which the template itself could not know, and the Watcher
    // finds the copy by its new name.
    _content.AddScene("Level", json::parse(R"({
      "objects": [
        { "name": "Goal", "id": "goal" },
        { "template": "Wheel", "name": "Wheel #2", "position": [0, 0, 9],
          "overrides": { "Spinner": { "speed": 9, "target": { "object": "goal" } } } },
        { "name": "Watcher", "components": [ { "type": "Follower", "leader": { "object": "Wheel #2" } } ] }
      ] })"));
    Load("Level");
    GameObject* wheel = _runtime.FindByName("Wheel #2");
    ASSERT_NE(wheel, nullptr);
    // The scene entry gives no tag, so the template's tag stays.
    EXPECT_EQ(wheel->Tag(), "Prop");
    EXPECT_EQ(wheel->Position(), glm::vec3(0, 0, 9));
    const Spinner* spinner = wheel->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(spinner->speed, 9.0f);
    // The override has to be applied before Awake; applying it afterwards would leave the
    // template's 4 here.
    EXPECT_FLOAT_EQ(spinner->speedSeenInAwake, 9.0f);
    EXPECT_EQ(spinner->target->Name(), "Goal");
    EXPECT_EQ(_runtime.FindComponent<Follower>()->leader.Get(), spinner);
}

// Each case holds one mistake and the pieces of text that its message must contain. Whole messages
// are not compared, so the wording around those pieces may change.
TEST_F(ContentLibraryTest, ErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* what;
        const char* scene;
        // Every piece must occur in the message; their order is not checked.
        std::vector<std::string> mentions;
    };
    // In the number cases, 1e10 is far above the limit of 10000 and is printed in full. -1e39 fits
    // a double but not a float, whose largest value is about 3.4e38, so it arrives as -inf. A
    // scale of 1e4 exceeds the separate limit of 1000. For an object inside another, the message
    // gives the path, as in 'Box/Lid'.
    const Case cases[] = {
        {"unknown component",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Wobbler"}]}]})",
         {"scenes/Broken.json", "'Crate'", "Wobbler"}},
        {"unknown field",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Spinner", "sped": 1}]}]})",
         {"scenes/Broken.json", "'Crate'", "'Spinner.sped'"}},
        {"unknown object key",
         R"({"objects": [{"name": "Crate", "colour": "red"}]})",
         {"scenes/Broken.json", "'Crate'", "'colour'"}},
        {"wrong type",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Spinner", "speed": "fast"}]}]})",
         {"'Crate'", "'Spinner.speed'", "number", "fast"}},
        {"fraction for a whole number",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Spinner", "turns": 1.5}]}]})",
         {"'Spinner.turns'", "whole number"}},
        {"bad enumeration word",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Spinner", "mood": "sleepy"}]}]})",
         {"'Spinner.mood'", "calm, angry"}},
        {"dangling reference",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Spinner", "target": {"object": "nowhere"}}]}]})",
         {"'Crate'", "'Spinner.target'", "nowhere"}},
        {"reference to an object without the component",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Follower", "leader": {"object": "A"}}]}]})",
         {"'B'", "'Follower.leader'", "'A'"}},
        {"missing template",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Spinner", "spawn": {"template": "Ghost"}}]}]})",
         {"'Spinner.spawn'", "Ghost"}},
        {"ambiguous name",
         R"({"objects": [{"name": "Twin"}, {"name": "Twin"},
            {"name": "C", "components": [{"type": "Spinner", "target": {"object": "Twin"}}]}]})",
         {"'C'", "ambiguous"}},
        {"child object path",
         R"({"objects": [{"name": "Box", "children": [{"name": "Lid", "scale": [1, 2]}]}]})",
         {"'Box/Lid'", "'scale'"}},
        {"position far from the origin",
         R"({"objects": [{"name": "Floor", "position": [1e10, 1e10, -1e10]}]})",
         {"'Floor'", "'position'", "x = 10000000000", "limit of ±10000 m"}},
        {"position beyond a float",
         R"({"objects": [{"name": "Floor", "position": [0, 0, -1e39]}]})",
         {"'Floor'", "'position'", "z = -inf"}},
        {"huge scale",
         R"({"objects": [{"name": "Floor", "scale": [1e4, 1, 1e4]}]})",
         {"'Floor'", "'scale'", "x = 10000", "limit of ±1000"}},
    };
    for (const Case& c : cases) {
        // A new runtime and library per case keep the previous "Broken" scene out of this one's
        // validation; the registry is shared, since the types stay the same.
        engine::Runtime runtime;
        runtime.GetLog().SetEchoToStandardError(false);
        engine::ContentLibrary content(runtime, _registry);
        content.AddScene("Broken", json::parse(c.scene));
        // Stays empty if nothing is thrown, which the assertion after the try block reports with
        // the name of the case.
        std::string message;
        try {
            content.ValidateAll();
        } catch (const ContentError& error) {
            message = error.what();
        }
        ASSERT_FALSE(message.empty()) << c.what;
        // A content error must fit on one line.
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(message.find(mention), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST_F(ContentLibraryTest, TransformsInsideTheLimitsAreTaken) {
    // As far and as large as the shipped levels go, and then some.
    _content.AddScene("Wide", json::parse(R"({"objects": [
        {"name": "Backdrop", "position": [12.5, -3, 150], "scale": [285, 1, 396]},
        {"name": "Edge", "position": [-10000, 10000, 9999.5], "scale": [-1000, 0, 1000]}]})"));
    // The limits themselves are allowed: positions of exactly -10000 and 10000 and scales of -1000
    // and 1000 pass, and so does a scale of 0.
    EXPECT_NO_THROW(_content.ValidateAll());
}

// A wheel turns on its axle and throws what it spawns: rules no one field can check.
class Wheel : public engine::Component {
public:
    // Null until a file sets it. Leaving it unset is no loading error, but the Needs rule makes
    // the validator refuse it.
    engine::TemplateRef spawn;
};

// The same scene goes through both ways: ValidateAll must refuse it and LoadSceneImmediately must
// take it.
TEST_F(ContentLibraryTest, TheValidatorRefusesWhatBreaksARuleThatARunOnlyLogs) {
    // Requires asks for another component on the same object, Needs for a reference that is set.
    // The explanation passed to each ends up at the end of the error message, so changing it here
    // changes the texts expected below.
    _registry.Register<Wheel>("Wheel")
        .Field("spawn", &Wheel::spawn)
        .Requires<Follower>("Follower", "it turns what follows it")
        .Needs("spawn", &Wheel::spawn, "what it throws");
    struct Case {
        const char* what;
        const char* scene;
        std::vector<std::string> mentions;
    };
    // Each scene breaks one rule and keeps the other: the first sets spawn but has no Follower,
    // the second has a Follower but leaves spawn unset.
    const Case cases[] = {
        {"a component the object lacks",
         R"({"objects": [{"name": "Cart", "children": [{"name": "Wheel",
             "components": [{"type": "Wheel", "spawn": {"template": "Thing"}}]}]}]})",
         {"scenes/Rules.json: object 'Cart/Wheel': field 'components': Wheel needs a Follower "
          "on the same object: it turns what follows it"}},
        {"a reference left unset",
         R"({"objects": [{"name": "Wheel", "components": [{"type": "Follower"}, {"type": "Wheel"}]}]})",
         {"scenes/Rules.json: object 'Wheel': field 'Wheel.spawn': must be set: what it throws"}},
    };
    for (const Case& c : cases) {
        engine::Runtime runtime;
        runtime.GetLog().SetEchoToStandardError(false);
        engine::ContentLibrary content(runtime, _registry);
        engine::SceneManager scenes(runtime, content);
        // The first case refers to this template; without it the error would be about a missing
        // template instead of the rule.
        content.AddTemplate("Thing", json::parse(R"({"name": "Thing"})"));
        content.AddScene("Rules", json::parse(c.scene));
        std::string message;
        try {
            content.ValidateAll();
        } catch (const ContentError& error) {
            // If nothing is thrown the message stays empty, and the search below then fails, so no
            // separate check is needed.
            message = error.what();
        }
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(message.find(mention), std::string::npos) << c.what << ": " << message;
        }
        // A run takes the scene as it is: the component copes without, and says so.
        EXPECT_NO_THROW(scenes.LoadSceneImmediately("Rules")) << c.what;
    }
}

// The scene uses the broken template under another name, yet the error must lead to the place to
// be mended: the template's file and the object path inside it, not "Second Cart" in the level.
TEST_F(ContentLibraryTest, ARuleATemplateBreaksIsNamedInTheTemplate) {
    _registry.Register<Wheel>("Wheel").Needs("spawn", &Wheel::spawn, "what it throws");
    _content.AddTemplate("Cart", json::parse(R"({"name": "Cart", "children": [
        {"name": "Wheel", "components": [{"type": "Wheel"}]}]})"));
    _content.AddScene("Level", json::parse(R"({"objects": [
        {"template": "Cart", "name": "Second Cart"}]})"));
    try {
        _content.ValidateAll();
        ADD_FAILURE() << "a wheel with nothing to throw passed";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "templates/Cart.json: object 'Cart/Wheel': field 'Wheel.spawn': must be set: "
                  "what it throws");
    }
}

// Puts a Spinner in a scene and in a template, so that both kinds of content are covered when
// looking for leftovers.
TEST_F(ContentLibraryTest, ValidationRunsNoHookAndLeavesNothingBehind) {
    _content.AddScene(
        "Level",
        json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Spinner"}]}]})"));
    _content.AddTemplate("T", json::parse(R"({"name": "T", "components": [{"type": "Spinner"}]})"));
    _content.ValidateAll();
    // Whatever validation builds in order to check it must be gone when it returns.
    EXPECT_EQ(_runtime.LiveComponentCount(), 0u);
    EXPECT_TRUE(Scenes(_runtime).LoadedScenes().empty());
}

// Expanding Loop would need another Loop inside it without end, so the library has to notice the
// cycle and throw.
TEST_F(ContentLibraryTest, ATemplateThatContainsItselfIsAnErrorNotACrash) {
    _content.AddTemplate("Loop",
                         json::parse(R"({"name": "Loop", "children": [{"template": "Loop"}]})"));
    EXPECT_THROW(_content.ValidateAll(), ContentError);
}

TEST_F(ContentLibraryTest, AFailedLoadLeavesNoHalfBuiltScene) {
    // A is sound and stands before the faulty B, so there is something to take back when the
    // unknown type is met.
    _content.AddScene(
        "Broken", json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Spinner"}]},
                                                             {"name": "B", "components": [{"type": "Nope"}]}]})"));
    EXPECT_THROW(Scenes(_runtime).LoadSceneImmediately("Broken"), ContentError);
    // The scene must not stay registered under its name, and A's Spinner must not outlive the
    // failed load.
    EXPECT_EQ(Scenes(_runtime).GetSceneByName("Broken"), nullptr);
    EXPECT_EQ(_runtime.LiveComponentCount(), 0u);
}

TEST(ContentFiles, FilesOnDiskAreFoundAndBadJsonIsNamed) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tossfall-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Good.json") << R"({"objects": [{"name": "Only"}]})";
    // The comma before the closing brace is the mistake. It stands on the second line, which the
    // message has to name.
    std::ofstream(root / "scenes" / "Bad.json") << "{\"objects\": [\n  {\"name\": \"A\",}\n]}";

    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::ComponentRegistry registry;
    engine::ContentLibrary content(runtime, registry);
    engine::SceneManager scenes(runtime, content);
    // Lists the files without reading them as JSON: the malformed one is a known scene afterwards
    // and fails only when it is loaded.
    content.Scan(root);
    EXPECT_TRUE(scenes.IsKnownScene("Good"));
    EXPECT_TRUE(scenes.IsKnownScene("Bad"));
    EXPECT_FALSE(scenes.IsKnownScene("Missing"));
    EXPECT_EQ(scenes.LoadSceneImmediately("Good").ObjectCount(), 1u);
    try {
        scenes.LoadSceneImmediately("Bad");
        ADD_FAILURE() << "a malformed file loaded";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    }
    // The checks above use EXPECT, which goes on after a failure, so a failed check does not skip
    // this cleanup.
    std::filesystem::remove_all(root);
}

TEST(ContentFiles, AFileLargerThanTheLimitIsRefusedNamingTheFileAndTheLimit) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tossfall-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    const std::string scene = R"({"objects": [{"name": "Only"}]})";
    // Sound JSON, padded with spaces: only the size is wrong.
    const auto write = [&](const std::string& name, std::uintmax_t bytes) {
        // The padding is what is left after the scene's 31 characters: 1048576 - 31 = 1048545
        // spaces. A size below 31 would wrap around, as the subtraction is unsigned. JSON allows
        // trailing blanks, and the stream closes at the end of the statement, so the file is
        // complete before the scan.
        std::ofstream(root / "scenes" / (name + ".json"))
            << scene << std::string(bytes - scene.size(), ' ');
    };
    // These two sizes pin the edge: a file of exactly 1048576 bytes loads, and one byte more is
    // refused.
    write("AtTheLimit", engine::ContentLimits::MaxFileBytes);
    write("OverTheLimit", engine::ContentLimits::MaxFileBytes + 1);

    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::ComponentRegistry registry;
    engine::ContentLibrary content(runtime, registry);
    engine::SceneManager scenes(runtime, content);
    content.Scan(root);
    EXPECT_EQ(scenes.LoadSceneImmediately("AtTheLimit").ObjectCount(), 1u);
    try {
        scenes.LoadSceneImmediately("OverTheLimit");
        ADD_FAILURE() << "a file over the limit loaded";
    } catch (const ContentError& error) {
        // The message gives the number itself, so a change of MaxFileBytes has to be made here
        // too.
        EXPECT_EQ(std::string(error.what()),
                  (root / "scenes" / "OverTheLimit.json").string() +
                      ": larger than the limit of 1048576 bytes for a content file");
    }
    std::filesystem::remove_all(root);
}

// Tells two mistakes apart: a root that exists but is a file, and one that does not exist.
TEST(ContentFiles, ARootThatIsNoFolderIsNamed) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tossfall-file-" + std::to_string(::getpid()));
    std::ofstream(file) << "{}";
    engine::Runtime runtime;
    engine::ComponentRegistry registry;
    engine::ContentLibrary content(runtime, registry);
    const struct {
        std::filesystem::path root;
        std::string message;
    } cases[] = {
        {file, file.string() + ": is a file, not a content folder"},
        {file / "below", (file / "below").string() + ": the content folder does not exist"},
    };
    for (const auto& c : cases) {
        try {
            content.Scan(c.root);
            ADD_FAILURE() << c.root << " was scanned";
        } catch (const ContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    std::filesystem::remove(file);
}

TEST(ContentFiles, TextThatCannotBeUsedIsRefusedInOneLineNamingTheFile) {
    // Puts the given number of nested arrays where a component field's value would stand. The type
    // is never looked up, since ParseJson deals with text alone.
    const auto nested = [](int levels) {
        return R"({"objects": [{"components": [{"type": "Spinner", "speed": )" +
               std::string(levels, '[') + std::string(levels, ']') + "}]}]}";
    };
    // The file itself nests 5 levels around the value.
    EXPECT_NO_THROW(engine::ContentLibrary::ParseJson(nested(engine::MaxJsonNesting - 5), "a"));
    // 1e400 is beyond a double, whose largest value is about 1.8e308, so the JSON parser itself
    // refuses it, whereas 1e39 in the earlier test parses and is caught by the position check.
    const struct {
        std::string text;
        std::string message;
    } refused[] = {
        {nested(100000), "scenes/Bad.json: nests deeper than 64 levels"},
        {R"({"objects": [{"position": [1e400, 0, 0]}]})",
         "scenes/Bad.json: not valid JSON: [json.exception.out_of_range.406] number overflow "
         "parsing '1e400'"},
    };
    for (const auto& example : refused) {
        try {
            // The second argument is the file name that the message starts with; no such file is
            // opened.
            engine::ContentLibrary::ParseJson(example.text, "scenes/Bad.json");
            // Cuts the text short, because the nested example is more than 200000 characters long.
            ADD_FAILURE() << "taken: " << example.text.substr(0, 80);
        } catch (const ContentError& error) {
            EXPECT_EQ(error.what(), example.message);
        }
    }
}

}  // namespace
