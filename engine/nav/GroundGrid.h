#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavGeometry.h"

namespace engine {

// The walkable triangles of the baked geometry, binned on a grid seen from above, to find
// the true ground under an agent: the navigation mesh itself floats a voxel above it.
class GroundGrid {
public:
    // Triangles whose normal is within `maxSlopeDegrees` of straight up count as ground.
    GroundGrid(const NavGeometry& geometry, float maxSlopeDegrees);

    // The height of the highest ground at (x, z) no higher than `fromY`.
    std::optional<float> HeightBelow(float x, float z, float fromY) const;

private:
    struct Triangle {
        glm::vec3 a, b, c;
    };

    int CellIndex(int column, int row) const { return row * _columns + column; }
    int Column(float x) const;
    int Row(float z) const;

    std::vector<Triangle> _triangles;
    // Per cell, the triangles whose footprint overlaps it.
    std::vector<std::vector<std::uint32_t>> _cells;
    float _minX = 0.0f;
    float _minZ = 0.0f;
    float _cellWidth = 1.0f;
    float _cellDepth = 1.0f;
    int _columns = 0;
    int _rows = 0;
};

}  // namespace engine
