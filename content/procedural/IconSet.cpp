/*
 * Draws the interface icons from geometric shapes and offers them by name. Each icon function
 * builds its shapes in a unit square with y pointing down and returns a finished image; most pass
 * one combined shape to Glyph, while the coin and the star paint their own coloured layers. The
 * table in Painters is the single list behind registering, naming and painting, so a new icon
 * needs its function and one row there.
 */
#include "content/procedural/IconSet.h"

#include <cmath>
#include <functional>
#include <map>

#include <glm/trigonometric.hpp>

#include "content/procedural/IconCanvas.h"
#include "engine/ui/SpriteLibrary.h"

namespace content {

namespace {

using engine::Color;
using Shape = IconShape;

const Color White{1.0f, 1.0f, 1.0f, 1.0f};
// Under every white glyph, so it reads on any button colour.
const Color GlyphShadow{0.0f, 0.0f, 0.0f, 0.28f};
// In unit-square lengths, with positive y down: the shadow falls 2.5% of the icon's height below
// the glyph.
constexpr glm::vec2 ShadowDrop{0.0f, 0.025f};
constexpr float ShadowSoftness = 0.03f;

// A white glyph with its soft shadow.
engine::SpriteImage Glyph(const Shape& shape) {
    IconCanvas canvas(IconSet::Size);
    // The shadow goes first, because each Paint covers what is already there.
    canvas.Paint(shape.Moved(ShadowDrop), GlyphShadow, ShadowSoftness);
    canvas.Paint(shape, White);
    return canvas.ToImage();
}

Shape StarShape(glm::vec2 centre, float outer, float inner) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternating between the two radii. The first, at -90
        // degrees, is an outer point straight up, since y points down.
        const float angle = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        const float radius = i % 2 == 0 ? outer : inner;
        points.push_back(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return Shape::Polygon(points);
}

// Ends at x = 0.47 before growing, which leaves the right half for the waves of SoundOn or the
// cross of SoundOff.
Shape Speaker() {
    return Shape::Polygon({{0.10f, 0.37f},
                           {0.26f, 0.37f},
                           {0.47f, 0.17f},
                           {0.47f, 0.83f},
                           {0.26f, 0.63f},
                           {0.10f, 0.63f}})
        .Grown(0.025f);
}

Shape RightArrow() {
    // The shaft runs to x = 0.60, past the head's back edge at 0.46, so the union has no gap.
    // ArrowLeft is this shape mirrored.
    const Shape shaft = Shape::RoundedBox({0.36f, 0.5f}, {0.24f, 0.1f}, 0.05f);
    const Shape head = Shape::Polygon({{0.46f, 0.2f}, {0.84f, 0.5f}, {0.46f, 0.8f}}).Grown(0.04f);
    return shaft.Union(head);
}

// Painted from back to front: shadow, dark rim, bright rim, groove, face, star and glint. Changing
// the order would hide layers.
engine::SpriteImage Coin() {
    IconCanvas canvas(IconSet::Size);
    const glm::vec2 centre(0.5f, 0.5f);
    canvas.Paint(Shape::Circle(centre + glm::vec2(0.0f, 0.03f), 0.44f), {0.0f, 0.0f, 0.0f, 0.3f},
                 0.03f);
    canvas.Paint(Shape::Circle(centre, 0.44f), {0.80f, 0.50f, 0.05f, 1.0f});
    // Shifted up by 0.02, this disc leaves 0.02 of the dark rim showing at the top and 0.06 at the
    // bottom, which gives the coin its thickness.
    canvas.Paint(Shape::Circle(centre + glm::vec2(0.0f, -0.02f), 0.4f), {1.0f, 0.80f, 0.20f, 1.0f});
    canvas.Paint(Shape::Circle(centre, 0.31f), {0.93f, 0.62f, 0.08f, 1.0f});
    // Shifted down instead, so the groove shows mostly at the top and the face looks sunken.
    canvas.Paint(Shape::Circle(centre + glm::vec2(0.0f, 0.015f), 0.29f),
                 {1.0f, 0.76f, 0.16f, 1.0f});
    canvas.Paint(StarShape(centre + glm::vec2(0.0f, 0.02f), 0.19f, 0.085f).Grown(0.01f),
                 {0.88f, 0.55f, 0.05f, 1.0f});
    // A glint on the upper left rim.
    canvas.Paint(Shape::Arc(centre, 0.36f, 0.05f, 200.0f, 250.0f), {1.0f, 1.0f, 0.9f, 0.8f});
    return canvas.ToImage();
}

engine::SpriteImage Star() {
    IconCanvas canvas(IconSet::Size);
    // Below the middle because a star reaches further up than down: 0.44 above its centre but 0.44
    // * cos 36° = 0.356 below. It so spans about 0.10 to 0.90 before growing.
    const glm::vec2 centre(0.5f, 0.54f);
    const Shape star = StarShape(centre, 0.44f, 0.21f).Grown(0.02f);
    canvas.Paint(star.Moved({0.0f, 0.03f}), {0.0f, 0.0f, 0.0f, 0.3f}, 0.03f);
    canvas.Paint(star, {0.93f, 0.55f, 0.05f, 1.0f});
    canvas.Paint(StarShape(centre, 0.36f, 0.17f).Grown(0.015f), {1.0f, 0.82f, 0.22f, 1.0f});
    // The upper half lit.
    canvas.Paint(StarShape(centre, 0.36f, 0.17f)
                     .Grown(0.015f)
                     .Minus(Shape::RoundedBox({0.5f, 0.85f}, {0.5f, 0.3f}, 0.0f)),
                 {1.0f, 0.9f, 0.45f, 0.6f});
    return canvas.ToImage();
}

engine::SpriteImage Lock() {
    // With y down, 180 to 360 degrees is the upper half of the circle. The two segments carry its
    // ends, at 0.5 ± 0.19, down to y = 0.5, inside the body that starts at 0.44.
    const Shape shackle = Shape::Arc({0.5f, 0.4f}, 0.19f, 0.1f, 180.0f, 360.0f)
                              .Union(Shape::Segment({0.31f, 0.4f}, {0.31f, 0.5f}, 0.1f))
                              .Union(Shape::Segment({0.69f, 0.4f}, {0.69f, 0.5f}, 0.1f));
    const Shape body = Shape::RoundedBox({0.5f, 0.66f}, {0.3f, 0.22f}, 0.07f);
    const Shape keyhole = Shape::Circle({0.5f, 0.62f}, 0.06f)
                              .Union(Shape::Segment({0.5f, 0.63f}, {0.5f, 0.75f}, 0.055f));
    // The keyhole is subtracted after the union and before Glyph, so the shadow is cut by it as
    // well.
    return Glyph(shackle.Union(body).Minus(keyhole));
}

engine::SpriteImage Advert() {
    const Shape screen = Shape::RoundedBox({0.5f, 0.5f}, {0.4f, 0.3f}, 0.08f);
    const Shape play = Shape::Polygon({{0.42f, 0.36f}, {0.64f, 0.5f}, {0.42f, 0.64f}}).Grown(0.02f);
    return Glyph(screen.Minus(play));
}

engine::SpriteImage SoundOn() {
    // Both arcs share a centre on the speaker's mouth and open 50 degrees either side of the x
    // axis, to the right.
    return Glyph(Speaker()
                     .Union(Shape::Arc({0.47f, 0.5f}, 0.17f, 0.07f, -50.0f, 50.0f))
                     .Union(Shape::Arc({0.47f, 0.5f}, 0.32f, 0.07f, -50.0f, 50.0f)));
}

engine::SpriteImage SoundOff() {
    return Glyph(Speaker()
                     .Union(Shape::Segment({0.6f, 0.35f}, {0.9f, 0.65f}, 0.09f))
                     .Union(Shape::Segment({0.6f, 0.65f}, {0.9f, 0.35f}, 0.09f)));
}

engine::SpriteImage Home() {
    const Shape house = Shape::Polygon({{0.5f, 0.14f},
                                        {0.9f, 0.5f},
                                        {0.78f, 0.5f},
                                        {0.78f, 0.84f},
                                        {0.22f, 0.84f},
                                        {0.22f, 0.5f},
                                        {0.1f, 0.5f}})
                            .Grown(0.03f);
    // The door reaches y = 0.92, below the grown wall's end at 0.87, so the doorway is open at the
    // bottom with no strip left under it.
    const Shape door = Shape::RoundedBox({0.5f, 0.78f}, {0.09f, 0.14f}, 0.04f);
    return Glyph(house.Minus(door));
}

engine::SpriteImage Retry() {
    const glm::vec2 centre(0.5f, 0.53f);
    const float radius = 0.28f;
    // Covers 270 degrees and leaves a gap from -125 to -35, in the upper part of the ring.
    const Shape ring = Shape::Arc(centre, radius, 0.11f, -35.0f, 235.0f);
    // The arrowhead at the open end, pointing on clockwise.
    const float end = glm::radians(-35.0f);
    const glm::vec2 tip = centre + radius * glm::vec2(std::cos(end), std::sin(end));
    // The tangent toward growing angles. Subtracting it below carries the arrowhead's point from
    // the arc's end into the gap, while out spreads its base across the stroke.
    const glm::vec2 along(-std::sin(end), std::cos(end));
    const glm::vec2 out(std::cos(end), std::sin(end));
    const Shape head =
        Shape::Polygon({tip + out * 0.15f, tip - out * 0.15f, tip - along * 0.19f}).Grown(0.025f);
    return Glyph(ring.Union(head));
}

engine::SpriteImage Next() {
    // The tip at 0.64, grown by 0.04, stops at 0.68, just short of the bar's left edge at 0.695.
    const Shape triangle =
        Shape::Polygon({{0.2f, 0.22f}, {0.64f, 0.5f}, {0.2f, 0.78f}}).Grown(0.04f);
    const Shape bar = Shape::RoundedBox({0.76f, 0.5f}, {0.065f, 0.3f}, 0.04f);
    return Glyph(triangle.Union(bar));
}

engine::SpriteImage Check() {
    return Glyph(Shape::Polyline({{0.2f, 0.52f}, {0.42f, 0.74f}, {0.82f, 0.28f}}, 0.14f));
}

engine::SpriteImage Play() {
    // Set right of the middle, since a triangle's weight lies near its base: the centroid is at x
    // = 0.467.
    return Glyph(Shape::Polygon({{0.3f, 0.2f}, {0.8f, 0.5f}, {0.3f, 0.8f}}).Grown(0.05f));
}

engine::SpriteImage Pause() {
    return Glyph(Shape::RoundedBox({0.34f, 0.5f}, {0.1f, 0.3f}, 0.05f)
                     .Union(Shape::RoundedBox({0.66f, 0.5f}, {0.1f, 0.3f}, 0.05f)));
}

engine::SpriteImage Close() {
    return Glyph(Shape::Segment({0.24f, 0.24f}, {0.76f, 0.76f}, 0.15f)
                     .Union(Shape::Segment({0.24f, 0.76f}, {0.76f, 0.24f}, 0.15f)));
}

using Painter = engine::SpriteImage (*)();

// Names are the lookup keys and must stay unique, as Paint takes the first match. The arrows use
// lambdas without captures, which convert to the plain function pointer the table holds.
std::vector<std::pair<const char*, Painter>> Painters() {
    return {
        {"Coin", Coin},
        {"Star", Star},
        {"Lock", Lock},
        {"Advert", Advert},
        {"SoundOn", SoundOn},
        {"SoundOff", SoundOff},
        {"ArrowLeft", [] { return Glyph(RightArrow().Mirrored()); }},
        {"ArrowRight", [] { return Glyph(RightArrow()); }},
        {"Home", Home},
        {"Retry", Retry},
        {"Next", Next},
        {"Check", Check},
        {"Play", Play},
        {"Pause", Pause},
        {"Close", Close},
    };
}

}  // namespace

void IconSet::AddTo(engine::SpriteLibrary& sprites) {
    for (const auto& [name, painter] : Painters()) {
        // Hands over the painter rather than an image, so this loop paints nothing itself.
        sprites.Add(name, engine::SpriteLibrary::Painter(painter));
    }
}

std::vector<std::string> IconSet::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Painters()) {
        names.emplace_back(entry.first);
    }
    return names;
}

// Paints afresh on every call, without a cache. The name must match exactly, case included; an
// unknown one gives a default-constructed image, not an error.
engine::SpriteImage IconSet::Paint(const std::string& name) {
    for (const auto& [known, painter] : Painters()) {
        if (name == known) {
            return painter();
        }
    }
    return {};
}

}  // namespace content
