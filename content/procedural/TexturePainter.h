#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace content {

// Fills a texture from a function of texture coordinates (u, v in 0..1, v up), averaging
// a few samples per pixel so that pattern edges come out smooth rather than jagged.
class TexturePainter {
public:
    using Pattern = std::function<engine::Color(float u, float v)>;

    static std::shared_ptr<engine::Texture> Paint(std::string name, int size,
                                                  const Pattern& pattern);

    // Helpers the patterns share.
    static engine::Color Mix(const engine::Color& a, const engine::Color& b, float t);
    static engine::Color Shade(const engine::Color& color, float factor);
    // "#RRGGBB" as a colour; black for anything else.
    static engine::Color Hex(const char* text);
    // 0 → 1 over a soft edge of `width` around `edge`.
    static float Edge(float edge, float width, float value);
};

}  // namespace content
