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
// the decline. Both ways of playing wait for the revive's advert. One press at a time, each after a
// short look at the screen.
class ScreenFlow {
public:
    // The element to press now, if any. `now` is unscaled seconds.
    std::optional<std::string_view> NextPress(const WorldView& view, const ScreenPresser& screen,
                                              double now);
    void Pressed(double now) { _lastPressAt = now; }

private:
    void Follow(const WorldView& view, const ScreenPresser& screen, double now);
    bool Settled(double now, double after) const { return now - _stateSince >= after; }

    std::optional<game::GameState> _state;
    double _stateSince = 0.0;
    std::optional<double> _advertSince;
    bool _advertSeenThisOffer = false;
    double _lastPressAt = -1e9;
};

}  // namespace app
