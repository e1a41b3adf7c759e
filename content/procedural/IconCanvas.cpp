/*
 * Rasterises distance-based shapes into a square of floating-point pixels and converts the result
 * to 8-bit RGBA. Paint and Erase both go through ForEachCovered, which hands them each touched
 * pixel with its coverage, and differ in how they blend. Shapes use unit-square coordinates
 * whatever the canvas size, and each call works on what earlier calls left, so their order decides
 * the picture.
 */
#include "content/procedural/IconCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace content {

IconCanvas::IconCanvas(int size)
    : _size(size), _pixels(static_cast<std::size_t>(size) * size, glm::vec4(0.0f)) {}

float IconCanvas::Coverage(const IconShape& shape, int x, int y, float softness) const {
    const float pixel = 1.0f / static_cast<float>(_size);
    const glm::vec2 centre((static_cast<float>(x) + 0.5f) * pixel,
                           (static_cast<float>(y) + 0.5f) * pixel);
    const float width = std::max(pixel, softness);
    // Distances are negative inside the shape. Coverage is 0.5 on the edge, 1 from half a width
    // inside and 0 from half a width outside; a width of at least one pixel keeps hard edges
    // antialiased.
    return std::clamp(0.5f - shape.DistanceAt(centre) / width, 0.0f, 1.0f);
}

void IconCanvas::ForEachCovered(const IconShape& shape, float softness,
                                const std::function<void(glm::vec4&, float)>& apply) {
    // Distances never change faster than the distance moved, so one look at the middle
    // of a block tells whether all of it is outside or inside the shape's edge.
    const float pixel = 1.0f / static_cast<float>(_size);
    const float width = std::max(pixel, softness);
    // Half a block's diagonal, slightly rounded up, plus the edge width. At size 128 that is
    // 0.0442 + 0.0078 = 0.052, so a block whose middle is 0.06 away is skipped.
    const float reach = BlockSize * pixel * 0.7072f + width;
    for (int blockY = 0; blockY < _size; blockY += BlockSize) {
        for (int blockX = 0; blockX < _size; blockX += BlockSize) {
            const glm::vec2 middle((static_cast<float>(blockX) + BlockSize * 0.5f) * pixel,
                                   (static_cast<float>(blockY) + BlockSize * 0.5f) * pixel);
            const float distance = shape.DistanceAt(middle);
            if (distance > reach) {
                continue;
            }
            const bool inside = distance < -reach;
            // Blocks at the border are cut when the size is not a multiple of 8; the test covered
            // the full block, so it still holds.
            for (int y = blockY; y < std::min(blockY + BlockSize, _size); ++y) {
                for (int x = blockX; x < std::min(blockX + BlockSize, _size); ++x) {
                    const float coverage = inside ? 1.0f : Coverage(shape, x, y, softness);
                    if (coverage > 0.0f) {
                        apply(_pixels[static_cast<std::size_t>(y) * _size + x], coverage);
                    }
                }
            }
        }
    }
}

void IconCanvas::Paint(const IconShape& shape, const engine::Color& color, float softness) {
    ForEachCovered(shape, softness, [&](glm::vec4& pixel, float coverage) {
        const float alpha = color.a * coverage;
        // White at alpha 0.5 over opaque black gives colour 0.5 + 0 * 0.5 = 0.5 and alpha 0.5 + 1
        // * 0.5 = 1.
        pixel = glm::vec4(color.r * alpha, color.g * alpha, color.b * alpha, alpha) +
                pixel * (1.0f - alpha);
    });
}

void IconCanvas::Erase(const IconShape& shape) {
    // Scaling all four channels alike keeps the pixel premultiplied.
    ForEachCovered(shape, 0.0f, [](glm::vec4& pixel, float coverage) { pixel *= 1.0f - coverage; });
}

engine::SpriteImage IconCanvas::ToImage() const {
    engine::SpriteImage image;
    image.width = _size;
    image.height = _size;
    image.rgba.resize(_pixels.size() * 4);
    // Clamping first keeps the value within a byte; 0.5 becomes 127.5 and rounds to 128.
    auto byte = [](float value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const glm::vec4& pixel = _pixels[i];
        const float alpha = pixel.a;
        // Straight colour; a transparent pixel keeps white, which tints cleanly.
        const glm::vec3 colour = alpha > 0.0f ? glm::vec3(pixel) / alpha : glm::vec3(1.0f);
        image.rgba[i * 4 + 0] = byte(colour.r);
        image.rgba[i * 4 + 1] = byte(colour.g);
        image.rgba[i * 4 + 2] = byte(colour.b);
        image.rgba[i * 4 + 3] = byte(alpha);
    }
    return image;
}

}  // namespace content
