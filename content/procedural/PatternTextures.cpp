/*
 * Computes prop and tintable surface colours as pure functions of (u, v), each building its
 * picture from soft masks, cell distances and tiling noise. The Patterns table ties names to these
 * functions, and the public methods pass that table and the common Size to NamedPatterns, so a new
 * row is enough to list, build and register a pattern. Where noise is used, its period equals the
 * factor applied to u and v; changing one without the other breaks the join at the texture's edge.
 */
#include "content/procedural/PatternTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/procedural/NamedPatterns.h"
#include "content/procedural/NoiseField.h"
#include "content/procedural/TexturePainter.h"
#include "engine/render/TextureLibrary.h"

namespace content {

namespace {
using engine::Color;
using P = TexturePainter;

constexpr int Size = 128;

float Fract(float value) {
    return value - std::floor(value);
}

// Distance to the nearest cell border, in cell units (0 on the border, 0.5 in the middle).
float BorderDistance(float value) {
    // Folds the cell about its middle: 0.8 and 0.2 both give 0.2.
    const float f = Fract(value);
    return std::min(f, 1.0f - f);
}

Color Grey(float level) {
    return {level, level, level, 1.0f};
}

Color Checker(float u, float v) {
    const NoiseField noise(11, 4);
    const bool odd =
        (static_cast<int>(std::floor(u * 2.0f)) + static_cast<int>(std::floor(v * 2.0f))) % 2 != 0;
    const float across = std::min(BorderDistance(u * 2.0f), BorderDistance(v * 2.0f));
    // Checks with soft edges, and a faint mottle so large floors do not look flat.
    const float mix = P::Edge(0.0f, 0.04f, across);
    const float base = odd ? 0.84f : 1.0f;
    // mix scales the offset from 0.92, the midpoint of 0.84 and 1.0, so a low mix pulls light and
    // dark checks towards the same grey.
    const float level =
        (0.92f + (base - 0.92f) * mix) * (0.96f + 0.04f * noise.Fractal(u * 4, v * 4, 3));
    return Grey(level);
}

Color Stripes(float u, float v) {
    // Crossing the texture along u or v adds exactly 3 to the phase, so the diagonals meet at the
    // edges. A fractional factor would cut them.
    const float band = Fract((u + v) * 3.0f);
    // The first mask opens the stripe halfway through the band and the second closes it near the
    // end, which softens both sides before Fract jumps back to 0.
    const float stripe = P::Edge(0.5f, 0.06f, band) * (1.0f - P::Edge(0.98f, 0.04f, band));
    return Grey(1.0f - 0.22f * stripe);
}

Color Dots(float u, float v) {
    // Every other row shifted by half a cell.
    const float rows = 4.0f;
    const float row = std::floor(v * rows);
    // The row count is even, so the shift still alternates where row 3 meets row 0 of the next
    // repeat. In a shifted row a dot is centred on u = 0 and completed at u = 1.
    const float shifted = u * rows + (static_cast<int>(row) % 2 != 0 ? 0.5f : 0.0f);
    const float dx = Fract(shifted) - 0.5f;
    const float dy = Fract(v * rows) - 0.5f;
    const float distance = std::sqrt(dx * dx + dy * dy);
    return Grey(1.0f - 0.28f * (1.0f - P::Edge(0.28f, 0.05f, distance)));
}

Color Noise(float u, float v) {
    const NoiseField noise(23, 6);
    return Grey(0.8f + 0.2f * noise.Fractal(u * 6.0f, v * 6.0f, 4));
}

Color Gradient(float /*u*/, float v) {
    // Eases the ramp at both ends: v = 0 gives 0.62, v = 0.5 gives 0.81 and v = 1 gives 1.0.
    const float t = v * v * (3.0f - 2.0f * v);
    return Grey(0.62f + 0.38f * t);
}

Color Tiles(float u, float v) {
    const NoiseField noise(5, 8);
    const float across = std::min(BorderDistance(u * 2.0f), BorderDistance(v * 2.0f));
    // Inverted, so that the mask is strong near a tile's border, where it darkens the tile by up
    // to 30 percent.
    const float grout = 1.0f - P::Edge(0.035f, 0.03f, across);
    // A slight bevel: tiles brighten towards their middle.
    const float bevel = 0.94f + 0.06f * P::Edge(0.06f, 0.12f, across);
    const float tile = bevel * (0.95f + 0.05f * noise.Fractal(u * 8.0f, v * 8.0f, 3));
    return Grey(tile * (1.0f - 0.3f * grout));
}

Color Crate(float u, float v) {
    // One cell across and sixteen up draw the noise out along u, the direction the boards run.
    const NoiseField grain(31, 1, 16);
    const NoiseField frameGrain(37, 16, 2);
    const Color light = P::Hex("#D9A066");
    const Color dark = P::Hex("#9C6332");
    const Color groove = P::Hex("#6E4322");
    const float border = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    const float inFrame = 1.0f - P::Edge(0.13f, 0.015f, border);
    // Wood grain runs along the boards: stretched noise.
    const float streak = grain.Fractal(u * 1.0f, v * 16.0f, 3);
    Color wood = P::Mix(light, dark, 0.15f + 0.35f * streak);
    // Four boards inside the frame, with dark grooves between them.
    const float boards = BorderDistance(v * 4.0f);
    // The factor 1 - inFrame keeps the grooves off the frame.
    wood = P::Mix(wood, groove, (1.0f - P::Edge(0.04f, 0.03f, boards)) * (1.0f - inFrame));
    // A diagonal brace across the middle.
    const float brace = std::abs(u - v) / 1.4142f;
    // brace is the perpendicular distance to the line u = v. At (0.6, 0.4) it is 0.2 / 1.4142,
    // about 0.14, which lies beyond the brace's 0.08 half width.
    const float onBrace = 1.0f - P::Edge(0.08f, 0.015f, brace);
    Color frame = P::Mix(P::Shade(dark, 1.1f), dark, frameGrain.Fractal(u * 16.0f, v * 2.0f, 2));
    Color result = P::Mix(wood, frame, std::max(inFrame, onBrace * (1.0f - inFrame)));
    // Nail heads at the frame's corners.
    for (const float cu : {0.065f, 0.935f}) {
        // 0.065 is half the frame's 0.13 width, so each nail sits in the middle of its corner.
        for (const float cv : {0.065f, 0.935f}) {
            const float d = std::hypot(u - cu, v - cv);
            result = P::Mix(result, P::Hex("#4A4A52"), 1.0f - P::Edge(0.025f, 0.01f, d));
        }
    }
    // Edges of the frame catch a little shade.
    return P::Shade(result, 0.88f + 0.12f * P::Edge(0.0f, 0.06f, border));
}

Color Barrel(float u, float v) {
    const NoiseField grain(47, 12, 3);
    const Color wood = P::Hex("#C07A3E");
    const Color dark = P::Hex("#8A5226");
    const Color metal = P::Hex("#5B6270");
    const float staves = BorderDistance(u * 12.0f);
    // The grain has twelve cells across u, one for each stave.
    Color result = P::Mix(wood, dark, 0.2f + 0.4f * grain.Fractal(u * 12.0f, v * 3.0f, 3));
    result = P::Shade(result, 0.75f + 0.25f * P::Edge(0.06f, 0.06f, staves));
    // Two hoops, with a highlight along their middle.
    for (const float hoop : {0.2f, 0.8f}) {
        const float distance = std::abs(v - hoop);
        const float on = 1.0f - P::Edge(0.045f, 0.012f, distance);
        const Color shine =
            P::Mix(metal, P::Hex("#A9B1BD"), 1.0f - P::Edge(0.012f, 0.02f, distance));
        // Hoops are mixed in after the staves are shaded, so they cover the dark gaps between
        // them.
        result = P::Mix(result, shine, on);
    }
    return result;
}

// Names() returns the names in this order.
constexpr NamedPattern Patterns[] = {
    {"checker", Checker},   {"stripes", Stripes}, {"dots", Dots},   {"noise", Noise},
    {"gradient", Gradient}, {"tiles", Tiles},     {"crate", Crate}, {"barrel", Barrel},
};
}  // namespace

std::vector<std::string> PatternTextures::Names() {
    return NamedPatterns::Names(Patterns);
}

std::shared_ptr<engine::Texture> PatternTextures::Build(const std::string& name) {
    return NamedPatterns::Build(Patterns, name, Size);
}

void PatternTextures::Register(engine::TextureLibrary& library) {
    NamedPatterns::Register(Patterns, Size, library);
}

}  // namespace content
