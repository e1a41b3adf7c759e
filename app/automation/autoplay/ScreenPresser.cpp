/*
 * Looks up a named element's press point in the UI and taps there. Nothing is sent when the lookup
 * finds no point.
 */
#include "app/automation/autoplay/ScreenPresser.h"

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace app {

bool ScreenPresser::CanSee(std::string_view name) const {
    return _ui.FindPressPoint(name).has_value();
}

bool ScreenPresser::Press(engine::Input& input, std::string_view name) const {
    const std::optional<glm::vec2> at = _ui.FindPressPoint(name);
    if (!at) {
        return false;
    }
    // The tap goes out as both touch and left mouse button.
    input.FingerDown(FingerId, *at);
    input.FingerUp(FingerId, *at);
    input.MouseMove(*at);
    input.MouseButtonDown(engine::Input::LeftButton);
    input.MouseButtonUp(engine::Input::LeftButton);
    return true;
}

}  // namespace app
