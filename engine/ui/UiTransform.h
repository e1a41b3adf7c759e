#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

// A scale per axis followed by a move: how the scales of UI objects (a tween that pops
// a button, a pressed button) carry their laid-out rectangles to where they show.
struct UiTransform {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 point) const { return point * scale + offset; }
    UiRect Apply(const UiRect& rect) const {
        const glm::vec2 a = Apply(rect.min);
        const glm::vec2 b = Apply(rect.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // This transform after scaling by `factor` about `pivot`.
    UiTransform ScaledAbout(glm::vec2 pivot, glm::vec2 factor) const {
        return {scale * factor, scale * (pivot - pivot * factor) + offset};
    }
};

}  // namespace engine
