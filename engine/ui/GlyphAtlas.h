#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// One-channel pixels that glyphs are packed into, row by row ("shelves"). It grows
// taller when full, so places handed out stay valid; the version changes with every
// write, so a GPU copy knows when to refresh.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int height = 512);

    // The top-left pixel of a free width × height area, or none when it cannot fit.
    std::optional<glm::ivec2> Reserve(int width, int height);
    void Write(glm::ivec2 at, int width, int height, const std::uint8_t* pixels);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::uint64_t Version() const { return _version; }

private:
    static constexpr int Gap = 1;
    static constexpr int MaxHeight = 4096;

    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    std::uint64_t _version = 0;
};

}  // namespace engine
