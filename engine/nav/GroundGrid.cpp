/*
 * Answers height queries by sorting ground triangles into cells once and then testing a single
 * cell per query. The constructor drops steep triangles, measures the bounds of the rest, sizes
 * the cells from them and lists each kept triangle in the cells under its bounding rectangle.
 * Filing and lookup share Column and Row, so both agree on cell borders; these need the bounds,
 * cell sizes and counts set first.
 */
#include "engine/nav/GroundGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {
constexpr float CellSize = 2.0f;
// Keeps a huge level from making a huge grid; cells just hold more triangles then.
constexpr int MaxCellsPerSide = 512;
}  // namespace

GroundGrid::GroundGrid(const NavGeometry& geometry, float maxSlopeDegrees) {
    // The upward part of a unit normal is the cosine of its tilt. The small slack keeps a slope
    // exactly at the limit despite rounding: 45 degrees gives about 0.7070 instead of 0.7071.
    const float minUp = std::cos(glm::radians(maxSlopeDegrees)) - 1.0e-4f;
    const auto& vertices = geometry.Vertices();
    const auto& indices = geometry.Indices();
    float maxX = -std::numeric_limits<float>::infinity();
    float maxZ = maxX;
    _minX = std::numeric_limits<float>::infinity();
    _minZ = _minX;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Triangle triangle{vertices[indices[i]], vertices[indices[i + 1]],
                                vertices[indices[i + 2]]};
        const glm::vec3 normal = glm::cross(triangle.b - triangle.a, triangle.c - triangle.a);
        const float length = glm::length(normal);
        // The zero-length test comes first, so a degenerate triangle is never divided by its
        // length.
        if (length <= 0.0f || normal.y / length < minUp) {
            continue;
        }
        _triangles.push_back(triangle);
        for (const glm::vec3& v : {triangle.a, triangle.b, triangle.c}) {
            _minX = std::min(_minX, v.x);
            _minZ = std::min(_minZ, v.z);
            maxX = std::max(maxX, v.x);
            maxZ = std::max(maxZ, v.z);
        }
    }
    // Leaves the cells empty, which HeightBelow checks before it touches the still infinite
    // minimum.
    if (_triangles.empty()) {
        return;
    }
    // A 5 m span gives ceil(2.5) = 3 columns of about 1.67 m; 3000 m is capped at 512 columns of
    // about 5.86 m.
    _columns =
        std::clamp(static_cast<int>(std::ceil((maxX - _minX) / CellSize)), 1, MaxCellsPerSide);
    _rows = std::clamp(static_cast<int>(std::ceil((maxZ - _minZ) / CellSize)), 1, MaxCellsPerSide);
    _cellWidth = std::max((maxX - _minX) / static_cast<float>(_columns), 1.0e-3f);
    _cellDepth = std::max((maxZ - _minZ) / static_cast<float>(_rows), 1.0e-3f);
    _cells.resize(static_cast<std::size_t>(_columns * _rows));
    for (std::size_t t = 0; t < _triangles.size(); ++t) {
        const Triangle& triangle = _triangles[t];
        const float lowX = std::min({triangle.a.x, triangle.b.x, triangle.c.x});
        const float highX = std::max({triangle.a.x, triangle.b.x, triangle.c.x});
        const float lowZ = std::min({triangle.a.z, triangle.b.z, triangle.c.z});
        const float highZ = std::max({triangle.a.z, triangle.b.z, triangle.c.z});
        // The rectangle can take in cells the triangle itself misses; the inside test in
        // HeightBelow sorts those out.
        for (int row = Row(lowZ); row <= Row(highZ); ++row) {
            for (int column = Column(lowX); column <= Column(highX); ++column) {
                _cells[static_cast<std::size_t>(CellIndex(column, row))].push_back(
                    static_cast<std::uint32_t>(t));
            }
        }
    }
}

int GroundGrid::Column(float x) const {
    // A point exactly at the far edge computes as one past the last column, so the clamp puts it
    // back in.
    return std::clamp(static_cast<int>(std::floor((x - _minX) / _cellWidth)), 0, _columns - 1);
}

int GroundGrid::Row(float z) const {
    return std::clamp(static_cast<int>(std::floor((z - _minZ) / _cellDepth)), 0, _rows - 1);
}

std::optional<float> GroundGrid::HeightBelow(float x, float z, float fromY) const {
    if (_cells.empty() || !std::isfinite(x) || !std::isfinite(z)) {
        return std::nullopt;
    }
    std::optional<float> best;
    // A tiny margin so that a point on a shared edge is inside one of its triangles.
    constexpr float Inside = -1.0e-5f;
    for (std::uint32_t index : _cells[static_cast<std::size_t>(CellIndex(Column(x), Row(z)))]) {
        const Triangle& t = _triangles[index];
        // Barycentric coordinates of (x, z) in the triangle seen from above.
        const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
        // Seen from above this triangle is a line, with no single height to interpolate and
        // nothing to divide by.
        if (std::abs(d) < 1.0e-12f) {
            continue;
        }
        const float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
        const float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
        const float w = 1.0f - u - v;
        if (u < Inside || v < Inside || w < Inside) {
            continue;
        }
        const float y = u * t.a.y + v * t.b.y + w * t.c.y;
        // With floors at 0 and 4, a start of 3 finds 0 and a start of 5 finds 4.
        if (y <= fromY && (!best || y > *best)) {
            best = y;
        }
    }
    return best;
}

}  // namespace engine
