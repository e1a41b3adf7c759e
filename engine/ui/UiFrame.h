#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"
#include "engine/ui/UiTint.h"
#include "engine/ui/UiTransform.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Runtime;

// One element a shown canvas holds this frame.
struct UiElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    // Reference pixels, y up: laid out, then scaled by the objects' own scales. Touches
    // are tested against this rectangle.
    UiRect rect;
    // Pressed buttons at or above the element shrink it a little when drawn.
    UiTransform press;
    UiTint tint;
    // The scale of the element relative to its layout (tweens, pressed buttons), for
    // sizes such as a font's.
    float drawScale = 1.0f;

    UiRect DrawRect() const { return press.Apply(rect); }
};

// What the canvases show at one moment: every element of every shown canvas, back to
// front. Canvases go by sort order (ties: outer before nested, then creation order);
// inside one, parents come before their children, children in order. A nested canvas
// is its own layer. Built fresh when asked, as the objects may change at any time.
class UiFrame {
public:
    static UiFrame Collect(const Runtime& runtime);

    const std::vector<UiElement>& Elements() const { return _elements; }

    // The topmost element named `name` with an enabled graphic or button, or none.
    const UiElement* FindVisible(std::string_view name) const;
    // The topmost raycast target (an element with an enabled raycast graphic or button)
    // under this reference point: what a touch there lands on. None when nothing does.
    const UiElement* TargetAt(glm::vec2 point) const;
    // Where a touch at this reference point goes: the nearest enabled button at or
    // above the topmost raycast target under the point. None when nothing takes the
    // touch or what takes it holds no button.
    Button* ButtonAt(glm::vec2 point) const;
    // The nearest enabled button at or above the object: the one a touch on it presses.
    static Button* ButtonOf(GameObject& object);

private:
    std::vector<UiElement> _elements;
};

}  // namespace engine
