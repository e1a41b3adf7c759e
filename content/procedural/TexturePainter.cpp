/*
 * Paints square textures by calling a pattern function at nine points in each pixel and averaging
 * the colours. The colour helpers and the soft edge are for use inside such patterns.
 */
#include "content/procedural/TexturePainter.h"

#include <algorithm>
#include <cstring>

namespace content {

namespace {
// 3 × 3 samples per pixel.
constexpr int SamplesPerAxis = 3;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Any other character counts as 0, so a bad digit changes just its own channel.
    return 0;
}
}  // namespace

std::shared_ptr<engine::Texture> TexturePainter::Paint(std::string name, int size,
                                                       const Pattern& pattern) {
    auto texture = std::make_shared<engine::Texture>(std::move(name), size, size);
    const float step = 1.0f / static_cast<float>(size * SamplesPerAxis);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            engine::Color sum{0.0f, 0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < SamplesPerAxis; ++sy) {
                for (int sx = 0; sx < SamplesPerAxis; ++sx) {
                    // The half places each sample at the centre of its cell, so u and v stay
                    // inside 0..1. With size 2, u runs from 0.5 / 6 to 5.5 / 6.
                    const float u = (static_cast<float>(x * SamplesPerAxis + sx) + 0.5f) * step;
                    const float v = (static_cast<float>(y * SamplesPerAxis + sy) + 0.5f) * step;
                    const engine::Color sample = pattern(u, v);
                    sum = {sum.r + sample.r, sum.g + sample.g, sum.b + sample.b, sum.a + sample.a};
                }
            }
            const float count = SamplesPerAxis * SamplesPerAxis;
            texture->SetPixel(x, y, {sum.r / count, sum.g / count, sum.b / count, sum.a / count});
        }
    }
    return texture;
}

engine::Color TexturePainter::Mix(const engine::Color& a, const engine::Color& b, float t) {
    return engine::Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

engine::Color TexturePainter::Shade(const engine::Color& color, float factor) {
    // Alpha is kept, and nothing is clamped, so a factor above 1 can push a channel past 1.
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

engine::Color TexturePainter::Hex(const char* text) {
    if (text == nullptr || std::strlen(text) != 7 || text[0] != '#') {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        // Two digits make one channel: in "#FF8000" green is 8 * 16 + 0 = 128, or about 0.502.
        channels[i] =
            static_cast<float>(HexDigit(text[1 + i * 2]) * 16 + HexDigit(text[2 + i * 2])) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], 1.0f};
}

float TexturePainter::Edge(float edge, float width, float value) {
    // The ramp is centred on edge: with edge 0.5, width 0.2 and value 0.55, t is 0.75 and the
    // result about 0.84. The tiny minimum avoids dividing by zero, so width 0 gives a nearly hard
    // step.
    const float t =
        std::clamp((value - (edge - width * 0.5f)) / std::max(width, 1e-6f), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace content
