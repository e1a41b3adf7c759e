#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Window pixels (origin top-left, y down) to reference pixels (720×1280, origin
// bottom-left, y up). The reference screen is scaled to fit the window and centred,
// with bars on the sides that do not match its shape.
class ScreenMapping {
public:
    static constexpr float ReferenceWidth = 720.0f;
    static constexpr float ReferenceHeight = 1280.0f;

    // A window with no area (minimised) maps one to one.
    explicit ScreenMapping(glm::vec2 windowSize);

    // Points in the bars map outside 0..720 × 0..1280, so a drag that leaves the picture
    // keeps moving smoothly.
    glm::vec2 ToReference(glm::vec2 windowPixel) const;
    glm::vec2 ToWindow(glm::vec2 referencePixel) const;

    // Window pixels per reference pixel, and the window pixel of the picture's top-left.
    float Scale() const { return _scale; }
    glm::vec2 Offset() const { return _offset; }

private:
    float _scale = 1.0f;
    glm::vec2 _offset{0.0f};
};

}  // namespace engine
