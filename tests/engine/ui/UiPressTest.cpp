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

}  // namespace
}  // namespace uitest
