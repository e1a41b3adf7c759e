#include "app/automation/ScriptRunner.h"

#include <fmt/format.h>

#include "app/automation/GameObserver.h"
#include "engine/core/Runtime.h"

namespace app {

ScriptRunner::ScriptRunner(Script script, const GameObserver& observer, bool headless)
    : _script(std::move(script)), _observer(observer), _headless(headless) {}

void ScriptRunner::PollPlatformEvents(engine::Runtime& runtime) {
    const engine::Time& time = runtime.GetTime();
    while (!Failed()) {
        if (_waiting) {
            const ScriptLine& line = _script.Lines()[_next - 1];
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
        if (_next >= _script.Lines().size()) {
            return;
        }
        const ScriptLine& line = _script.Lines()[_next];
        const bool due =
            line.hasDelay
                ? time.UnscaledNow() >=
                      std::max(_previousLineDoneAt + line.delaySeconds, _busyUntil)
                : time.FrameCount() > _previousLineFrame && time.UnscaledNow() >= _busyUntil;
        if (!due) {
            return;
        }
        ++_next;
        Execute(line, runtime);
        if (!_waiting) {
            _previousLineDoneAt = time.UnscaledNow();
            _previousLineFrame = time.FrameCount();
        }
    }
}

void ScriptRunner::Execute(const ScriptLine& line, engine::Runtime& runtime) {
    const ScriptCommand& command = line.command;
    engine::Trace& trace = runtime.GetTrace();
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Down2:
        case Kind::Move2:
        case Kind::Up2:
        case Kind::Wheel:
            // The input layer takes these from here once it exists.
            return;
        case Kind::Swipe:
            _busyUntil = runtime.GetTime().UnscaledNow() + command.seconds;
            return;
        case Kind::Press:
            Fail(
                line,
                fmt::format("press {}: no visible, enabled UI element has that name", command.text),
                runtime);
            return;
        case Kind::AdEarn:
        case Kind::AdClose:
            return;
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
            _waiting = true;
            _waitDeadline = runtime.GetTime().UnscaledNow() + command.seconds;
            return;
        case Kind::Shot:
            if (_headless || !_takeShot) {
                trace.Emit(
                    "log",
                    {{"text", fmt::format("shot {}: skipped, there is no window", command.text)}});
            } else if (!_takeShot(command.text)) {
                Fail(line, fmt::format("shot {}: the file could not be written", command.text),
                     runtime);
                return;
            }
            return;
        case Kind::Probe:
            trace.Emit("probe", _observer.Probe());
            return;
    }
}

void ScriptRunner::Fail(const ScriptLine& line, const std::string& what, engine::Runtime& runtime) {
    _failure = _script.Locate(line, what);
    _waiting = false;
    runtime.GetTrace().Emit("error", {{"text", _failure}});
}

}  // namespace app
