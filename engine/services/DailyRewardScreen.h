#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class Button;
class DailyRewardCalendar;
class Image;
class Runtime;
class Text;

// The calendar's screen: one tile per day (claimed, today's, later), a claim button
// (`CalendarClaimButton`) that is pressable only when today is not claimed yet, and a
// close button (`CalendarCloseButton`). Destroying this destroys the screen.
class DailyRewardScreen {
public:
    static constexpr int SortOrder = 900;

    DailyRewardScreen(Runtime& runtime, DailyRewardCalendar& calendar);
    ~DailyRewardScreen();
    DailyRewardScreen(const DailyRewardScreen&) = delete;
    DailyRewardScreen& operator=(const DailyRewardScreen&) = delete;

    // Shows the calendar as it is now.
    void Refresh();

private:
    struct Tile {
        Handle<Image> image;
        Handle<Text> label;
    };

    Runtime& _runtime;
    DailyRewardCalendar& _calendar;
    Object _life;
    Handle<GameObject> _root;
    std::vector<Tile> _tiles;
    Handle<Button> _claim;
    Handle<Text> _claimLabel;
};

}  // namespace engine
