/*
 * Builds the reward calendar's canvas once, in the constructor, and afterwards only recolours and
 * relabels it. The screen holds no claim state of its own: Refresh asks the calendar how each day
 * stands. The claim button calls into the calendar, which refreshes this screen as part of a
 * successful claim, and the close button has the calendar drop the screen. The calendar must
 * therefore outlive it.
 */
#include "engine/services/DailyRewardScreen.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/services/ServiceScreenBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr Color Shade{0.02f, 0.04f, 0.12f, 0.75f};
constexpr Color Panel{0.16f, 0.36f, 0.86f, 1.0f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Claimed{0.25f, 0.62f, 0.35f, 1.0f};
constexpr Color Today{0.98f, 0.62f, 0.11f, 1.0f};
constexpr Color Later{0.09f, 0.20f, 0.52f, 1.0f};
constexpr Color Green{0.20f, 0.72f, 0.32f, 1.0f};
constexpr Color Grey{0.35f, 0.38f, 0.45f, 1.0f};

constexpr float TileWidth = 140.0f;
constexpr float TileHeight = 170.0f;
constexpr float TileGap = 16.0f;
}  // namespace

DailyRewardScreen::DailyRewardScreen(Runtime& runtime, DailyRewardCalendar& calendar)
    : _runtime(runtime), _calendar(calendar) {
    using Builder = ServiceScreenBuilder;
    GameObject& root = Builder::MakeCanvas(runtime, "DailyRewardScreen", SortOrder);
    _root = root.GetHandle();
    Builder::AddImage(Builder::MakeFill(root, "CalendarShade"), Shade);

    GameObject& panel = Builder::MakeBox(root, "CalendarPanel", {0.0f, 0.0f}, {660.0f, 820.0f});
    Builder::AddImage(panel, Panel, 40.0f).shadow = true;
    Builder::AddText(Builder::MakeBox(panel, "CalendarTitle", {0.0f, 330.0f}, {600.0f, 90.0f}),
                     "DAILY REWARDS", 60.0f, White)
        .outlineWidth = 3.0f;

    // Four tiles on the first row, the rest (the big last day among them) below.
    const int days = calendar.DayCount();
    for (int day = 1; day <= days; ++day) {
        const int row = day <= 4 ? 0 : 1;
        const int inRow = row == 0 ? std::min(days, 4) : days - 4;
        const int column = row == 0 ? day - 1 : day - 5;
        // Centres the row on the panel: columns are measured from the row's middle and spaced 156
        // apart, tile plus gap. Four tiles sit at -234, -78, 78 and 234; with 7 days the second
        // row holds three, at -156, 0 and 156.
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1.0f) * 0.5f) *
                        (TileWidth + TileGap);
        const float y = row == 0 ? 150.0f : -40.0f;
        GameObject& tile = Builder::MakeBox(panel, fmt::format("CalendarDay{}", day), {x, y},
                                            {TileWidth, TileHeight});
        Image& image = Builder::AddImage(tile, Later, 20.0f);
        image.raycastTarget = false;
        Text& label = Builder::AddText(
            Builder::MakeFill(tile, fmt::format("CalendarDay{}Text", day)), "", 28.0f, White);
        // Pushed in day order, so index i stands for day i + 1; Refresh relies on that.
        _tiles.push_back(Tile{Handle<Image>(&image), Handle<Text>(&label)});
    }

    Button& claim = Builder::MakeButton(panel, "CalendarClaimButton", {0.0f, -230.0f},
                                        {460.0f, 100.0f}, Green, "CLAIM");
    claim.Clicked.Subscribe(_life, [this] { _calendar.ClaimToday(); });
    _claim = Handle<Button>(&claim);
    // The caption is found by name, the button's name plus "Label"; if that lookup fails, Refresh
    // has no caption to change.
    if (GameObject* label = claim.GetGameObject().FindChild("CalendarClaimButtonLabel")) {
        _claimLabel = Handle<Text>(label->GetComponent<Text>());
    }

    Button& close = Builder::MakeButton(panel, "CalendarCloseButton", {0.0f, -345.0f},
                                        {260.0f, 80.0f}, Grey, "CLOSE");
    close.Clicked.Subscribe(_life, [this] { _calendar.CloseScreen(); });
    // Fills in the tile texts, which were created empty, and sets the colours and the claim
    // button's state.
    Refresh();
}

DailyRewardScreen::~DailyRewardScreen() {
    // The root may be gone already, so it is looked up through its handle before being destroyed.
    if (GameObject* root = _root.Get()) {
        _runtime.Destroy(*root);
    }
}

void DailyRewardScreen::Refresh() {
    const bool claimable = _calendar.CanClaimToday();
    const int today = _calendar.TodaysDay();
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        const DailyReward reward = _calendar.GetReward(day);
        const bool claimed = _calendar.IsClaimedDay(day);
        if (Image* image = _tiles[i].image.Get()) {
            // In a 7-day calendar with day 3 claimed yesterday, tiles 1 to 3 are Claimed, tile 4
            // is Today and the rest are Later; once claimed, tile 4 turns Claimed as well.
            image->color = claimed ? Claimed : (day == today && claimable ? Today : Later);
        }
        if (Text* label = _tiles[i].label.Get()) {
            label->SetText(claimed
                               ? fmt::format("DAY {}\nCLAIMED", day)
                               : fmt::format("DAY {}\n{}\n{}", day, reward.reward, reward.unit));
        }
    }
    if (Button* claim = _claim.Get()) {
        claim->interactable = claimable;
    }
    if (Text* label = _claimLabel.Get()) {
        label->SetText(claimable ? "CLAIM" : "COME BACK TOMORROW");
    }
}

}  // namespace engine
