/*
 * Keeps a box as two corners and lets it grow by points or other boxes. The inverted default
 * corners make the first encapsulated point become both min and max, and the same inversion marks
 * a box as empty for the other methods.
 */
#pragma once

#include <algorithm>
#include <limits>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box. An empty box (nothing encapsulated yet) has min above max.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds FromMinMax(const glm::vec3& low, const glm::vec3& high) {
        Bounds bounds;
        bounds.min = low;
        bounds.max = high;
        return bounds;
    }

    // A flat box, with min equal to max on an axis, is not empty.
    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return IsEmpty() ? glm::vec3(0.0f) : (min + max) * 0.5f; }
    glm::vec3 Size() const { return IsEmpty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 Extents() const { return Size() * 0.5f; }

    void Encapsulate(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        // An empty box's corners are the float limits; taking them in would stretch this box to
        // the whole range.
        if (!other.IsEmpty()) {
            Encapsulate(other.min);
            Encapsulate(other.max);
        }
    }
    bool Contains(const glm::vec3& point) const {
        return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
               point.y <= max.y && point.z <= max.z;
    }

    // The box around this one after a transform (rotated boxes grow to stay axis-aligned).
    Bounds Transformed(const glm::mat4& transform) const {
        if (IsEmpty()) {
            return *this;
        }
        const glm::vec3 center = glm::vec3(transform * glm::vec4(Center(), 1.0f));
        const glm::vec3 extents = Extents();
        glm::vec3 reach(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            // Absolute values add up the farthest corner: half size 0.5 turned 45 degrees about Z
            // reaches 0.354 + 0.354 = 0.707 in x.
            reach += glm::abs(glm::vec3(transform[axis])) * extents[axis];
        }
        return FromMinMax(center - reach, center + reach);
    }
};

}  // namespace engine
