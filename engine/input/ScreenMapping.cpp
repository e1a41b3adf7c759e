/*
 * Fits the reference screen into a window once, in the constructor, then converts points both ways
 * with the stored scale and offset.
 */
#include "engine/input/ScreenMapping.h"

#include <algorithm>

namespace engine {

ScreenMapping::ScreenMapping(glm::vec2 windowSize) {
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) {
        return;
    }
    _scale = std::min(windowSize.x / ReferenceWidth, windowSize.y / ReferenceHeight);
    const glm::vec2 picture(ReferenceWidth * _scale, ReferenceHeight * _scale);
    // A 1080×1280 window gives scale min(1.5, 1) = 1, a 720×1280 picture and an offset of (180,
    // 0).
    _offset = (windowSize - picture) * 0.5f;
}

glm::vec2 ScreenMapping::ToReference(glm::vec2 windowPixel) const {
    const glm::vec2 fromTopLeft = (windowPixel - _offset) / _scale;
    return {fromTopLeft.x, ReferenceHeight - fromTopLeft.y};
}

glm::vec2 ScreenMapping::ToWindow(glm::vec2 referencePixel) const {
    const glm::vec2 fromTopLeft(referencePixel.x, ReferenceHeight - referencePixel.y);
    return fromTopLeft * _scale + _offset;
}

}  // namespace engine
