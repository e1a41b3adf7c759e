#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameService.h"
#include "engine/input/InputEvent.h"

namespace engine {
class Time;
}  // namespace engine

namespace app {

// Writes what the player does as a script that replays it: fingers, the wheel, app
// notifications and advert endings, each at the frame it came, with `frames N` between
// them; and what a replay needs to come out the same (the settings given at Open, a
// window's frame times). Lines go to the file as the run goes, so a run that fails
// still leaves its recording behind. Registered as the last input source, so that what
// every other source pushed in a frame is known when that frame's poll reaches it.
class SessionRecorder : public engine::FrameService {
public:
    // keepFrameTimes: the frames do not all last the headless 1/60 s (a window).
    SessionRecorder(const engine::Time& time, bool keepFrameTimes);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Starts the file with the given comment and setting lines; false when it cannot be
    // written (errno tells why).
    bool Open(const std::filesystem::path& file, const std::vector<std::string>& headLines);

    // What the sources push into the input.
    void Hear(const engine::InputEvent& event);
    // The length of the frame about to run.
    void NoteFrameSeconds(float seconds);
    // A script line whose effect the input does not carry (an advert ended, a probe).
    void NoteScriptLine(std::string line);
    // Writes what is left; the run's last frame was `lastFrame`.
    void Close(std::int64_t lastFrame);

    void PollPlatformEvents(engine::Runtime& runtime) override;
    void OnApplicationPause(engine::Runtime& runtime, bool paused) override;
    void OnApplicationFocus(engine::Runtime& runtime, bool focused) override;

private:
    struct Finger {
        bool down = false;
        glm::vec2 position{0.0f};
    };
    struct Step {
        std::string line;
        // The finger this step moves, or -1: later moves in the frame replace it.
        int movedFinger = -1;
    };

    void Add(std::string line, int movedFinger = -1);
    void HearFinger(const engine::InputEvent& event);
    // Writes the steps of the frame they are waiting in.
    void WriteSteps();
    void WriteFrameTimes(std::int64_t throughFrame);
    void WriteLine(const std::string& line);

    const engine::Time& _time;
    bool _keepFrameTimes;
    std::FILE* _file = nullptr;
    std::array<Finger, 2> _fingers{};
    std::vector<Step> _steps;
    std::int64_t _stepsFrame = 0;
    // The frame of the last step written; 0 before the first frame.
    std::int64_t _lastWrittenFrame = 0;
    // Frame times not yet written, from frame _framesTimed + 1 on.
    std::vector<float> _frameSeconds;
    std::int64_t _framesTimed = 0;
    bool _polledOnce = false;
    bool _quitHeard = false;
};

}  // namespace app
