/*
 * Plays the game by itself: each poll reads the world into a WorldView, looks ahead, and acts
 * through the input. While the player can move and time runs, PlanRun chooses a FingerIntent and
 * Steer applies it to the one finger. Button presses come last, and are not reached in a poll that
 * leaves the steering finger down or has just lifted it at a run's end.
 */
#include "app/automation/autoplay/Autoplayer.h"

#include "app/automation/autoplay/WorldForecast.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace app {

Autoplayer::Autoplayer(Autoplay mode, engine::Runtime& runtime,
                       const engine::NavigationWorld& navigation, engine::PhysicsWorld& physics,
                       const engine::UiSystem& ui)
    : _mode(mode),
      _reader(runtime),
      _presser(ui),
      _fight(navigation, physics),
      _catch(navigation) {}

void Autoplayer::PollPlatformEvents(engine::Runtime& runtime) {
    engine::Input* input = runtime.Service<engine::Input>();
    if (input == nullptr) {
        return;
    }
    if (!_touchDeclared) {
        input->MarkTouchSupported();
        _touchDeclared = true;
    }
    const double now = runtime.GetTime().UnscaledNow();
    WorldView view = _reader.Read();
    WorldForecast::LookAhead(view, WorldForecast::LookAheadFor(runtime.GetTime().DeltaTime()));
    // Without a game manager (a level opened on its own) the level simply runs.
    const bool inRun = !view.state || *view.state == game::GameState::RUNGAME;
    const bool running = inRun && view.hasPlayer && view.playerCanMove && !view.dead;
    // Both plans start afresh whenever a run begins or ends, so nothing they remember crosses from
    // one run to the next.
    if (running != _wasRunning) {
        _wasRunning = running;
        _fight.Reset();
        _catch.Reset();
    }
    // Called ahead of the early returns below, so the screens are watched during steering too.
    _screens.Watch(view, _presser, now);
    if (running && view.timeRuns) {
        Steer(*input, PlanRun(view, now));
        if (_finger.IsDown()) {
            return;
        }
    } else if (!running && _finger.IsDown()) {
        // Off the screen before any button is pressed. A run paused for the tutorial keeps
        // the finger where it is instead: lifting it would throw.
        _finger.Lift(*input);
        return;
    }
    if (std::optional<std::string_view> press = _screens.NextPress(view, _presser, now)) {
        // Only a press that went through is reported to _screens.
        if (_presser.Press(*input, *press)) {
            _screens.Pressed(now);
        }
    }
}

FingerIntent Autoplayer::PlanRun(const WorldView& view, double now) {
    return _mode == Autoplay::Lose ? _catch.Decide(view, now) : _fight.Decide(view, now);
}

// Any intent other than Hold lifts the finger.
void Autoplayer::Steer(engine::Input& input, const FingerIntent& intent) {
    if (intent.kind == FingerIntent::Kind::Hold) {
        _finger.Aim(input, intent.direction);
    } else {
        _finger.Lift(input);
    }
}

}  // namespace app
