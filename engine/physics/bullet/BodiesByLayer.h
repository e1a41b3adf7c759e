#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/CollisionLayer.h"

class btCollisionObject;
class btCollisionWorld;

namespace engine {

// The world's bodies listed by the collision layers they are on, gathered once a step for
// the triggers. A trigger that meets only layers with few bodies on them checks those
// bodies' bounds itself: cheaper than a walk down the broadphase's trees, which in a crowd
// passes many bodies on layers the trigger does not meet.
class BodiesByLayer {
public:
    void Gather(const btCollisionWorld& world);

    // How many bodies the layers in `layerBits` (one bit per layer) hold; a body on several
    // of them counts once for each.
    std::size_t CountOn(std::uint32_t layerBits) const;
    const std::vector<const btCollisionObject*>& On(int layer) const {
        return _bodies[static_cast<std::size_t>(layer)];
    }

private:
    std::array<std::vector<const btCollisionObject*>, CollisionLayerCount> _bodies;
};

}  // namespace engine
