#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// What the UI shader does with a vertex's quad; the shader has the same numbers.
enum class UiShaderMode {
    Shape = 0,   // rounded rectangle, textured; params: radius, mode, -, radial fill
    Glyph = 1,   // distance-field letter; params: edge, mode, softness, -
    Shadow = 2,  // blurred rounded rectangle; params: radius, mode, blur, -
    Ring = 3,    // rounded frame; params: radius, mode, width, -
};

// Window pixels, y down. `local` is the pixel relative to the centre of the shape the
// quad belongs to, whose half size is `halfSize`: the shader measures the rounded
// rectangle from there. Colours are premultiplied.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;
    glm::vec2 halfSize;
    glm::vec4 params;
};

enum class UiTextureKind { White, RegularFont, BoldFont, Sprite };

// Triangles that share one texture, in drawing order.
struct UiBatch {
    UiTextureKind texture = UiTextureKind::White;
    std::string sprite;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace engine
