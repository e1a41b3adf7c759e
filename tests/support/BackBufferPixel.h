#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// One pixel of a read-back frame (RGBA rows from the bottom up), without its alpha.
struct Pixel {
    int r;
    int g;
    int b;
    bool operator==(const Pixel&) const = default;
};

inline Pixel PixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int rowFromBottom) {
    const std::size_t i = (static_cast<std::size_t>(rowFromBottom) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

}  // namespace testsupport
