/*
 * Reserve moves a cursor along the current shelf and starts a new one below when the row is full;
 * Write then copies a glyph into the place it returned.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlyphAtlas::GlyphAtlas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height, 0) {}

std::optional<glm::ivec2> GlyphAtlas::Reserve(int width, int height) {
    if (width + Gap > _width) {
        return std::nullopt;
    }
    if (_shelfX + width + Gap > _width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    // Doubling only the height appends empty rows, so existing pixels keep their index.
    while (_shelfY + height + Gap > _height) {
        if (_height * 2 > MaxHeight) {
            return std::nullopt;
        }
        _height *= 2;
        _pixels.resize(static_cast<std::size_t>(_width) * _height, 0);
        ++_version;
    }
    // The gap keeps linear filtering from picking up a neighbour's pixels.
    const glm::ivec2 at(_shelfX + Gap, _shelfY + Gap);
    _shelfX += width + Gap;
    _shelfHeight = std::max(_shelfHeight, height + Gap);
    return at;
}

// Does no bounds check: the area must come from Reserve with the same size.
void GlyphAtlas::Write(glm::ivec2 at, int width, int height, const std::uint8_t* pixels) {
    for (int row = 0; row < height; ++row) {
        std::memcpy(&_pixels[static_cast<std::size_t>(at.y + row) * _width + at.x],
                    pixels + static_cast<std::size_t>(row) * width,
                    static_cast<std::size_t>(width));
    }
    ++_version;
}

}  // namespace engine
