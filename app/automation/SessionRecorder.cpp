#include "app/automation/SessionRecorder.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace app {

namespace {
// Enough to read at a glance, and a line per few seconds of a window's frames.
constexpr std::size_t FrameTimesPerLine = 10;

// The shortest text that reads back as the same float: a replay must land on exactly
// the same point and frame length.
std::string Number(float value) {
    return fmt::format("{}", value);
}

std::string Point(glm::vec2 at) {
    return Number(at.x) + " " + Number(at.y);
}
}  // namespace

SessionRecorder::SessionRecorder(const engine::Time& time, bool keepFrameTimes)
    : _time(time), _keepFrameTimes(keepFrameTimes) {}

SessionRecorder::~SessionRecorder() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

bool SessionRecorder::Open(const std::filesystem::path& file,
                           const std::vector<std::string>& headLines) {
    _file = std::fopen(file.c_str(), "w");
    if (_file == nullptr) {
        return false;
    }
    for (const std::string& line : headLines) {
        WriteLine(line);
    }
    std::fflush(_file);
    return true;
}

void SessionRecorder::Hear(const engine::InputEvent& event) {
    if (event.kind == engine::InputEvent::Kind::Wheel) {
        Add("wheel " + Number(event.wheel));
        return;
    }
    HearFinger(event);
}

void SessionRecorder::HearFinger(const engine::InputEvent& event) {
    using Kind = engine::InputEvent::Kind;
    // A script has words for two fingers; a third on a touch screen is not kept.
    if (event.fingerId < 0 || event.fingerId > 1) {
        return;
    }
    Finger& finger = _fingers[static_cast<std::size_t>(event.fingerId)];
    const std::string suffix = event.fingerId == 0 ? "" : "2";
    switch (event.kind) {
        case Kind::FingerDown:
            // The input ignores a finger that is already down, and so does the recording.
            if (finger.down) {
                return;
            }
            finger = {true, event.position};
            Add(fmt::format("down{} {}", suffix, Point(event.position)));
            return;
        case Kind::FingerMove:
            if (!finger.down) {
                return;
            }
            finger.position = event.position;
            Add(fmt::format("move{} {}", suffix, Point(event.position)), event.fingerId);
            return;
        case Kind::FingerUp:
        case Kind::FingerCancel:
            if (!finger.down) {
                return;
            }
            // A script lifts a finger where it last was.
            if (finger.position != event.position) {
                Add(fmt::format("move{} {}", suffix, Point(event.position)), event.fingerId);
            }
            // A cancel (the window losing focus) has no word of its own; a lift is the
            // nearest, and comes just before the `blur` that follows it.
            finger.down = false;
            Add("up" + suffix);
            return;
        case Kind::Wheel:
            return;
    }
}

void SessionRecorder::NoteFrameSeconds(float seconds) {
    if (_keepFrameTimes) {
        _frameSeconds.push_back(seconds);
    }
}

void SessionRecorder::NoteScriptLine(std::string line) {
    Add(std::move(line));
}

void SessionRecorder::PollPlatformEvents(engine::Runtime& runtime) {
    if (!_polledOnce) {
        _polledOnce = true;
        // By now every source has said whether it drives a touch screen.
        const engine::Input* input = runtime.Service<engine::Input>();
        if (input != nullptr && !input->TouchSupported()) {
            WriteLine("mouse");
        }
    }
    // A quit from outside the game (a signal, a script): the game's own comes again by itself.
    if (runtime.QuitRequested() && !_quitHeard) {
        _quitHeard = true;
        Add("quit");
    }
}

void SessionRecorder::OnApplicationPause(engine::Runtime& /*runtime*/, bool paused) {
    Add(paused ? "pause" : "resume");
}

void SessionRecorder::OnApplicationFocus(engine::Runtime& /*runtime*/, bool focused) {
    Add(focused ? "focus" : "blur");
}

void SessionRecorder::Add(std::string line, int movedFinger) {
    const std::int64_t frame = _time.FrameCount();
    if (frame != _stepsFrame) {
        WriteSteps();
        _stepsFrame = frame;
    }
    // Only where a finger is at the end of the frame counts for the game.
    if (movedFinger >= 0 && !_steps.empty() && _steps.back().movedFinger == movedFinger) {
        _steps.back().line = std::move(line);
        return;
    }
    _steps.push_back({std::move(line), movedFinger});
}

void SessionRecorder::WriteSteps() {
    if (_steps.empty() || _file == nullptr) {
        _steps.clear();
        return;
    }
    WriteFrameTimes(_stepsFrame);
    // A line runs on the frame after the one before it; `frames N` takes N frames.
    const std::int64_t gap = _stepsFrame - _lastWrittenFrame;
    if (gap > 1) {
        WriteLine(fmt::format("frames {}", gap - 1));
    }
    for (std::size_t i = 0; i < _steps.size(); ++i) {
        // The rest of the frame's steps go in the same frame.
        WriteLine(i == 0 ? _steps[i].line : "+0 " + _steps[i].line);
    }
    _lastWrittenFrame = _stepsFrame;
    _steps.clear();
    std::fflush(_file);
}

void SessionRecorder::WriteFrameTimes(std::int64_t throughFrame) {
    const std::size_t count = static_cast<std::size_t>(std::clamp<std::int64_t>(
        throughFrame - _framesTimed, 0, static_cast<std::int64_t>(_frameSeconds.size())));
    for (std::size_t start = 0; start < count; start += FrameTimesPerLine) {
        std::string line = "frametimes";
        for (std::size_t i = start; i < std::min(count, start + FrameTimesPerLine); ++i) {
            line += ' ';
            line += Number(_frameSeconds[i]);
        }
        WriteLine(line);
    }
    _frameSeconds.erase(_frameSeconds.begin(),
                        _frameSeconds.begin() + static_cast<std::ptrdiff_t>(count));
    _framesTimed += static_cast<std::int64_t>(count);
}

void SessionRecorder::Close(std::int64_t lastFrame) {
    if (_file == nullptr) {
        return;
    }
    WriteSteps();
    WriteFrameTimes(lastFrame);
    // The replay ends with the frame the run ended with.
    if (lastFrame > _lastWrittenFrame) {
        WriteLine(fmt::format("frames {}", lastFrame - _lastWrittenFrame));
    }
    std::fclose(_file);
    _file = nullptr;
}

void SessionRecorder::WriteLine(const std::string& line) {
    if (_file != nullptr) {
        std::fputs(line.c_str(), _file);
        std::fputc('\n', _file);
    }
}

}  // namespace app
