#pragma once

#include <optional>
#include <string_view>

#include "app/automation/autoplay/ScreenPresser.h"
#include "app/automation/autoplay/WorldView.h"

namespace app {

// The buttons a player presses between runs and at the pauses of one: Play on the menu
// (after closing the daily-reward calendar), Next or Retry on the end screen (after
// closing the level-reward offer), the tutorial's continue button, the advert's close
// button once it has been watched to the end, and, when the revive offer gets no advert,
// the decline. The revive's advert is waited for, unless the player has fallen off the
// level meanwhile (a caught player slides on while the game holds still). One press at a time, each
// after a short look at the screen.
class ScreenFlow {
public:
    // Every frame: what is on the screen now and since when. `now` is unscaled seconds.
    void Watch(const WorldView& view, const ScreenPresser& screen, double now);
    // The element to press now, if any.
    std::optional<std::string_view> NextPress(const WorldView& view, const ScreenPresser& screen,
                                              double now);
    void Pressed(double now) { _lastPressAt = now; }

private:
    bool Settled(double now, double after) const { return now - _stateSince >= after; }

    std::optional<game::GameState> _state;
    double _stateSince = 0.0;
    std::optional<double> _advertSince;
    bool _advertSeenThisOffer = false;
    double _lastPressAt = -1e9;
};

}  // namespace app
