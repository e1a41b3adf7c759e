#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "UiTestWorld.h"

namespace uitest {
namespace {

// What a script's `press NAME` does: find the element, then touch its centre through
// the input, down now and up on the next frame.
TEST(UiPress, PressingAnElementByNameReachesTheBoundOperation) {
    UiTestWorld world;
    engine::Canvas& canvas = world.MakeCanvas("EndScreen");
    engine::GameObject& panel =
        world.MakeElement("Panel", canvas.GetGameObject(), {360.0f, 640.0f}, {600.0f, 800.0f});
    engine::Button& next = world.MakeButton("NextButton", panel, {450.0f, 150.0f});
    engine::GameObject& logic = world.GetRuntime().CreateObject("Logic");
    Menu& menu = logic.AddComponent<Menu>();
    ASSERT_EQ(next.Bind(logic.GetHandle(), "OpenPage", 3), "");
    world.RunFrames(1);

    const std::optional<glm::vec2> point = world.System().FindPressPoint("NextButton");
    ASSERT_TRUE(point.has_value());
    // Inside the panel, whose bottom-left is at (60, 240).
    EXPECT_EQ(*point, glm::vec2(510.0f, 390.0f));

    world.Queue([p = *point](engine::Input& input) {
        input.FingerDown(0, p);
        input.FingerUp(0, p);
    });
    world.RunFrames(1);
    EXPECT_TRUE(menu.pages.empty());
    world.RunFrames(1);
    EXPECT_EQ(menu.pages, (std::vector<int>{3}));
}

TEST(UiPress, OnlyVisibleEnabledElementsCanBePressed) {
    UiTestWorld world;
    engine::Canvas& canvas = world.MakeCanvas("Menu");
    engine::Button& play = world.MakeButton("Play", canvas.GetGameObject(), {360.0f, 640.0f});
    world.MakeElement("Spacer", canvas.GetGameObject(), {100.0f, 100.0f}, {10.0f, 10.0f});
    world.RunFrames(1);
    EXPECT_TRUE(world.System().FindPressPoint("Play").has_value());
    EXPECT_FALSE(world.System().FindPressPoint("Nobody").has_value());
    // An element with nothing to show or press.
    EXPECT_FALSE(world.System().FindPressPoint("Spacer").has_value());

    canvas.SetEnabled(false);
    EXPECT_FALSE(world.System().FindPressPoint("Play").has_value());
    canvas.SetEnabled(true);
    play.GetGameObject().SetActive(false);
    EXPECT_FALSE(world.System().FindPressPoint("Play").has_value());
    play.GetGameObject().SetActive(true);
    play.SetEnabled(false);
    play.GetGameObject().GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_FALSE(world.System().FindPressPoint("Play").has_value());
    // A greyed button is still there to be pressed; the press then does nothing.
    play.SetEnabled(true);
    play.interactable = false;
    EXPECT_TRUE(world.System().FindPressPoint("Play").has_value());
}

// A press is checked against where a finger at the element's centre really goes: what
// covers it is named, and a tap there clicks exactly when the press says it reaches.
TEST(UiPress, APressThatCannotReachItsButtonNamesWhatIsInTheWay) {
    UiTestWorld world;
    engine::Canvas& menuCanvas = world.MakeCanvas("Menu");
    engine::Button& play = world.MakeButton("Play", menuCanvas.GetGameObject(), {360.0f, 640.0f});
    engine::GameObject& logic = world.GetRuntime().CreateObject("Logic");
    Menu& menu = logic.AddComponent<Menu>();
    ASSERT_EQ(play.Bind(logic.GetHandle(), "Play"), "");
    // The button's own icon takes the touch for it.
    world.MakeElement("PlayIcon", play.GetGameObject(), {100.0f, 50.0f}, {40.0f, 40.0f})
        .AddComponent<engine::Image>();
    engine::Canvas& loader = world.MakeCanvas("LoaderCanvas", 10);
    engine::GameObject& cover =
        world.MakeElement("Loaderbg", loader.GetGameObject(), {360.0f, 640.0f}, {720.0f, 1280.0f});
    cover.AddComponent<engine::Image>();
    engine::GameObject& badge =
        world.MakeElement("Badge", menuCanvas.GetGameObject(), {360.0f, 640.0f}, {20.0f, 20.0f});
    badge.AddComponent<engine::Image>();
    badge.SetActive(false);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string obstacle;
    };
    const Case cases[] = {
        {"under the loading screen", [] {}, "'Loaderbg' (canvas 'LoaderCanvas') is in the way"},
        {"the loading screen gone", [&] { cover.SetActive(false); }, ""},
        {"not interactable yet", [&] { play.interactable = false; },
         "it does not take taps yet (its button is not interactable)"},
        {"a badge over it on its own canvas",
         [&] {
             play.interactable = true;
             badge.SetActive(true);
         },
         "'Badge' (canvas 'Menu') is in the way"},
        {"a badge that lets touches through",
         [&] { badge.GetComponent<engine::Image>()->raycastTarget = false; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        world.RunFrames(1);
        const engine::UiSystem::PressAim aim = world.System().AimPress("Play");
        ASSERT_TRUE(aim.point.has_value());
        EXPECT_EQ(aim.obstacle, c.obstacle);
        const int playsBefore = menu.plays;
        world.Tap(*aim.point);
        EXPECT_EQ(menu.plays - playsBefore, aim.Reaches() ? 1 : 0);
    }
    EXPECT_FALSE(world.System().AimPress("Nobody").point.has_value());
}

}  // namespace
}  // namespace uitest
