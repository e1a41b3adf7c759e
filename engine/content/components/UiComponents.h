#pragma once

namespace engine {

class ComponentRegistry;

// Makes the UI components known to scene and template files:
//   Canvas         sortOrder, enabled
//   RectTransform  anchorMin, anchorMax, anchor (both at once), pivot, anchoredPosition, size
//   Image          color, sprite, cornerRadius, fillAmount, fillMethod (horizontal, vertical,
//                  radial), fitSquare, shade, borderWidth, borderColor, shadow,
//                  raycastTarget, enabled
//   Text           text, fontSize, color, alignment (left, center, right), verticalAlignment
//                  (top, middle, bottom), bold, outlineWidth, outlineColor, shadow,
//                  shadowColor, shadowOffset, raycastTarget, enabled
//   Button         interactable, target ({"object": "id"}), method, argument, enabled
// A button's method must be an operation that a component of the target object offers
// (see Bindable) and take the argument given; otherwise the file fails to load.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
