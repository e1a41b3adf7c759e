#pragma once

#include <cstdint>

#include "engine/physics/CollisionLayer.h"

namespace engine {

// Broadphase groups and masks. A pair is tested when each side's group is in the other's
// mask. Kinematic and static bodies never meet each other; static triggers only see what
// moves; a trigger on a body also sees static geometry; rays see every body, no trigger.
struct CollisionGroup {
    static constexpr int Dynamic = 1 << 0;
    static constexpr int Kinematic = 1 << 1;
    static constexpr int Static = 1 << 2;
    static constexpr int StaticTrigger = 1 << 3;
    static constexpr int BodyTrigger = 1 << 4;
    static constexpr int Query = 1 << 5;
    static constexpr int All = -1;
    static constexpr int Bodies = Dynamic | Kinematic | Static;

    static constexpr int DynamicMask = All;
    static constexpr int KinematicMask = All & ~(Static | Kinematic);
    static constexpr int StaticMask = All & ~(Static | Kinematic | StaticTrigger);
    static constexpr int StaticTriggerMask = Dynamic | Kinematic;
    static constexpr int BodyTriggerMask = Bodies;

    // Above the role bits, one bit per collision layer: a proxy's group carries its layers,
    // its mask the layers they meet. Bullet's own test would pass a pair when either the
    // roles or the layers match, so the world filters pairs with Meet, which wants both.
    static constexpr int RoleBits = 0xFF;
    static constexpr int LayerShift = 8;
    static_assert(CollisionLayerCount <= 31 - LayerShift);

    static constexpr int WithLayers(int roleBits, std::uint32_t layerBits) {
        return (roleBits & RoleBits) | static_cast<int>(layerBits << LayerShift);
    }
    // The layer bits of a group or mask.
    static constexpr std::uint32_t LayersOf(int bits) {
        return (static_cast<std::uint32_t>(bits) >> LayerShift) &
               ((1u << CollisionLayerCount) - 1u);
    }
    static constexpr bool Meet(int group0, int mask0, int group1, int mask1) {
        const bool rolesMeet = (group0 & mask1 & RoleBits) != 0 && (group1 & mask0 & RoleBits) != 0;
        const bool layersMeet =
            (group0 & mask1 & ~RoleBits) != 0 && (group1 & mask0 & ~RoleBits) != 0;
        return rolesMeet && layersMeet;
    }
};

}  // namespace engine
