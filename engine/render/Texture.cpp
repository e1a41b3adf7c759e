/*
 * Stores an image as a flat byte array, four bytes to a pixel, and converts to and from float
 * colours on access; each write bumps the version that the GPU cache compares.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamps before the cast so that bright or negative channels cannot wrap; 0.5 gives 127.5, which
// is stored as 128 and reads back as about 0.502.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// Sizes below 1 become 1. _pixels is sized from the corrected members, so they must stay declared
// before it.
Texture::Texture(std::string name, int width, int height)
    : _name(std::move(name)),
      _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 255) {}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // With a width of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::uint8_t* pixel = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    pixel[0] = ToByte(color.r);
    pixel[1] = ToByte(color.g);
    pixel[2] = ToByte(color.b);
    pixel[3] = ToByte(color.a);
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const std::uint8_t* pixel = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

void Texture::Fill(const Color& color) {
    const std::uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                   ToByte(color.a)};
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        _pixels[i] = bytes[i % 4];
    }
    ++_version;
}

}  // namespace engine
