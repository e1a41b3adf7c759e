#pragma once

#include <cstdint>

#include "engine/nav/NavLimits.h"

namespace engine {

// How large content may be. Beyond these the game would exhaust memory or lose float
// precision (and Recast would crash) long before anything could be played, so content
// beyond them is refused when it is read or before the navigation bake, with a message
// naming the file and the object. Every shipped level and the stress layout stay far
// inside: the largest file is under 90 KB, positions reach 150 m, scales 400, and the
// largest navigation grid is about 200 by 640 cells.
struct ContentLimits {
    // Bytes of one content file (scene, template, material, animator...).
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;
    // Metres from the origin, along any axis: of an object's position as a file writes
    // it, and of any point of a static collider in the world.
    static constexpr float MaxCoordinate = NavLimits::MaxCoordinate;
    // Of any axis of an object's scale as a file writes it.
    static constexpr float MaxScale = 1000.0f;
    // Cells (width times depth) of the voxel grid one navigation bake may use.
    static constexpr std::int64_t MaxNavigationGridCells = NavLimits::MaxGridCells;
};

}  // namespace engine
