#pragma once

#include <algorithm>

#include "engine/core/Color.h"

namespace engine {

// A change of colour a button lays over everything it holds: darker while pressed,
// grey while it cannot be pressed.
struct UiTint {
    float brightness = 1.0f;
    float saturation = 1.0f;
    float alpha = 1.0f;

    Color Apply(const Color& color) const {
        const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        auto channel = [&](float value) {
            return std::clamp((grey + (value - grey) * saturation) * brightness, 0.0f, 1.0f);
        };
        return {channel(color.r), channel(color.g), channel(color.b), color.a * alpha};
    }
    // This tint inside an outer one.
    UiTint Within(const UiTint& outer) const {
        return {brightness * outer.brightness, saturation * outer.saturation, alpha * outer.alpha};
    }

    bool operator==(const UiTint&) const = default;
};

}  // namespace engine
