#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/automation/Script.h"
#include "engine/core/FrameService.h"

namespace engine {
class Input;
class Runtime;
}  // namespace engine

namespace app {

class GameObserver;

// Plays a script through the frame's platform-event step, so its commands reach the
// game exactly where a finger, the window or the OS would. A line without a delay runs
// on the frame after the previous one; `+D` waits D seconds of unscaled time first.
// Fingers, the mouse and the wheel go through the runtime's Input service, the way the
// window feeds it; the first finger is finger 0, the second finger 1.
class ScriptRunner : public engine::FrameService {
public:
    ScriptRunner(Script script, const GameObserver& observer, bool headless);

    void PollPlatformEvents(engine::Runtime& runtime) override;

    bool Finished() const {
        return _next >= _script.Lines().size() && !_waiting && !_swipe && !FramesLeft();
    }
    // The first line that could not be carried out, as "FILE:LINE: what".
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    const ScriptSettings& Settings() const { return _script.Settings(); }

    // Set by the host, which can take a screenshot only when it has a window.
    void SetScreenshotTaker(std::function<bool(const std::string& file)> takeShot) {
        _takeShot = std::move(takeShot);
    }
    // Hears, as written, the lines carried out whose effect does not pass through the
    // input (`ad earn`, `ad close`, `probe`, `shot`): a recording of the run keeps them.
    void SetLineListener(std::function<void(const std::string& line)> listener) {
        _onLine = std::move(listener);
    }

private:
    struct Finger {
        bool down = false;
        glm::vec2 position{0.0f};
    };
    struct Swipe {
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        double startTime = 0.0;
    };

    void Execute(const ScriptLine& line, engine::Runtime& runtime);
    void ExecuteTouch(const ScriptLine& line, engine::Runtime& runtime);
    // One move of the swipe under way; returns true once it has arrived.
    bool AdvanceSwipe(engine::Runtime& runtime);
    void DeclareTouchOnce(engine::Runtime& runtime);
    // A `frames` line still has frames to take after the last one polled.
    bool FramesLeft() const { return _framesEnd && _lastPolledFrame < *_framesEnd; }
    void TellListener(const ScriptLine& line) const;
    void Fail(const ScriptLine& line, const std::string& what, engine::Runtime& runtime);

    Script _script;
    const GameObserver& _observer;
    bool _headless;
    std::size_t _next = 0;
    // Unscaled time at which the previous line finished; a `+D` delay counts from here.
    double _previousLineDoneAt = 0.0;
    std::int64_t _previousLineFrame = -1;
    // A swipe keeps the finger busy until it has arrived.
    double _busyUntil = 0.0;
    std::optional<Swipe> _swipe;
    // The last frame a `frames` line takes.
    std::optional<std::int64_t> _framesEnd;
    std::int64_t _lastPolledFrame = 0;
    std::array<Finger, 2> _fingers{};
    bool _touchDeclared = false;
    bool _waiting = false;
    double _waitDeadline = 0.0;
    std::string _failure;
    std::function<bool(const std::string& file)> _takeShot;
    std::function<void(const std::string& line)> _onLine;
};

}  // namespace app
