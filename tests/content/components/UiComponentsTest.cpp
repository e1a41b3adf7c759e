/*
 * Loads a menu screen from JSON and checks that its buttons call the component operations the file
 * binds them to, and that faulty bindings are rejected. MenuScene supplies the fixed part of the
 * screen and PlayButton the one button that varies, so each test states only its binding. The
 * fixture loads the result into a UiTestWorld, where taps go in and draw commands and the Menu's
 * recorded calls come out. Error cases go through LoadError, which turns the exception into text
 * to search.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/components/UiComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTestWorld.h"

namespace uitest {
namespace {

using nlohmann::json;

// A menu screen as a scene file writes it: a canvas with two buttons bound to the
// operations of a Menu component on another object.
json MenuScene(const json& playButton) {
    // In a JSON Patch path, "-" means the position after the last element. The button is thus
    // appended to the children of object 1, MenuCanvas, which gives it the path MenuCanvas/Play
    // that the error tests look for.
    return json::parse(R"({"objects": [
        {"name": "MenuLogic", "id": "menu", "components": [{"type": "Menu"}]},
        {"name": "MenuCanvas", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [
            {"name": "Title", "components": [
                {"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
                 "anchoredPosition": [0, -80], "size": [600, 120]},
                {"type": "Text", "text": "TOSSFALL", "fontSize": 72, "bold": true,
                 "color": "#FFD23F", "outlineWidth": 4, "alignment": "center"}]},
            {"name": "Page2", "components": [
                {"type": "RectTransform", "anchoredPosition": [0, -200], "size": [200, 100]},
                {"type": "Image", "color": "#3FA7FF", "cornerRadius": 24, "shade": 0.2},
                {"type": "Button", "target": {"object": "menu"}, "method": "OpenPage",
                 "argument": 2}]}
        ]}
    ]})")
        .patch(json::array(
            {{{"op", "add"}, {"path", "/objects/1/children/-"}, {"value", playButton}}}));
}

// Builds the Play object with the given binding fields on its Button. It sets no anchor or
// position, and the tests reach it by tapping (360, 640).
json PlayButton(const json& button) {
    json play = json::parse(R"({"name": "Play", "components": [
        {"type": "RectTransform", "size": [300, 120]},
        {"type": "Image", "color": "#4CD964", "cornerRadius": 30, "sprite": "Check"}]})");
    json component = {{"type", "Button"}};
    // Copies the caller's keys over the component, so "type" stays as set above unless the caller
    // passes one too.
    component.update(button);
    play["components"].push_back(component);
    return play;
}

class UiContent : public ::testing::Test {
protected:
    UiContent() {
        _registry.Register<Menu>("Menu");
        engine::RegisterUiComponents(_registry);
        engine::Scenes(_world.GetRuntime()).BuildScenesFrom(_library);
    }

    // Adds the scene, loads it at once and makes it the active one. A content error leaves through
    // here, before the scene is made active.
    void Load(const json& scene) {
        _library.AddScene("MainMenu", scene);
        engine::Scene& loaded = Scenes(_world.GetRuntime()).LoadSceneImmediately("MainMenu");
        Scenes(_world.GetRuntime()).SetActiveScene(loaded);
    }
    // Returns the message of a failed load, or an empty string if the load succeeds, in which case
    // the callers' searches for text fail. Exceptions of other types are not caught.
    std::string LoadError(const json& scene) {
        try {
            Load(scene);
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return "";
    }
    // Dereferences the lookup unchecked, so call it only after a scene with a Menu has loaded.
    Menu& TheMenu() { return *_world.GetRuntime().FindComponent<Menu>(); }

    UiTestWorld _world;
    engine::ComponentRegistry _registry;
    // Needs both the world's runtime and the registry, so it has to be declared after them.
    engine::ContentLibrary _library{_world.GetRuntime(), _registry};
};

TEST_F(UiContent, ButtonsCallTheOperationsTheFileBindsThemTo) {
    Load(MenuScene(PlayButton({{"target", {{"object", "menu"}}}, {"method", "Play"}})));
    // The first tap lands on Play. The next two are 200 lower, at 640 - 200 = 440, where Page2's
    // anchoredPosition puts it, and each one passes the file's argument of 2.
    _world.Tap({360.0f, 640.0f});
    _world.Tap({360.0f, 440.0f});
    _world.Tap({360.0f, 440.0f});
    EXPECT_EQ(TheMenu().plays, 1);
    EXPECT_EQ(TheMenu().pages, (std::vector<int>{2, 2}));

    // The file's fields reach the drawing.
    const engine::UiDrawCommand* title = _world.Drawn("Title").at(0);
    ASSERT_NE(title->Label(), nullptr);
    EXPECT_EQ(title->Label()->text, "TOSSFALL");
    EXPECT_TRUE(title->Label()->bold);
    EXPECT_FLOAT_EQ(title->Label()->fontSize, 72.0f);
    // The title is 600 wide and centred on x 360, so it spans 60 to 660. It hangs 80 below the top
    // edge and is 120 high, so it spans 80 to 200: drawn rectangles count y downwards, whereas tap
    // positions count it upwards.
    EXPECT_EQ(title->Label()->rect, (engine::UiRect{{60.0f, 80.0f}, {660.0f, 200.0f}}));
    EXPECT_EQ(_world.DrawnShape("Play")->sprite, "Check");
}

TEST_F(UiContent, AnInteractableFlagOfFalseFromTheFileIgnoresTouches) {
    Load(MenuScene(PlayButton(
        {{"target", {{"object", "menu"}}}, {"method", "Play"}, {"interactable", false}})));
    // This is the same point that triggers Play in the test above, so only the flag can account
    // for the missing call.
    _world.Tap({360.0f, 640.0f});
    EXPECT_EQ(TheMenu().plays, 0);
}

// One faulty binding: a label for test output, the Button fields to merge in, the field the error
// must name and part of its message.
struct BindingError {
    const char* what;
    json button;
    const char* field;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as BindingError.
void PrintTo(const BindingError& c, std::ostream* out) {
    *out << c.what;
}

class UiBindingErrors : public UiContent, public ::testing::WithParamInterface<BindingError> {};

TEST_P(UiBindingErrors, FailTheLoadNamingFileObjectAndField) {
    const BindingError& c = GetParam();
    const std::string error = LoadError(MenuScene(PlayButton(c.button)));
    EXPECT_NE(error.find("scenes/MainMenu.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object 'MenuCanvas/Play'"), std::string::npos) << error;
    // The closing quote is part of the search, so a longer field name that merely starts the same
    // way does not match.
    EXPECT_NE(error.find(std::string("field '") + c.field + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Nothing of the failed file is left behind.
    EXPECT_EQ(_world.GetRuntime().FindComponent<Menu>(), nullptr);
}

// A missing, unwanted or wrongly typed argument is reported against Button.target, since it only
// fails to suit the chosen operation. The array [1, 2] can suit none, so it alone is reported
// against Button.argument. Title has no operations of its own, which is why its message offers
// just SetActive.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiBindingErrors,
    ::testing::Values(
        BindingError{
            "unknown method",
            {{"target", {{"object", "menu"}}}, {"method", "Jump"}},
            "Button.target",
            "'MenuLogic' offers no operation 'Jump' (it offers OpenPage, Play, SetActive)"},
        BindingError{"target with only the built-in operations",
                     {{"target", {{"object", "Title"}}}, {"method", "Play"}},
                     "Button.target",
                     "offers no operation 'Play' (it offers SetActive)"},
        BindingError{"missing argument",
                     {{"target", {{"object", "menu"}}}, {"method", "OpenPage"}},
                     "Button.target",
                     "takes a whole number as its argument"},
        BindingError{
            "argument of the wrong kind",
            {{"target", {{"object", "menu"}}}, {"method", "OpenPage"}, {"argument", "two"}},
            "Button.target",
            "takes a whole number as its argument"},
        BindingError{"argument to an operation that takes none",
                     {{"target", {{"object", "menu"}}}, {"method", "Play"}, {"argument", 1}},
                     "Button.target",
                     "takes no argument"},
        BindingError{"argument that is no value",
                     {{"target", {{"object", "menu"}}}, {"method", "Play"}, {"argument", {1, 2}}},
                     "Button.argument",
                     "expected a number, true or false, or a text"},
        BindingError{"target that is not there",
                     {{"target", {{"object", "nobody"}}}, {"method", "Play"}},
                     "Button.target",
                     "no object with that id or name"}));

TEST_F(UiContent, AnyObjectCanBeShownOrHiddenByAButton) {
    Load(MenuScene(PlayButton(
        {{"target", {{"object", "Title"}}}, {"method", "SetActive"}, {"argument", false}})));
    // Looked up before the tap, so the test does not depend on whether a hidden object can still
    // be found by name.
    engine::GameObject* title = _world.GetRuntime().FindByName("Title");
    ASSERT_NE(title, nullptr);
    _world.Tap({360.0f, 640.0f});
    EXPECT_FALSE(title->ActiveSelf());
    EXPECT_TRUE(_world.Drawn("Title").empty());
}

TEST_F(UiContent, ValidationCatchesABadBindingWithoutWakingAnything) {
    _library.AddScene(
        "MainMenu", MenuScene(PlayButton({{"target", {{"object", "menu"}}}, {"method", "Jump"}})));
    // Adding the scene stays outside EXPECT_THROW, so the error has to come from validation, with
    // no load taking place.
    EXPECT_THROW(_library.ValidateAll(), engine::ContentError);
}

}  // namespace
}  // namespace uitest
