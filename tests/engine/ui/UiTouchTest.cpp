/*
 * Follows touches from the finger to the click, and checks what the screen shows meanwhile. Each
 * test builds its own world, queues finger events or taps, runs frames, and then reads click
 * counters, log lines or the shapes of the last frame. The table of cases changes one screen in
 * one way each and expects a click and a drawn button independently. The tests after it cover the
 * look of a button, which pairs of down and up count, the limits of the fill, and what gets
 * logged.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "UiTestWorld.h"

namespace uitest {
namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;
using engine::Image;

// In reference pixels. A button of the default 200 by 100 here covers x 260 to 460 and y 590 to
// 690, so the other touch points used below, (360, 300) and (50, 50), are well outside it.
constexpr glm::vec2 ButtonCentre{360.0f, 640.0f};

// One screen: a canvas holding a button "Play" at the centre, with a label inside it.
struct Screen {
    // These refer to objects owned by the test body, so a Screen must not outlive its world.
    UiTestWorld& world;
    Canvas& canvas;
    Button& button;
    int clicks = 0;
};

// The change is made once the screen is built and before its first frame. The two results are
// separate because neither implies the other: a disabled button is drawn but not clicked, and an
// image filled to 0 is clicked but not drawn.
struct TapCase {
    const char* what;
    std::function<void(Screen&)> change;
    bool clicks;
    bool drawn;
};

// GoogleTest finds this by argument lookup and prints the case by its name in place of raw bytes.
void PrintTo(const TapCase& c, std::ostream* out) {
    *out << c.what;
}

class TapOnButton : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapOnButton, ClicksOnlyWhatIsShownInteractableAndOnTop) {
    const TapCase& c = GetParam();
    UiTestWorld world;
    Canvas& canvas = world.MakeCanvas("Menu");
    Button& button = world.MakeButton("Play", canvas.GetGameObject(), ButtonCentre);
    // The label sits inside the button, so the "as made" case also shows that a child text does
    // not keep the tap from the button.
    GameObject& label = world.GetRuntime().CreateObject("Label");
    label.SetParent(&button.GetGameObject(), false);
    label.AddComponent<engine::Text>().SetAuthoredText("PLAY");
    Screen screen{world, canvas, button};
    // Holds the screen by reference, so clicks land in the same counter that is checked after the
    // tap.
    button.Clicked.Subscribe([&screen] { ++screen.clicks; });
    c.change(screen);

    world.Tap(ButtonCentre);
    EXPECT_EQ(screen.clicks, c.clicks ? 1 : 0) << c.what;
    // Drawn means that a shape was sent to the backend, not that it can be seen: a button wholly
    // under a cover still counts as drawn.
    EXPECT_EQ(world.DrawnShape("Play") != nullptr, c.drawn) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapOnButton,
    ::testing::Values(
        TapCase{"as made", [](Screen&) {}, true, true},
        TapCase{"not interactable", [](Screen& s) { s.button.interactable = false; }, false, true},
        TapCase{"button component disabled", [](Screen& s) { s.button.SetEnabled(false); }, false,
                true},
        TapCase{"canvas disabled", [](Screen& s) { s.canvas.SetEnabled(false); }, false, false},
        TapCase{"canvas object hidden",
                [](Screen& s) { s.canvas.GetGameObject().SetActive(false); }, false, false},
        TapCase{"button object hidden",
                [](Screen& s) { s.button.GetGameObject().SetActive(false); }, false, false},
        // An empty bar still takes touches on its whole rectangle.
        TapCase{
            "image filled to 0",
            [](Screen& s) { s.button.GetGameObject().GetComponent<Image>()->fillAmount = 0.0f; },
            true, false},
        TapCase{"covered by a later panel",
                [](Screen& s) {
                    // Made after the button under the same parent, so it lies on top, and at 400
                    // by 400 it covers the whole button.
                    s.world
                        .MakeElement("Cover", s.canvas.GetGameObject(), ButtonCentre,
                                     {400.0f, 400.0f})
                        .AddComponent<Image>();
                },
                false, true},
        TapCase{"covered by a panel that is no raycast target",
                [](Screen& s) {
                    s.world
                        .MakeElement("Cover", s.canvas.GetGameObject(), ButtonCentre,
                                     {400.0f, 400.0f})
                        .AddComponent<Image>()
                        .raycastTarget = false;
                },
                true, true},
        TapCase{"covered by a canvas sorted above",
                [](Screen& s) {
                    // Sort order 1 puts this canvas above "Menu", which has the default 0.
                    Canvas& popup = s.world.MakeCanvas("Popup", 1);
                    s.world
                        .MakeElement("Cover", popup.GetGameObject(), ButtonCentre, {400.0f, 400.0f})
                        .AddComponent<Image>();
                },
                false, true},
        TapCase{"a canvas sorted below has a panel there",
                [](Screen& s) {
                    // This canvas is made after "Menu", yet -1 puts it below: the sort order
                    // decides, not the order of making.
                    Canvas& backdrop = s.world.MakeCanvas("Backdrop", -1);
                    s.world
                        .MakeElement("Cover", backdrop.GetGameObject(), ButtonCentre,
                                     {400.0f, 400.0f})
                        .AddComponent<Image>();
                },
                true, true},
        TapCase{"inside a disabled nested canvas",
                [](Screen& s) {
                    GameObject& shop = s.world.GetRuntime().CreateObject("Shop");
                    shop.SetParent(&s.canvas.GetGameObject(), false);
                    shop.AddComponent<Canvas>().SetEnabled(false);
                    // The button moves under a canvas that is disabled while the outer one stays
                    // enabled. One disabled canvas on the way up is enough to hide it and stop its
                    // taps.
                    s.button.GetGameObject().SetParent(&shop, false);
                },
                false, false}));

TEST(UiTouch, AButtonThatCannotBePressedLooksGreyAndAPressedOneLooksPushed) {
    UiTestWorld world;
    Canvas& canvas = world.MakeCanvas("Menu");
    Button& button = world.MakeButton("Play", canvas.GetGameObject(), ButtonCentre);
    // The channels are uneven on purpose: green is 0.6 above red, so a loss of colour can be
    // measured as a smaller gap.
    button.GetGameObject().GetComponent<Image>()->color = {0.2f, 0.8f, 0.3f, 1.0f};
    world.RunFrames(1);
    // Copied, not kept as a pointer, because the shape belongs to the last frame and is compared
    // with those of later frames.
    const engine::UiShape normal = *world.DrawnShape("Play");

    button.interactable = false;
    world.RunFrames(1);
    const engine::UiShape greyed = *world.DrawnShape("Play");
    EXPECT_LT(greyed.color.g, normal.color.g);
    // Less colourful: the channels move towards each other.
    EXPECT_LT(greyed.color.g - greyed.color.r, normal.color.g - normal.color.r);

    button.interactable = true;
    world.Queue([](engine::Input& input) { input.FingerDown(0, ButtonCentre); });
    // No up is queued, so the finger is still down after both frames and the shape drawn is that
    // of a held button.
    world.RunFrames(2);
    const engine::UiShape held = *world.DrawnShape("Play");
    EXPECT_TRUE(button.IsPressed());
    EXPECT_LT(held.rect.Size().x, normal.rect.Size().x);
    // The held button shrinks around its own centre, so it does not seem to move.
    EXPECT_EQ(held.rect.Center(), normal.rect.Center());
    EXPECT_LT(held.color.g, normal.color.g);

    world.Queue([](engine::Input& input) { input.FingerUp(0, ButtonCentre); });
    world.RunFrames(2);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(world.DrawnShape("Play")->rect, normal.rect);
}

TEST(UiTouch, AClickNeedsTheFingerToGoDownAndComeUpOnTheSameButton) {
    UiTestWorld world;
    Canvas& canvas = world.MakeCanvas("Menu");
    Button& play = world.MakeButton("Play", canvas.GetGameObject(), ButtonCentre);
    Button& shop = world.MakeButton("Shop", canvas.GetGameObject(), {360.0f, 300.0f});
    int playClicks = 0;
    int shopClicks = 0;
    play.Clicked.Subscribe([&] { ++playClicks; });
    shop.Clicked.Subscribe([&] { ++shopClicks; });

    // Slides off the button: not a click, and it no longer looks pressed.
    world.Queue([](engine::Input& input) { input.FingerDown(0, ButtonCentre); });
    world.RunFrames(1);
    // This is the centre of "Shop", so the finger goes from one button onto the other. The release
    // there clicks neither: "Play" has lost the finger, and "Shop" never had the down.
    world.Queue([](engine::Input& input) { input.FingerMove(0, {360.0f, 300.0f}); });
    world.RunFrames(1);
    EXPECT_FALSE(play.IsPressed());
    world.Queue([](engine::Input& input) { input.FingerUp(0, {360.0f, 300.0f}); });
    world.RunFrames(2);
    EXPECT_EQ(playClicks, 0);
    EXPECT_EQ(shopClicks, 0);

    // Down on empty screen, up on a button: not a click either.
    world.Queue([](engine::Input& input) { input.FingerDown(0, {50.0f, 50.0f}); });
    world.RunFrames(1);
    world.Queue([](engine::Input& input) { input.FingerUp(0, ButtonCentre); });
    world.RunFrames(2);
    EXPECT_EQ(playClicks, 0);

    // Made non-interactable while held: the release does nothing.
    world.Queue([](engine::Input& input) { input.FingerDown(0, ButtonCentre); });
    world.RunFrames(1);
    // Changed after the frame that took the down and before the up is queued, so whether a click
    // counts is also decided at the release and not only at the down.
    play.interactable = false;
    world.Queue([](engine::Input& input) { input.FingerUp(0, ButtonCentre); });
    world.RunFrames(2);
    EXPECT_EQ(playClicks, 0);

    // Two fingers on two buttons at once each click their own.
    play.interactable = true;
    // Fingers are told apart by id, so two presses can be held at once. All attempts before this
    // one left both counters at 0, so a 1 in each comes from this pair alone.
    world.Queue([](engine::Input& input) {
        input.FingerDown(0, ButtonCentre);
        input.FingerDown(1, {360.0f, 300.0f});
    });
    world.RunFrames(1);
    world.Queue([](engine::Input& input) {
        input.FingerUp(0, ButtonCentre);
        input.FingerUp(1, {360.0f, 300.0f});
    });
    world.RunFrames(2);
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(shopClicks, 1);
}

TEST(UiTouch, FillAmountIsKeptInRangeAndAnEmptyImageDrawsNothing) {
    UiTestWorld world;
    Canvas& canvas = world.MakeCanvas("Hud");
    Image& bar =
        world.MakeElement("Bar", canvas.GetGameObject(), {360.0f, 1200.0f}, {600.0f, 40.0f})
            .AddComponent<Image>();
    // Pairs of the amount set and the amount expected: 1.5 comes down to 1 and -0.2 comes up to 0.
    // An expected 0 means no shape at all, so that case is checked for null.
    for (const auto& [given, drawn] :
         std::vector<std::pair<float, float>>{{0.33f, 0.33f}, {1.5f, 1.0f}, {-0.2f, 0.0f}}) {
        bar.fillAmount = given;
        world.RunFrames(1);
        const engine::UiShape* shape = world.DrawnShape("Bar");
        if (drawn == 0.0f) {
            EXPECT_EQ(shape, nullptr) << given;
        } else {
            ASSERT_NE(shape, nullptr) << given;
            EXPECT_FLOAT_EQ(shape->fillAmount, drawn);
            // The fill is cut from the whole bar, not a smaller bar.
            EXPECT_FLOAT_EQ(shape->rect.Size().x, 600.0f);
        }
    }
}

TEST(UiTouch, AnOperationThatThrowsIsLoggedAndTheGameGoesOn) {
    struct Faulty : engine::Component, engine::Bindable {
        void Explode() { throw std::runtime_error("no coins"); }
        void DeclareOperations(engine::OperationTable& operations) override {
            operations.Add("Explode", *this, &Faulty::Explode);
        }
    };
    UiTestWorld world;
    std::vector<std::string> errors;
    // The listener gets every line and not just errors, so the count of one below also says that
    // nothing else was logged.
    world.GetRuntime().GetLog().AddListener(
        [&](std::string_view line) { errors.emplace_back(line); });
    Canvas& canvas = world.MakeCanvas("Menu");
    Button& button = world.MakeButton("Buy", canvas.GetGameObject(), ButtonCentre);
    GameObject& shop = world.GetRuntime().CreateObject("Shop");
    shop.AddComponent<Faulty>();
    ASSERT_EQ(button.Bind(shop.GetHandle(), "Explode"), "");

    world.Tap(ButtonCentre);
    ASSERT_EQ(errors.size(), 1u);
    // The line must name both the button and the text of the exception, so that a reader of the
    // log can find the binding at fault.
    EXPECT_NE(errors[0].find("Buy"), std::string::npos);
    EXPECT_NE(errors[0].find("no coins"), std::string::npos);

    // The target gone, a click calls nothing.
    world.GetRuntime().Destroy(shop);
    world.RunFrames(1);
    // The button was bound through the shop's handle and is still there to be clicked. The count
    // stays at one, so a click on a target that is gone is silent: no call and no new line.
    world.Tap(ButtonCentre);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(UiTouch, AnUnknownSpriteIsReportedOnceAndTheImageShowsItsColour) {
    UiTestWorld world;
    std::vector<std::string> lines;
    world.GetRuntime().GetLog().AddListener(
        [&](std::string_view line) { lines.emplace_back(line); });
    Canvas& canvas = world.MakeCanvas("Menu");
    Image& image = world.MakeElement("Icon", canvas.GetGameObject(), ButtonCentre, {64.0f, 64.0f})
                       .AddComponent<Image>();
    image.sprite = engine::Sprite{"NoSuchIcon"};
    // The image asks for the missing sprite in each of the five frames, but one line is expected
    // in total. The shape is still drawn, so a missing picture does not make the element vanish.
    world.RunFrames(5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("NoSuchIcon"), std::string::npos);
    EXPECT_NE(world.DrawnShape("Icon"), nullptr);
}

}  // namespace
}  // namespace uitest
