#pragma once

#include <cstdint>

namespace app {

// One picture colour, 8 bits a channel; alpha below 255 blends over what is there.
struct MapColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    MapColour WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    bool operator==(const MapColour&) const = default;
};

}  // namespace app
