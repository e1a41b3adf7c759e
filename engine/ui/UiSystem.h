#pragma once

#include <optional>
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

    // The centre, in reference pixels, of the topmost visible, enabled element whose
    // scene object is named `name`: where a script's `press NAME` touches.
    std::optional<glm::vec2> FindPressPoint(std::string_view name) const;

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
