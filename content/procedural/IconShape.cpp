/*
 * Builds icon shapes as closures that return a signed distance, and combines them by wrapping one
 * closure in another. The factories capture their parameters by value and the operators copy their
 * operands' closures, so a result outlives the shapes it was made from. Nothing is computed until
 * DistanceAt is called, and that call runs through the nested closures, so its cost grows with the
 * number of combined parts.
 */
#include "content/procedural/IconShape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace content {

IconShape IconShape::Circle(glm::vec2 centre, float radius) {
    return IconShape([=](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

// The half size includes the corners: the box is shrunk by the radius, measured, then grown back.
// With halfSize (0.3, 0.2) and radius 0.05, a point 0.4 right of centre gives q = (0.15, -0.15)
// and a distance of 0.15 - 0.05 = 0.1.
IconShape IconShape::RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
    return IconShape([=](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
               radius;
    });
}

IconShape IconShape::Segment(glm::vec2 from, glm::vec2 to, float thickness) {
    return IconShape([=](glm::vec2 p) {
        const glm::vec2 along = to - from;
        // Clamping t to the segment is what makes the ends round. The two ends must differ,
        // because their squared distance is the divisor.
        const float t = std::clamp(glm::dot(p - from, along) / glm::dot(along, along), 0.0f, 1.0f);
        return glm::length(p - from - along * t) - thickness * 0.5f;
    });
}

IconShape IconShape::Polyline(std::vector<glm::vec2> points, float thickness) {
    // The first two points seed the shape, so the list needs at least two.
    IconShape shape = Segment(points[0], points[1], thickness);
    for (std::size_t i = 2; i < points.size(); ++i) {
        shape = shape.Union(Segment(points[i - 1], points[i], thickness));
    }
    return shape;
}

IconShape IconShape::Polygon(std::vector<glm::vec2> points) {
    return IconShape([points = std::move(points)](glm::vec2 p) {
        float nearest = glm::dot(p - points[0], p - points[0]);
        float sign = 1.0f;
        // j trails i and starts at the last point, so the closing edge is included without
        // repeating the first point.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
            const glm::vec2 edge = points[j] - points[i];
            const glm::vec2 w = p - points[i];
            const glm::vec2 b =
                w - edge * std::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::dot(b, b));
            // Crossing count along a horizontal line through p: odd means inside.
            const bool above = p.y >= points[i].y;
            // One end is tested with >= and the other with <, so a vertex shared by two edges is
            // counted once.
            const bool below = p.y < points[j].y;
            const bool left = edge.x * w.y > edge.y * w.x;
            if ((above && below && left) || (!above && !below && !left)) {
                sign = -sign;
            }
        }
        return sign * std::sqrt(nearest);
    });
}

IconShape IconShape::Arc(glm::vec2 centre, float radius, float thickness, float fromDegrees,
                         float toDegrees) {
    const float from = glm::radians(fromDegrees);
    const float span = glm::radians(toDegrees - fromDegrees);
    const glm::vec2 start = centre + radius * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 end = centre + radius * glm::vec2(std::cos(from + span), std::sin(from + span));
    return IconShape([=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) - from;
        const float turn = glm::radians(360.0f);
        // fmod keeps the sign of its input, hence the added turn: -30 degrees becomes 330. An arc
        // from 300 to 420 then covers a point at 30, since 30 - 300 wraps to 90, within the span
        // of 120.
        angle = std::fmod(std::fmod(angle, turn) + turn, turn);
        if (angle <= span) {
            return std::abs(glm::length(d) - radius) - thickness * 0.5f;
        }
        // Outside the sweep the nearest part is one of the two ends, which gives the round caps.
        return std::min(glm::length(p - start), glm::length(p - end)) - thickness * 0.5f;
    });
}

IconShape IconShape::Union(const IconShape& other) const {
    return IconShape(
        [a = _distance, b = other._distance](glm::vec2 p) { return std::min(a(p), b(p)); });
}

IconShape IconShape::Minus(const IconShape& other) const {
    // Inside both shapes, a = -0.2 and b = -0.1 give max(-0.2, 0.1) = 0.1, so the point falls
    // outside the result.
    return IconShape(
        [a = _distance, b = other._distance](glm::vec2 p) { return std::max(a(p), -b(p)); });
}

IconShape IconShape::Grown(float by) const {
    return IconShape([a = _distance, by](glm::vec2 p) { return a(p) - by; });
}

IconShape IconShape::Moved(glm::vec2 by) const {
    // Sampling at p - by moves the shape by +by.
    return IconShape([a = _distance, by](glm::vec2 p) { return a(p - by); });
}

IconShape IconShape::Mirrored() const {
    return IconShape([a = _distance](glm::vec2 p) { return a({1.0f - p.x, p.y}); });
}

}  // namespace content
