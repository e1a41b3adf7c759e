#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameService.h"
#include "engine/core/Handle.h"

namespace engine {

class Button;
class Input;
class Runtime;

// Touches on the UI. A finger that goes down on an interactable button and comes up on
// it again clicks it; while it stays on the button, the button looks pressed. Where a
// touch goes is decided by UiFrame (topmost raycast target, then the nearest button
// above it). It reads the touches of the Input service at frame step 1, so add it after
// the services that push touches there (the window, the script runner).
class UiSystem : public FrameService {
public:
    explicit UiSystem(Runtime& runtime) : _runtime(runtime) {}

    void PollPlatformEvents(Runtime& runtime) override;

    // Where a script's `press NAME` touches, and whether the touch would reach what it
    // is meant for.
    struct PressAim {
        // The centre, in reference pixels, of the topmost visible, enabled element named
        // so; none when there is no such element.
        std::optional<glm::vec2> point;
        // Empty when a touch at the point reaches the element; otherwise what stops it:
        // another element over it, or a button that does not take taps yet.
        std::string obstacle;

        bool Reaches() const { return point && obstacle.empty(); }
    };

    // The centre, in reference pixels, of the topmost visible, enabled element whose
    // scene object is named `name`, whatever may lie over it.
    std::optional<glm::vec2> FindPressPoint(std::string_view name) const;
    PressAim AimPress(std::string_view name) const;

private:
    struct Press {
        int fingerId;
        Handle<Button> button;
    };

    Press* FindPress(int fingerId);
    void Release(const Press& press, bool click);

    Runtime& _runtime;
    std::vector<Press> _presses;
};

}  // namespace engine
