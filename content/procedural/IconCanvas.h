#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "content/procedural/IconShape.h"
#include "engine/core/Color.h"
#include "engine/ui/SpriteImage.h"

namespace content {

// A square picture that icons are painted on, shape over shape, with antialiased edges.
class IconCanvas {
public:
    explicit IconCanvas(int size);

    // Paints the shape over what is there. A softness (in unit-square lengths) blurs its
    // edge, for shadows and glows.
    void Paint(const IconShape& shape, const engine::Color& color, float softness = 0.0f);
    // Makes the shape transparent again: holes and cut-outs.
    void Erase(const IconShape& shape);

    engine::SpriteImage ToImage() const;

private:
    static constexpr int BlockSize = 8;

    float Coverage(const IconShape& shape, int x, int y, float softness) const;
    // Calls `apply` with every pixel the shape covers, and how much.
    void ForEachCovered(const IconShape& shape, float softness,
                        const std::function<void(glm::vec4&, float)>& apply);

    int _size;
    // Premultiplied RGBA per pixel.
    std::vector<glm::vec4> _pixels;
};

}  // namespace content
