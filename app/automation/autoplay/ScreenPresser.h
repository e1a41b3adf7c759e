#pragma once

#include <string_view>

namespace engine {
class Input;
class UiSystem;
}  // namespace engine

namespace app {

// Presses the visible UI elements by name, as a person taps them: down and up at the
// element's centre (the up on the next frame), where a script's `press` touches. Unlike
// a script line it does not fail when something covers the element: like a person, the
// built-in player taps again a little later.
class ScreenPresser {
public:
    static constexpr int FingerId = 1;

    ScreenPresser(const engine::UiSystem& ui) : _ui(ui) {}

    bool CanSee(std::string_view name) const;
    // False when no visible, enabled element has that name.
    bool Press(engine::Input& input, std::string_view name) const;

private:
    const engine::UiSystem& _ui;
};

}  // namespace app
