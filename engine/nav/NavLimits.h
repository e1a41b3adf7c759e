#pragma once

#include <cstdint>

namespace engine {

// How large the geometry of one navigation bake may be. Far from the origin Recast's
// voxels lose float precision, and over a huge area its int-sized grid overflows or
// exhausts memory, so geometry beyond these is refused before the bake.
struct NavLimits {
    // Metres from the origin, along any axis, of any point of a static collider.
    static constexpr float MaxCoordinate = 10000.0f;
    // Cells (width times depth) of the voxel grid one bake may use: 2048 by 2048, a level
    // 512 m square at the usual 0.25 m cell, baked in a few hundred MB.
    static constexpr std::int64_t MaxGridCells = 2048LL * 2048LL;
};

}  // namespace engine
