/*
 * Turns draw commands into vertices, indices and batches, walking the list in order so that later
 * commands end up over earlier ones. Shapes and labels are broken into layers. For each layer Use
 * selects a batch by texture and sprite, and Quad then appends rectangles to the last batch, so
 * Quad relies on an earlier Use. Numbers the shader needs travel in each vertex: its place
 * relative to the shape's centre, the half size, and params whose second component is the mode.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
// Room for the antialiased edge outside a shape.
constexpr float EdgeMargin = 1.0f;
// The blur of a text's shadow, in pixels per pixel of font size.
constexpr float ShadowBlurPerSize = 0.06f;

float ModeOf(UiShaderMode mode) {
    return static_cast<float>(mode);
}

// Scales red, green and blue by alpha and keeps alpha itself: (1, 0.5, 0, 0.5) becomes (0.5, 0.25,
// 0, 0.5).
glm::vec4 Premultiplied(const Color& color) {
    return {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
}

UiRect Grown(const UiRect& rect, float by) {
    return {rect.min - glm::vec2(by), rect.max + glm::vec2(by)};
}

UiRect Offset(const UiRect& rect, glm::vec2 by) {
    return {rect.min + by, rect.max + by};
}

// The part of a shape a horizontal or vertical fill keeps; radial fills are cut by the
// shader.
UiRect FillCut(const UiRect& area, const UiShape& shape) {
    // The cut is measured on the shape's own rectangle, not on `area`, which may be grown or
    // shifted. With y down, a vertical fill keeps the bottom: a shape from y 100 to 200 filled to
    // 0.25 starts at 175. A horizontal fill keeps the left: x 100 to 300 at 0.25 ends at 150.
    UiRect cut = area;
    if (shape.fillAmount >= 1.0f) {
        return cut;
    }
    if (shape.fillMethod == FillMethod::Horizontal) {
        cut.max.x = std::min(cut.max.x, shape.rect.min.x + shape.rect.Size().x * shape.fillAmount);
    } else if (shape.fillMethod == FillMethod::Vertical) {
        cut.min.y = std::max(cut.min.y, shape.rect.max.y - shape.rect.Size().y * shape.fillAmount);
    }
    return cut;
}
}  // namespace

void UiMeshBuilder::Build(const UiDrawList& list, const SpriteLibrary& sprites, UiMesh& mesh) {
    mesh.Clear();
    for (const UiDrawCommand& command : list.Commands()) {
        if (const UiShape* shape = command.Shape()) {
            AddShape(*shape, !shape->sprite.empty() && sprites.Has(shape->sprite), mesh);
        } else if (const UiLabel* label = command.Label()) {
            AddLabel(*label, mesh);
        }
    }
}

void UiMeshBuilder::Use(UiMesh& mesh, UiTextureKind texture, const std::string& sprite) {
    // Only the last batch is compared. Joining an earlier one with the same texture would move
    // these triangles before whatever was drawn in between.
    if (!mesh.batches.empty() && mesh.batches.back().texture == texture &&
        mesh.batches.back().sprite == sprite) {
        return;
    }
    // The batch starts at the current end of the indices and is empty until Quad raises its count.
    mesh.batches.push_back(
        UiBatch{texture, sprite, static_cast<std::uint32_t>(mesh.indices.size()), 0});
}

void UiMeshBuilder::Quad(UiMesh& mesh, const UiRect& area, const UiRect& uv, const Color& top,
                         const Color& bottom, const UiRect& shape, glm::vec4 params) {
    // A fill cut can leave no area, so such a quad adds nothing; a batch just opened for it then
    // stays at zero indices.
    if (area.max.x <= area.min.x || area.max.y <= area.min.y) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec2 centre = shape.Center();
    const glm::vec2 half = shape.Size() * 0.5f;
    const glm::vec2 corners[4] = {
        area.min, {area.max.x, area.min.y}, area.max, {area.min.x, area.max.y}};
    const glm::vec2 uvs[4] = {uv.min, {uv.max.x, uv.min.y}, uv.max, {uv.min.x, uv.max.y}};
    // At least one pixel, so that the division below never meets a zero height.
    const float height = std::max(shape.Size().y, 1.0f);
    for (int i = 0; i < 4; ++i) {
        // The gradient follows the whole shape, not the cut area: on a shape from y 100 to 200, a
        // corner at 175 gets 0.75 of the way to the bottom colour. Corners in the margin outside
        // are clamped to the end colours.
        const float t = std::clamp((corners[i].y - shape.min.y) / height, 0.0f, 1.0f);
        mesh.vertices.push_back(UiVertex{corners[i], uvs[i],
                                         Premultiplied(Color::Lerp(top, bottom, t)),
                                         corners[i] - centre, half, params});
    }
    // Two triangles share the diagonal from corner 0 to corner 2. With 8 vertices already present
    // they are 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) {
        mesh.indices.push_back(base + index);
    }
    mesh.batches.back().indexCount += 6;
}

void UiMeshBuilder::AddShape(const UiShape& shape, bool hasSprite, UiMesh& mesh) {
    const glm::vec2 size = shape.rect.Size();
    if (size.x <= 0.0f || size.y <= 0.0f || shape.fillAmount <= 0.0f) {
        return;
    }
    // More than half the shorter side would make the corners overlap: a 100 by 40 shape asking for
    // 30 gets 20.
    const float radius = std::clamp(shape.cornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f);
    if (shape.shadowBlur > 0.0f) {
        const UiRect cast = Offset(shape.rect, shape.shadowOffset);
        Use(mesh, UiTextureKind::White, "");
        // Twice the blur on every side leaves room for the soft edge. The shader measures from
        // `cast`, the moved rectangle, while the fill is still cut at the unmoved shape's line.
        Quad(mesh, FillCut(Grown(cast, shape.shadowBlur * 2.0f), shape), {}, shape.shadowColor,
             shape.shadowColor, cast,
             {radius, ModeOf(UiShaderMode::Shadow), shape.shadowBlur, 0.0f});
    }
    // Horizontal and vertical fills are already cut in the geometry, so they pass 1 and the shader
    // takes nothing more away.
    const float radial =
        shape.fillMethod == FillMethod::Radial ? std::min(shape.fillAmount, 1.0f) : 1.0f;
    // The margin takes the texture coordinates slightly past 0 to 1: a shape 100 wide runs from
    // -0.01 to 1.01.
    const UiRect area = FillCut(Grown(shape.rect, EdgeMargin), shape);
    // The sprite spans the whole shape, so a fill uncovers it rather than squeezing it.
    const UiRect uv{(area.min - shape.rect.min) / size, (area.max - shape.rect.min) / size};
    Use(mesh, hasSprite ? UiTextureKind::Sprite : UiTextureKind::White,
        hasSprite ? shape.sprite : "");
    Quad(mesh, area, uv, shape.color, shape.bottomColor, shape.rect,
         {radius, ModeOf(UiShaderMode::Shape), 0.0f, radial});
    // The frame comes after the fill to lie over it, and reuses `area` and `radial` so that a
    // partial fill cuts both alike.
    if (shape.borderWidth > 0.0f) {
        Use(mesh, UiTextureKind::White, "");
        Quad(mesh, area, {}, shape.borderColor, shape.borderColor, shape.rect,
             {radius, ModeOf(UiShaderMode::Ring), shape.borderWidth, radial});
    }
}

void UiMeshBuilder::AddLabel(const UiLabel& label, UiMesh& mesh) {
    Font* font = label.bold && _bold != nullptr ? _bold : _regular != nullptr ? _regular : _bold;
    if (font == nullptr || label.fontSize <= 0.0f) {
        return;
    }
    const std::vector<PlacedGlyph> glyphs = TextLayout::Arrange(*font, label);
    if (glyphs.empty()) {
        return;
    }
    // Compares the font really chosen, not label.bold, so a fallback also binds the atlas its
    // glyphs come from.
    Use(mesh, font == _bold ? UiTextureKind::BoldFont : UiTextureKind::RegularFont, "");
    const float scale = label.fontSize / Font::BaseSize;
    // Atlas values per window pixel of distance.
    const float perPixel = Font::ValuePerPixel / 255.0f / scale;
    const float edge = Font::EdgeValue / 255.0f;
    // The distance field reaches only Spread atlas pixels from the edge, so a wider outline is cut
    // down to one less than that, in window pixels. A spread of 8 at scale 0.5 would allow 3.5.
    const float outline =
        std::min(label.outlineWidth, (static_cast<float>(Font::Spread) - 1.0f) * scale);
    // Emits all glyphs once. Finishing a whole pass before the next keeps one letter's outline
    // from covering its neighbour's fill.
    auto pass = [&](glm::vec2 offset, const Color& color, float threshold, float softness) {
        for (const PlacedGlyph& glyph : glyphs) {
            const glm::vec2 at(glyph.atlasPosition);
            Quad(mesh, Offset(glyph.rect, offset), {at, at + glyph.atlasSize}, color, color,
                 glyph.rect, {threshold, ModeOf(UiShaderMode::Glyph), softness, 0.0f});
        }
    };
    // A lower threshold widens the letters, so the shadow has the outlined silhouette. Its blur is
    // 3 pixels at font size 50, but at size 20 the computed 1.2 is raised to 2.
    if (label.shadowColor.a > 0.0f) {
        // Soft, so that it reads as a shadow and not as a second outline.
        const float blur = std::max(2.0f, label.fontSize * ShadowBlurPerSize);
        pass(label.shadowOffset, label.shadowColor, edge - outline * perPixel, perPixel * blur);
    }
    if (outline > 0.0f) {
        pass({0.0f, 0.0f}, label.outlineColor, edge - outline * perPixel, perPixel);
    }
    pass({0.0f, 0.0f}, label.color, edge, perPixel);
}

}  // namespace engine
