#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace content {

// A 2D shape as a signed distance (negative inside), in the unit square of an icon,
// y down as the picture reads. Shapes combine like set operations; growing a shape by
// a small amount rounds its corners.
class IconShape {
public:
    using Distance = std::function<float(glm::vec2)>;

    explicit IconShape(Distance distance) : _distance(std::move(distance)) {}

    static IconShape Circle(glm::vec2 centre, float radius);
    static IconShape RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius);
    // A line of the given thickness with round ends.
    static IconShape Segment(glm::vec2 from, glm::vec2 to, float thickness);
    // Connected segments with round joints.
    static IconShape Polyline(std::vector<glm::vec2> points, float thickness);
    static IconShape Polygon(std::vector<glm::vec2> points);
    // Part of a ring, from `fromDegrees` to `toDegrees` clockwise (0 is to the right),
    // with round ends.
    static IconShape Arc(glm::vec2 centre, float radius, float thickness, float fromDegrees,
                         float toDegrees);

    IconShape Union(const IconShape& other) const;
    IconShape Minus(const IconShape& other) const;
    IconShape Grown(float by) const;
    IconShape Moved(glm::vec2 by) const;
    // Mirrored left to right about the middle of the icon.
    IconShape Mirrored() const;

    float DistanceAt(glm::vec2 point) const { return _distance(point); }

private:
    Distance _distance;
};

}  // namespace content
