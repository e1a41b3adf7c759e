#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

// An RGBA8 image in memory, rows from the bottom up (as texture coordinates run), with
// how it is sampled. Every change bumps Version() so that the GPU copy follows.
class Texture {
public:
    // Starts filled with opaque white.
    Texture(std::string name, int width, int height);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Out-of-range pixels are ignored on write and read as transparent black.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& color);
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) {
        _filter = filter;
        ++_version;
    }
    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap wrap) {
        _wrap = wrap;
        ++_version;
    }

    std::uint64_t Version() const { return _version; }

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    TextureFilter _filter = TextureFilter::Bilinear;
    TextureWrap _wrap = TextureWrap::Repeat;
    std::uint64_t _version = 0;
};

}  // namespace engine
