#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameService.h"
#include "engine/core/LogOnce.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class Log;

// The touch and mouse state of one run, as game code reads it during a frame. The
// window and the script runner push events into it; its owner adds it as the first
// service, so that at frame step 1 it closes the previous frame before they push.
// Positions are reference pixels (720×1280), origin bottom-left, y up.
class Input : public FrameService {
public:
    static constexpr int LeftButton = 0;
    static constexpr int RightButton = 1;
    static constexpr int MiddleButton = 2;
    static constexpr int ButtonCount = 5;
    static constexpr std::string_view ScrollWheelAxis = "Mouse ScrollWheel";

    explicit Input(Log& log);

    // Game side. Touches are in the order their fingers went down.
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    Touch GetTouch(int index) const;
    // A touch screen, or a script driving fingers. On a desktop the left mouse button
    // plays one finger and this stays false.
    bool TouchSupported() const { return _touchSupported; }

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return _mousePosition; }
    float GetAxis(std::string_view name) const;

    // Source side. A finger's Began and its Ended each get a frame of their own: what
    // follows a down or an up within the same frame waits for the next one, in order.
    // Events for fingers that are not down are ignored.
    void FingerDown(int fingerId, glm::vec2 position);
    void FingerMove(int fingerId, glm::vec2 position);
    void FingerUp(int fingerId, glm::vec2 position);
    void FingerCancel(int fingerId, glm::vec2 position);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    void MouseMove(glm::vec2 position);
    void MouseWheel(float delta);
    // For the rest of the run.
    void MarkTouchSupported() { _touchSupported = true; }
    // Hears every finger and wheel event as a source pushes it (a session recorder).
    // None by default; the owner of the listener clears it before it goes.
    void SetEventListener(std::function<void(const InputEvent&)> listener) {
        _listener = std::move(listener);
    }

    void PollPlatformEvents(Runtime& runtime) override;

private:
    struct TrackedTouch {
        Touch touch;
        glm::vec2 startOfFrame{0.0f};
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Deferred {
        enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, ButtonDown, ButtonUp };
        Kind kind;
        int id;
        glm::vec2 position;
    };

    void BeginFrame();
    void Apply(const Deferred& event);
    bool HasDeferred(const Deferred& event) const;
    static bool IsFinger(Deferred::Kind kind);
    TrackedTouch* FindTouch(int fingerId);
    void Tell(InputEvent::Kind kind, int fingerId, glm::vec2 position, float wheel = 0.0f) const;

    Log& _log;
    std::vector<TrackedTouch> _touches;
    std::array<ButtonState, ButtonCount> _buttons{};
    std::vector<Deferred> _deferred;
    glm::vec2 _mousePosition{0.0f};
    float _wheel = 0.0f;
    bool _touchSupported = false;
    std::function<void(const InputEvent&)> _listener;
    // Misuse by game code is reported once, not every frame.
    mutable LogOnce _faults;
};

}  // namespace engine
