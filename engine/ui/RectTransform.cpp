/*
 * Turns anchors, size and pivot into a rectangle in the parent's coordinates.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

UiRect RectTransform::Place(const UiRect& parent) const {
    const glm::vec2 parentSize = parent.Size();
    const glm::vec2 spanMin = parent.min + anchorMin * parentSize;
    const glm::vec2 spanMax = parent.min + anchorMax * parentSize;
    const glm::vec2 ownSize = (spanMax - spanMin) + size;
    const glm::vec2 pivotPoint = spanMin + (spanMax - spanMin) * pivot + anchoredPosition;
    // In a parent spanning 0 to 200, the default anchors, pivot and size give pivotPoint 100 and
    // min 50, so the element spans 50 to 150.
    const glm::vec2 min = pivotPoint - ownSize * pivot;
    return {min, min + ownSize};
}

}  // namespace engine
