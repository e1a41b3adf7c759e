/*
 * Paints character skins as pure functions of (u, v): a base pattern is mixed from masks and
 * noise, then some skins add the front patch and many finish with a light vertical shade. Later
 * mixes cover earlier ones, so the order of steps decides what shows on top. Terms in u complete
 * whole cycles between 0 and 1, which closes the pattern at the back seam. The Skins table feeds
 * the public methods through NamedPatterns.
 */
#include "content/procedural/SkinTextures.h"

#include <algorithm>
#include <cmath>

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

// 1 on the front patch (around u = 0.5, just above the middle), 0 away from it.
float FrontPatch(float u, float v, float width, float heightScale) {
    // Dividing by the half widths turns an ellipse into a unit circle. For WithFace's 0.17 and 1.6
    // the rim lies 0.17 from the centre in u and 0.272 in v, so the patch spans about v = 0.25 to
    // 0.79 before softening.
    const float du = (u - 0.5f) / width;
    const float dv = (v - 0.52f) / (width * heightScale);
    return 1.0f - P::Edge(1.0f, 0.25f, std::sqrt(du * du + dv * dv));
}

Color WithFace(const Color& skin, const Color& face, float u, float v) {
    return P::Mix(skin, face, FrontPatch(u, v, 0.17f, 1.6f));
}

// Soft vertical shading: a hint of light from above on every part.
Color Lit(const Color& color, float v) {
    // Brightness runs from 0.9 at v = 0 to 1.0 at v = 1.
    return P::Shade(color, 0.9f + 0.1f * v);
}

Color Hero(float u, float v) {
    return Lit(WithFace(P::Hex("#3D7BF2"), P::Hex("#F5F1E6"), u, v), v);
}

Color Tiger(float u, float v) {
    const NoiseField noise(3, 4);
    const float warp = noise.Fractal(u * 4.0f, v * 4.0f, 2) * 0.35f;
    // The sine makes three full waves around u, so the wavy stripes meet at the seam. The noise
    // adds up to 0.35 of a band to break their regularity.
    const float band = Fract(v * 5.0f + warp + 0.15f * std::sin(u * 6.2832f * 3.0f));
    const float stripe = 1.0f - P::Edge(0.22f, 0.06f, std::abs(band - 0.5f));
    Color skin = P::Mix(P::Hex("#F28C28"), P::Hex("#1E1A18"), stripe);
    // The face goes on after the stripes, so they do not cross it.
    return Lit(WithFace(skin, P::Hex("#FFF4E0"), u, v), v);
}

Color Zebra(float u, float v) {
    const NoiseField noise(8, 4);
    const float warp = noise.Fractal(u * 4.0f, v * 4.0f, 2) * 0.5f;
    // The bands depend on u only through the tiling noise, so they ring the body and close at the
    // seam.
    const float band = Fract(v * 6.0f + warp);
    const float stripe = 1.0f - P::Edge(0.25f, 0.05f, std::abs(band - 0.5f));
    return Lit(P::Mix(P::Hex("#F7F7F2"), P::Hex("#202024"), stripe), v);
}

Color Polka(float u, float v) {
    const float rows = 6.0f;
    const float row = std::floor(v * rows);
    // Odd rows move by half a cell. Six whole cells fit around u, so the fraction at u = 1 is the
    // same as at u = 0.
    const float dx = Fract(u * rows + (static_cast<int>(row) % 2 != 0 ? 0.5f : 0.0f)) - 0.5f;
    const float dy = Fract(v * rows) - 0.5f;
    const float dot = 1.0f - P::Edge(0.24f, 0.05f, std::sqrt(dx * dx + dy * dy));
    return Lit(P::Mix(P::Hex("#FF6FAE"), P::Hex("#FFF0F6"), dot), v);
}

Color Camo(float u, float v) {
    // Two seeds give unrelated blotches, so the light patches do not follow the dark ones.
    const NoiseField a(17, 3);
    const NoiseField b(29, 3);
    const float first = a.Fractal(u * 3.0f, v * 3.0f, 3);
    const float second = b.Fractal(u * 3.0f, v * 3.0f, 3);
    Color color = P::Hex("#6B8E3D");
    color = P::Mix(color, P::Hex("#3F5A2A"), P::Edge(0.55f, 0.03f, first));
    color = P::Mix(color, P::Hex("#A3B56B"), P::Edge(0.6f, 0.03f, second));
    // This layer uses the low end of the first noise: 1 - first passes 0.68 when first drops below
    // 0.32, far from the dark green that starts near 0.55.
    color = P::Mix(color, P::Hex("#5A4630"), P::Edge(0.68f, 0.03f, 1.0f - first));
    return Lit(color, v);
}

Color Ninja(float u, float v) {
    // The band depends on v alone, so it runs all the way round the part.
    const float band = 1.0f - P::Edge(0.07f, 0.02f, std::abs(v - 0.62f));
    Color color = P::Mix(P::Hex("#2E3440"), P::Hex("#E0323C"), band);
    // A slit of skin for the eyes on the head's front.
    const float slit = (1.0f - P::Edge(0.2f, 0.04f, std::abs(u - 0.5f))) *
                       (1.0f - P::Edge(0.05f, 0.02f, std::abs(v - 0.53f)));
    // The slit reaches up to about v = 0.58 and the band starts near 0.55, so the slit is mixed
    // last to stay visible where they overlap.
    return Lit(P::Mix(color, P::Hex("#F2C9A0"), slit), v);
}

Color Robot(float u, float v) {
    // Folding each panel about its middle gives distances of 0 to 0.5 from its borders. The single
    // rivet test at (0.1, 0.1) therefore places four rivets in every panel.
    const float panelU = std::min(Fract(u * 4.0f), 1.0f - Fract(u * 4.0f));
    const float panelV = std::min(Fract(v * 3.0f), 1.0f - Fract(v * 3.0f));
    const float seam = 1.0f - P::Edge(0.035f, 0.02f, std::min(panelU, panelV));
    Color color = P::Mix(P::Hex("#B8C2CC"), P::Hex("#8C98A5"), 0.5f * panelV);
    color = P::Mix(color, P::Hex("#5C6773"), seam);
    // Rivets near each panel's corners.
    const float rivet =
        1.0f - P::Edge(0.035f, 0.015f, std::hypot(panelU - 0.1f, panelV - 0.1f) * 0.5f);
    color = P::Mix(color, P::Hex("#E6ECF2"), rivet);
    return WithFace(color, P::Hex("#2FD5FF"), u, v);
}

Color Candy(float u, float v) {
    // The phase grows by 6 around u, a whole number, so the slanted stripes join at the back.
    const float band = Fract((u * 2.0f + v) * 3.0f);
    const Color colors[3] = {P::Hex("#FF8FC7"), P::Hex("#FFFFFF"), P::Hex("#7FE3C5")};
    // band = 0.5 scales to 1.5, giving index 1 and within = 0.5: plain white. The modulo keeps the
    // index inside the array.
    const int index = static_cast<int>(band * 3.0f) % 3;
    const float within = Fract(band * 3.0f);
    const Color next = colors[(index + 1) % 3];
    // A stripe keeps its colour until about 0.95 of its width, then blends into the next; the
    // third leads back to the first.
    return Lit(P::Mix(colors[index], next, P::Edge(0.95f, 0.08f, within)), v);
}

Color Galaxy(float u, float v) {
    const NoiseField cloud(41, 3);
    const NoiseField stars(43, 32);
    Color color =
        P::Mix(P::Hex("#1B1446"), P::Hex("#4B2A8C"), cloud.Fractal(u * 3.0f, v * 3.0f, 4));
    // The same noise is read 7 cells along, which its period of 3 turns into a shift of one cell,
    // so the pink glow does not simply trace the blue clouds.
    color = P::Mix(color, P::Hex("#C04BD1"),
                   0.5f * P::Edge(0.7f, 0.1f, cloud.At(u * 3.0f + 7.0f, v * 3.0f)));
    // Only the highest peaks of the fine noise pass 0.93, which leaves small, scattered stars.
    const float star = P::Edge(0.93f, 0.02f, stars.At(u * 32.0f, v * 32.0f));
    return P::Mix(color, P::Hex("#FFFFFF"), star);
}

Color Lava(float u, float v) {
    const NoiseField noise(53, 4);
    // Folds the noise so that 0.5 becomes the peak: 0.5 gives 1 and 0.2 gives 0.4. A crack appears
    // where the noise is within about 0.07 of 0.5, which traces thin lines instead of blobs.
    const float ridge = 1.0f - std::abs(noise.Fractal(u * 4.0f, v * 4.0f, 4) * 2.0f - 1.0f);
    const float crack = P::Edge(0.86f, 0.06f, ridge);
    // Sampling 8 cells with a period of 4 repeats the mottling twice around, still without a seam.
    Color rock = P::Mix(P::Hex("#2A2220"), P::Hex("#4A3A34"), noise.At(u * 8.0f, v * 8.0f));
    Color glow = P::Mix(P::Hex("#FF5A1F"), P::Hex("#FFD23F"), P::Edge(0.95f, 0.04f, ridge));
    return P::Mix(rock, glow, crack);
}

Color Gold(float u, float v) {
    // Bright bands like reflections on polished metal.
    const float shine = 0.5f + 0.5f * std::sin((v * 2.0f + 0.3f * std::sin(u * 6.2832f)) * 6.2832f);
    Color color = P::Mix(P::Hex("#C7901C"), P::Hex("#FFE27A"), shine * shine);
    return WithFace(color, P::Hex("#FFF3C4"), u, v);
}

Color Slime(float u, float v) {
    const NoiseField noise(61, 4);
    Color color =
        P::Mix(P::Hex("#5BD44A"), P::Hex("#2E9E3A"), noise.Fractal(u * 4.0f, v * 4.0f, 3));
    const float rows = 5.0f;
    // Each row moves 0.37 of a cell further than the one below, so the bubbles do not line up in
    // columns.
    const float dx = Fract(u * rows + 0.37f * std::floor(v * rows)) - 0.5f;
    const float dy = Fract(v * rows) - 0.5f;
    const float bubble = 1.0f - P::Edge(0.16f, 0.04f, std::sqrt(dx * dx + dy * dy));
    color = P::Mix(color, P::Hex("#B8F5A8"), bubble * 0.8f);
    return Lit(color, v);
}

// Names() follows this order, and these strings are the keys that Build and Register use.
constexpr NamedPattern Skins[] = {
    {"skin_hero", Hero},     {"skin_tiger", Tiger}, {"skin_zebra", Zebra}, {"skin_polka", Polka},
    {"skin_camo", Camo},     {"skin_ninja", Ninja}, {"skin_robot", Robot}, {"skin_candy", Candy},
    {"skin_galaxy", Galaxy}, {"skin_lava", Lava},   {"skin_gold", Gold},   {"skin_slime", Slime},
};
}  // namespace

std::vector<std::string> SkinTextures::Names() {
    return NamedPatterns::Names(Skins);
}

std::shared_ptr<engine::Texture> SkinTextures::Build(const std::string& name) {
    return NamedPatterns::Build(Skins, name, Size);
}

void SkinTextures::Register(engine::TextureLibrary& library) {
    NamedPatterns::Register(Skins, Size, library);
}

}  // namespace content
