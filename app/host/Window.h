#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameService.h"
#include "engine/core/LogOnce.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Input;
}  // namespace engine

namespace app {

// The game's window: portrait, the 720×1280 reference size scaled to fit the screen,
// with the GL context GlDialect asks for. It feeds window and app events into the frame and
// presents each frame. Fingers, the mouse and the wheel go to the runtime's Input service
// in reference pixels; without a touch screen the left button plays finger 0.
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
    // Open failed for want of a display: SDL would only have drawn where nobody sees it.
    bool NoDisplay() const { return _noDisplay; }
    bool CloseRequested() const { return _closeRequested; }

    // Sleeps to hold the target frame rate and returns the seconds since the last frame.
    float WaitForNextFrame(int targetFrameRate);
    // The seconds since the last frame, without waiting: for hosts whose frames are paced
    // elsewhere (the browser's animation frames).
    float SecondsSinceLastFrame();

    void PollPlatformEvents(engine::Runtime& runtime) override;
    void EndFrame(engine::Runtime& runtime) override;
    // It presents the frame, which is where a GL driver does much of its drawing.
    engine::FrameCost Cost() const override { return engine::FrameCost::Rendering; }

    // F3 shows or hides the debug overlay.
    void OnDebugOverlayKey(std::function<void()> toggle) { _debugOverlayKey = std::move(toggle); }

    // A PNG of the frame just drawn.
    bool TakeScreenshot(const std::string& file) const;

private:
    // A finger of a touch device; its index in _fingers is the id the game sees.
    struct SdlFinger {
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
        glm::vec2 position{0.0f};
    };

    void HandlePointerEvent(const SDL_Event& event, engine::Input& input);
    glm::vec2 ToReference(float windowX, float windowY) const;
    // The game's id of the finger, or -1; `add` gives a new finger the lowest free id.
    int FingerSlot(std::int64_t touchId, std::int64_t fingerId, bool add);
    // Focus went elsewhere: nothing held now will ever hear its release.
    void ReleaseEverything(engine::Input& input);

    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    bool _closeRequested = false;
    bool _noDisplay = false;
    bool _sdlStarted = false;
    std::uint64_t _lastFrameCounter = 0;
    std::string _error;
    std::vector<std::optional<SdlFinger>> _fingers;
    bool _mouseIsFinger = false;
    glm::vec2 _mouseFingerPosition{0.0f};
    unsigned _heldButtons = 0;
    engine::LogOnce _faults;
    std::function<void()> _debugOverlayKey;
};

}  // namespace app
