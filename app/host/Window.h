#pragma once

#include <cstdint>
#include <string>

#include "engine/core/FrameService.h"

struct SDL_Window;

namespace app {

// The game's window: portrait, the 720×1280 reference size scaled to fit the screen,
// with an OpenGL 3.3 core context. It feeds window and app events into the frame and
// presents each frame.
class Window : public engine::FrameService {
public:
    static constexpr int ReferenceWidth = 720;
    static constexpr int ReferenceHeight = 1280;

    Window() = default;
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open();
    const std::string& Error() const { return _error; }
    bool CloseRequested() const { return _closeRequested; }

    // Sleeps to hold the target frame rate and returns the seconds since the last frame.
    float WaitForNextFrame(int targetFrameRate);

    void PollPlatformEvents(engine::Runtime& runtime) override;
    void Render(engine::Runtime& runtime) override;
    void EndFrame(engine::Runtime& runtime) override;

    // A PNG of the frame just drawn.
    bool TakeScreenshot(const std::string& file) const;

private:
    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    bool _closeRequested = false;
    bool _sdlStarted = false;
    std::uint64_t _lastFrameCounter = 0;
    std::string _error;
};

}  // namespace app
