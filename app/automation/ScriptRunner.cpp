/*
 * Carries out a parsed script a frame at a time, turning its lines into input, application
 * notifications and trace events. PollPlatformEvents first moves a swipe under way, then runs
 * whatever lines are due; Execute dispatches a command and hands finger and wheel work to
 * ExecuteTouch. Later lines are held back by shared state: _swipe with _busyUntil, _waiting with
 * _waitDeadline, and _framesEnd. _previousLineDoneAt and _previousLineFrame are the marks from
 * which the next line is timed. The first Fail stores its message, and after that no further line
 * runs.
 */
#include "app/automation/ScriptRunner.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/automation/GameObserver.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/services/LocalAdsService.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {
using Kind = ScriptCommand::Kind;

// Press counts because it taps through FingerDown. Wheel does not, so a script that only turns the
// wheel declares no touch screen.
bool UsesFingers(Kind kind) {
    switch (kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Down2:
        case Kind::Move2:
        case Kind::Up2:
        case Kind::Swipe:
        case Kind::Press:
            return true;
        default:
            return false;
    }
}

// False for Swipe, which is why ExecuteTouch plays a swipe with finger 0.
bool IsSecondFinger(Kind kind) {
    return kind == Kind::Down2 || kind == Kind::Move2 || kind == Kind::Up2;
}
}  // namespace

// The observer is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(Script script, const GameObserver& observer, bool headless)
    : _script(std::move(script)), _observer(observer), _headless(headless) {}

void ScriptRunner::PollPlatformEvents(engine::Runtime& runtime) {
    const engine::Time& time = runtime.GetTime();
    // Stored before anything else because FramesLeft compares this frame with _framesEnd.
    _lastPolledFrame = time.FrameCount();
    DeclareTouchOnce(runtime);
    if (_swipe && !Failed()) {
        // Until the swipe arrives nothing else may run, not even a `+0` line.
        if (!AdvanceSwipe(runtime)) {
            return;
        }
        // Arriving ends the swipe's line: the next one runs a frame later, or after its delay.
        _previousLineDoneAt = time.UnscaledNow();
        _previousLineFrame = time.FrameCount();
    }
    // A loop, so that `+0` lines run in the same frame as the line before them. A line without a
    // delay ends it, since FrameCount is not yet past _previousLineFrame.
    while (!Failed()) {
        if (_framesEnd) {
            if (FramesLeft()) {
                return;
            }
            // This is the last of the frames: the next line runs after it, and its delay
            // counts from here.
            _previousLineDoneAt = time.UnscaledNow();
            _previousLineFrame = *_framesEnd;
            _framesEnd.reset();
        }
        if (_waiting) {
            // _next was advanced before the wait was executed, so the line being waited on is the
            // one before it.
            const ScriptLine& line = _script.Lines()[_next - 1];
            // The state is tested before the deadline: a state that is there in the very poll
            // where the time runs out still counts as reached.
            if (_observer.StateName() == line.command.text) {
                _waiting = false;
                _previousLineDoneAt = time.UnscaledNow();
                _previousLineFrame = time.FrameCount();
            } else {
                if (time.UnscaledNow() >= _waitDeadline) {
                    Fail(line,
                         fmt::format("wait {} timed out after {} s", line.command.text,
                                     line.command.seconds),
                         runtime);
                }
                return;
            }
        }
        if (_next >= _script.Lines().size() || _swipe) {
            return;
        }
        const ScriptLine& line = _script.Lines()[_next];
        // A `+0.5` line after one that finished at 2.0 is due at the first poll at or after 2.5.
        // After a swipe the delay counts from the poll that saw it arrive: if _busyUntil is 1.5
        // and that poll came at 1.51, a `+0.25` line is due at 1.76.
        const bool due =
            line.hasDelay
                ? time.UnscaledNow() >=
                      std::max(_previousLineDoneAt + line.delaySeconds, _busyUntil)
                : time.FrameCount() > _previousLineFrame && time.UnscaledNow() >= _busyUntil;
        if (!due) {
            return;
        }
        // Advanced before Execute, because the wait branch above finds its line at _next - 1.
        ++_next;
        Execute(line, runtime);
        // A wait finishes only when its state appears, and the branch above sets the marks then.
        // Swipe and Frames are marked here too, but their marks are set again when they end.
        if (!_waiting) {
            _previousLineDoneAt = time.UnscaledNow();
            _previousLineFrame = time.FrameCount();
        }
    }
}

// Wait, Swipe and Frames only set state here and return at once; later passes of the poll see them
// through. A command that cannot be carried out ends in Fail.
void ScriptRunner::Execute(const ScriptLine& line, engine::Runtime& runtime) {
    const ScriptCommand& command = line.command;
    engine::Trace& trace = runtime.GetTrace();
    switch (command.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Down2:
        case Kind::Move2:
        case Kind::Up2:
        case Kind::Swipe:
        case Kind::Wheel:
            ExecuteTouch(line, runtime);
            return;
        case Kind::Press: {
            // A tap at the element's centre through the input, the up on the next frame; by
            // the first finger unless the script holds it down.
            // A touch that cannot reach the element fails here, rather than landing on
            // whatever covers it and doing nothing anyone sees.
            const engine::UiSystem* ui = runtime.Service<engine::UiSystem>();
            const engine::UiSystem::PressAim aim =
                ui ? ui->AimPress(command.text) : engine::UiSystem::PressAim{};
            engine::Input* input = runtime.Service<engine::Input>();
            if (!aim.point || input == nullptr) {
                Fail(line,
                     fmt::format("press {}: no visible, enabled UI element has that name",
                                 command.text),
                     runtime);
                return;
            }
            if (!aim.Reaches()) {
                Fail(line, fmt::format("press {}: {}", command.text, aim.obstacle), runtime);
                return;
            }
            const std::optional<glm::vec2> at = aim.point;
            // With no finger held the tap uses 0, with the first held 1, with both held 2, so it
            // never disturbs a finger the script has down.
            const int fingerId = _fingers[0].down ? (_fingers[1].down ? 2 : 1) : 0;
            // _fingers stays unchanged: the tap is complete in itself, and a later `down` must
            // still find its finger free.
            input->FingerDown(fingerId, *at);
            input->FingerUp(fingerId, *at);
            // When the script holds the first finger the left button is already down, and
            // releasing it here would break off that drag.
            if (fingerId == 0) {
                input->MouseMove(*at);
                input->MouseButtonDown(engine::Input::LeftButton);
                input->MouseButtonUp(engine::Input::LeftButton);
            }
            return;
        }
        case Kind::AdEarn:
        case Kind::AdClose: {
            engine::LocalAdsService* ads = runtime.Service<engine::LocalAdsService>();
            if (ads == nullptr || !ads->EndShowing(command.kind == Kind::AdEarn)) {
                Fail(line,
                     fmt::format("{}: no advert is on screen",
                                 ScriptCommand::KindName(command.kind)),
                     runtime);
                return;
            }
            // Reached only on success, so a recording does not pick up a line that failed.
            TellListener(line);
            return;
        }
        case Kind::Pause:
            runtime.SendApplicationPause(true);
            return;
        case Kind::Resume:
            runtime.SendApplicationPause(false);
            return;
        case Kind::Blur:
            runtime.SendApplicationFocus(false);
            return;
        case Kind::Focus:
            runtime.SendApplicationFocus(true);
            return;
        case Kind::Quit:
            runtime.SendApplicationQuit();
            return;
        case Kind::Wait:
            // The loop tests the state again in this same poll, so a wait for the current state
            // passes at once. The deadline counts from the moment the line runs.
            _waiting = true;
            _waitDeadline = runtime.GetTime().UnscaledNow() + command.seconds;
            return;
        case Kind::Shot:
            // Without a window the shot is logged and skipped, not failed, and the listener still
            // hears the line.
            if (_headless || !_takeShot) {
                trace.Emit(
                    "log",
                    {{"text", fmt::format("shot {}: skipped, there is no window", command.text)}});
            } else if (!_takeShot(command.text)) {
                Fail(line, fmt::format("shot {}: the file could not be written", command.text),
                     runtime);
                return;
            }
            TellListener(line);
            return;
        case Kind::Probe:
            trace.Emit("probe", _observer.Probe());
            TellListener(line);
            return;
        // `frames 3` run at frame 10 sets _framesEnd to 12. The polls at 10 and 11 return early,
        // the one at 12 clears it, and a following line without a delay runs at 13.
        case Kind::Frames:
            // This frame is the first of them.
            _framesEnd = runtime.GetTime().FrameCount() + command.frames - 1;
            return;
        case Kind::Seed:
        case Kind::Date:
        case Kind::Ads:
        case Kind::AdOutcome:
        case Kind::Mouse:
        case Kind::FrameTimes:
            // Read with the script, before the run starts.
            return;
    }
}

// _fingers tracks what the script has pushed, so a second `down`, or a `move` or `up` of a lifted
// finger, fails here before reaching the input.
void ScriptRunner::ExecuteTouch(const ScriptLine& line, engine::Runtime& runtime) {
    const ScriptCommand& command = line.command;
    const std::string_view name = ScriptCommand::KindName(command.kind);
    engine::Input* input = runtime.Service<engine::Input>();
    if (input == nullptr) {
        Fail(line, fmt::format("{}: there is no input service to take it", name), runtime);
        return;
    }
    if (command.kind == Kind::Wheel) {
        input->MouseWheel(static_cast<float>(command.wheel));
        return;
    }
    const int fingerId = IsSecondFinger(command.kind) ? 1 : 0;
    Finger& finger = _fingers[static_cast<std::size_t>(fingerId)];
    const char* which = fingerId == 0 ? "first" : "second";
    const glm::vec2 at(static_cast<float>(command.x), static_cast<float>(command.y));
    // As on a touch screen, the first finger also drives the mouse and its left button.
    const bool mirror = fingerId == 0;
    switch (command.kind) {
        case Kind::Down:
        case Kind::Down2:
            if (finger.down) {
                Fail(line, fmt::format("{}: the {} finger is already down", name, which), runtime);
                return;
            }
            finger = {true, at};
            input->FingerDown(fingerId, at);
            if (mirror) {
                input->MouseMove(at);
                input->MouseButtonDown(engine::Input::LeftButton);
            }
            return;
        case Kind::Move:
        case Kind::Move2:
        case Kind::Up:
        case Kind::Up2:
            if (!finger.down) {
                Fail(line, fmt::format("{}: the {} finger is not down", name, which), runtime);
                return;
            }
            if (command.kind == Kind::Move || command.kind == Kind::Move2) {
                finger.position = at;
                input->FingerMove(fingerId, at);
                if (mirror) {
                    input->MouseMove(at);
                }
            } else {
                finger.down = false;
                // The lift happens at the last stored position, not at the command's own
                // coordinates.
                input->FingerUp(fingerId, finger.position);
                if (mirror) {
                    input->MouseButtonUp(engine::Input::LeftButton);
                }
            }
            return;
        // The finger stays down after the swipe arrives; it takes an `up` line to lift it. The
        // first move comes with the next frame's poll.
        case Kind::Swipe:
            // A finger already down jumps to the start and goes on from there.
            if (finger.down) {
                input->FingerMove(fingerId, at);
            } else {
                input->FingerDown(fingerId, at);
                input->MouseButtonDown(engine::Input::LeftButton);
            }
            input->MouseMove(at);
            finger = {true, at};
            _swipe = Swipe{at,
                           {static_cast<float>(command.toX), static_cast<float>(command.toY)},
                           runtime.GetTime().UnscaledNow()};
            _busyUntil = _swipe->startTime + command.seconds;
            return;
        default:
            return;
    }
}

bool ScriptRunner::AdvanceSwipe(engine::Runtime& runtime) {
    const double now = runtime.GetTime().UnscaledNow();
    // The same test as the line that waits for it, so the last move lands exactly on the end.
    const bool arrived = now >= _busyUntil;
    const double length = _busyUntil - _swipe->startTime;
    // A swipe from x 100 to 300 that starts at 2.0 and lasts 0.5 s has progress 0.5 at 2.25, so x
    // is 200. A length of zero has already arrived, so it is never divided by.
    const float progress = arrived ? 1.0f : static_cast<float>((now - _swipe->startTime) / length);
    const glm::vec2 at =
        arrived ? _swipe->to : _swipe->from + (_swipe->to - _swipe->from) * progress;
    // Kept in step so that a following `up` lifts where the swipe ended.
    _fingers[0].position = at;
    if (engine::Input* input = runtime.Service<engine::Input>()) {
        input->FingerMove(0, at);
        input->MouseMove(at);
    }
    if (arrived) {
        _swipe.reset();
    }
    return arrived;
}

// Looks through the whole script on the first poll, so touch is declared before any line runs. The
// `mouse` setting suppresses it.
void ScriptRunner::DeclareTouchOnce(engine::Runtime& runtime) {
    if (_touchDeclared) {
        return;
    }
    _touchDeclared = true;
    const std::vector<ScriptLine>& lines = _script.Lines();
    const bool drivesFingers = std::any_of(lines.begin(), lines.end(), [](const ScriptLine& line) {
        return UsesFingers(line.command.kind);
    });
    engine::Input* input = runtime.Service<engine::Input>();
    if (drivesFingers && !_script.Settings().mouse && input != nullptr) {
        input->MarkTouchSupported();
    }
}

void ScriptRunner::TellListener(const ScriptLine& line) const {
    if (_onLine) {
        // Without its delay: the recording times it by its frame.
        std::string_view source = line.source;
        if (line.hasDelay) {
            // "+0.5 probe" loses "+0.5", then the blank, leaving "probe". With nothing to find,
            // the search returns npos, and min turns that into the whole length, leaving an empty
            // view.
            source.remove_prefix(std::min(source.find_first_of(" \t"), source.size()));
            source.remove_prefix(std::min(source.find_first_not_of(" \t"), source.size()));
        }
        _onLine(std::string(source));
    }
}

// A non-empty _failure is what stops the poll loop. Clearing _waiting keeps Finished from
// reporting a wait that will not be resumed.
void ScriptRunner::Fail(const ScriptLine& line, const std::string& what, engine::Runtime& runtime) {
    _failure = _script.Locate(line, what);
    _waiting = false;
    runtime.GetTrace().Emit("error", {{"text", _failure}});
}

}  // namespace app
