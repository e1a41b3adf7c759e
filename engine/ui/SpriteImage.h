#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The pixels of a sprite: RGBA8, rows top to bottom, colours not premultiplied.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace engine
