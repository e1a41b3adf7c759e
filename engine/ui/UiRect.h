#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle. Layout works in reference pixels (y up); drawing in window
// pixels (y down); the rectangle itself does not care which.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    UiRect ScaledAbout(glm::vec2 pivot, glm::vec2 scale) const {
        return {pivot + (min - pivot) * scale, pivot + (max - pivot) * scale};
    }

    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
