/*
 * Follows each finger from the button it went down on to its release, and works out where a named
 * press would land. Polling takes one UiFrame snapshot for all touches and keeps a list of
 * presses, one per finger, across frames. Each way a press can end leads through Release, which
 * restores the button's look and decides about the click. The aiming queries collect a frame of
 * their own and leave the presses alone.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFrame.h"

namespace engine {

void UiSystem::PollPlatformEvents(Runtime& runtime) {
    const Input* input = runtime.Service<Input>();
    // With no touches there may still be presses to let go of, so the early return needs both to
    // be empty.
    if (input == nullptr || (input->TouchCount() == 0 && _presses.empty())) {
        return;
    }
    const UiFrame frame = UiFrame::Collect(runtime);
    std::vector<int> fingersSeen;
    for (int i = 0; i < input->TouchCount(); ++i) {
        const Touch touch = input->GetTouch(i);
        fingersSeen.push_back(touch.fingerId);
        Press* press = FindPress(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                // A finger that already holds a press starts no second one. A finger that goes
                // down elsewhere gets no press, so sliding onto a button later does nothing.
                if (Button* button = frame.ButtonAt(touch.position);
                    button != nullptr && button->interactable && press == nullptr) {
                    button->SetPressed(true);
                    _presses.push_back({touch.fingerId, Handle<Button>(button)});
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // The handle is tested as well, since the button may be gone while the finger is
                // still down.
                if (press != nullptr && press->button) {
                    Button& button = *press->button;
                    // Sliding off lifts the button but keeps the press, so sliding back on presses
                    // it again.
                    button.SetPressed(button.interactable &&
                                      frame.ButtonAt(touch.position) == &button);
                }
                break;
            case TouchPhase::Ended:
                if (press != nullptr) {
                    // Copied first, because `press` points into the vector and the erase
                    // invalidates it.
                    const Press ended = *press;
                    _presses.erase(_presses.begin() + (press - _presses.data()));
                    // If the button is gone and nothing lies under the finger, both sides are null
                    // and compare equal; Release then stops at its own null check.
                    Release(ended, frame.ButtonAt(touch.position) == ended.button.Get());
                }
                break;
            case TouchPhase::Canceled:
                if (press != nullptr) {
                    const Press canceled = *press;
                    _presses.erase(_presses.begin() + (press - _presses.data()));
                    Release(canceled, false);
                }
                break;
        }
    }
    // A finger the input no longer reports was lost without an end.
    for (auto it = _presses.begin(); it != _presses.end();) {
        if (std::find(fingersSeen.begin(), fingersSeen.end(), it->fingerId) == fingersSeen.end()) {
            // The entry is copied before erase destroys it, and erase returns the next position,
            // so the loop steps forward only in the other branch.
            const Press lost = *it;
            it = _presses.erase(it);
            Release(lost, false);
        } else {
            ++it;
        }
    }
}

std::optional<glm::vec2> UiSystem::FindPressPoint(std::string_view name) const {
    const UiFrame frame = UiFrame::Collect(_runtime);
    if (const UiElement* element = frame.FindVisible(name)) {
        return element->rect.Center();
    }
    return std::nullopt;
}

namespace {
// Climbs the parents starting from the object itself, so an object counts as within itself.
bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

std::string InTheWay(const UiElement* target) {
    if (target == nullptr) {
        return "nothing at its centre takes touches";
    }
    return fmt::format("'{}' (canvas '{}') is in the way", target->object->Name(),
                       target->canvas->GetGameObject().Name());
}
}  // namespace

UiSystem::PressAim UiSystem::AimPress(std::string_view name) const {
    const UiFrame frame = UiFrame::Collect(_runtime);
    const UiElement* element = frame.FindVisible(name);
    if (element == nullptr) {
        // No point is set, so Reaches is false even though the obstacle text is empty.
        return {};
    }
    const glm::vec2 centre = element->rect.Center();
    PressAim aim{centre, {}};
    const UiElement* target = frame.TargetAt(centre);
    // Asks the same ButtonAt question that polling asks, so a label on top of its own button is no
    // obstacle as long as the touch still resolves to that button.
    if (Button* button = UiFrame::ButtonOf(*element->object)) {
        if (frame.ButtonAt(centre) != button) {
            aim.obstacle = InTheWay(target);
        } else if (!button->interactable) {
            aim.obstacle = "it does not take taps yet (its button is not interactable)";
        }
        return aim;
    }
    // Without a button the touch is only a tap there; it must not land on something else.
    if (target != nullptr && !IsWithin(*target->object, *element->object) &&
        !IsWithin(*element->object, *target->object)) {
        // Reached only when neither object contains the other. A target inside the element, or one
        // that holds it, is accepted, and so is no target at all.
        aim.obstacle = InTheWay(target);
    }
    return aim;
}

// The pointer is good only until _presses next grows or shrinks.
UiSystem::Press* UiSystem::FindPress(int fingerId) {
    for (Press& press : _presses) {
        if (press.fingerId == fingerId) {
            return &press;
        }
    }
    return nullptr;
}

// Takes the pressed look away whether or not a click follows. The button's state is checked again
// here because it may have been disabled since the finger went down.
void UiSystem::Release(const Press& press, bool click) {
    Button* button = press.button.Get();
    if (button == nullptr) {
        return;
    }
    button->SetPressed(false);
    if (click && button->interactable && button->IsActiveAndEnabled()) {
        button->Click();
    }
}

}  // namespace engine
