/*
 * Decides frame by frame which on-screen button should be pressed next, if any, from two timers:
 * how long the game state has lasted and how long the advert's close button has been visible.
 * Watch keeps both timers and has to run before NextPress in the same frame, or the choice rests
 * on stale times. NextPress only names a button; the pause between presses starts when Pressed is
 * called.
 */
#include "app/automation/autoplay/ScreenFlow.h"

namespace app {

namespace {

// A person looks before pressing; a press that landed on the loading screen is repeated.
constexpr double BetweenPresses = 0.6;
constexpr double LookAtMenu = 0.5;
constexpr double LookAtEndScreen = 1.2;
// The local advert lasts five seconds; its close button is pressed after that.
constexpr double WatchAdvertFor = 5.5;
// The revive countdown runs five seconds before its advert; without one, give up.
constexpr double WaitForReviveAdvert = 7.0;

}  // namespace

void ScreenFlow::Watch(const WorldView& view, const ScreenPresser& screen, double now) {
    if (view.state != _state) {
        _state = view.state;
        _stateSince = now;
        // Cleared before the close button is looked for below, so an advert already visible on the
        // frame the state changes still counts for the new offer.
        _advertSeenThisOffer = false;
    }
    if (screen.CanSee("AdCloseButton")) {
        if (!_advertSince) {
            _advertSince = now;
        }
        _advertSeenThisOffer = true;
    } else {
        _advertSince.reset();
    }
}

std::optional<std::string_view> ScreenFlow::NextPress(const WorldView& view,
                                                      const ScreenPresser& screen, double now) {
    if (now - _lastPressAt < BetweenPresses) {
        return std::nullopt;
    }
    // A visible close button blocks every other press: first seen at 10.0, it is pressed from 15.5
    // on.
    if (_advertSince) {
        if (now - *_advertSince >= WatchAdvertFor) {
            return "AdCloseButton";
        }
        return std::nullopt;
    }
    if (screen.CanSee("TutorialNextButton")) {
        return "TutorialNextButton";
    }
    if (screen.CanSee("CalendarCloseButton")) {
        return "CalendarCloseButton";
    }
    if (!view.state) {
        return std::nullopt;
    }
    switch (*view.state) {
        case game::GameState::MAINMENU:
            if (Settled(now, LookAtMenu) && screen.CanSee("PlayButton")) {
                return "PlayButton";
            }
            break;
        case game::GameState::PREEND:
            if (!screen.CanSee("ReviveDeclineButton")) {
                break;
            }
            if (view.fallen && Settled(now, LookAtEndScreen)) {
                return "ReviveDeclineButton";
            }
            // With no advert, an offer opened at 100.0 is declined from 107.0; once one was seen,
            // only a fall leads to the decline.
            if (!_advertSeenThisOffer && Settled(now, WaitForReviveAdvert)) {
                return "ReviveDeclineButton";
            }
            break;
        case game::GameState::ENDGAME:
            if (!Settled(now, LookAtEndScreen)) {
                break;
            }
            if (screen.CanSee("RewardCloseButton")) {
                return "RewardCloseButton";
            }
            if (screen.CanSee("EndNextButton")) {
                return "EndNextButton";
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace app
