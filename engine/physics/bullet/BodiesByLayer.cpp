/*
 * Sorts the world's collision objects into one list per layer, read from the group bits of their
 * broadphase proxies, and sums list sizes for a set of layers. The lists hold plain pointers and
 * are rebuilt from nothing by each Gather, so they describe the world only as it stood at that
 * call.
 */
#include "engine/physics/bullet/BodiesByLayer.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/CollisionGroups.h"

namespace engine {

void BodiesByLayer::Gather(const btCollisionWorld& world) {
    for (std::vector<const btCollisionObject*>& bodies : _bodies) {
        bodies.clear();
    }
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        // Without a proxy there are no group bits to read the layers from.
        if (proxy == nullptr) {
            continue;
        }
        const std::uint32_t layers = CollisionGroup::LayersOf(proxy->m_collisionFilterGroup);
        for (int layer = 0; layer < CollisionLayerCount; ++layer) {
            if ((layers >> layer & 1u) != 0) {
                _bodies[static_cast<std::size_t>(layer)].push_back(objects[i]);
            }
        }
    }
}

std::size_t BodiesByLayer::CountOn(std::uint32_t layerBits) const {
    std::size_t count = 0;
    for (int layer = 0; layer < CollisionLayerCount; ++layer) {
        if ((layerBits >> layer & 1u) != 0) {
            count += _bodies[static_cast<std::size_t>(layer)].size();
        }
    }
    return count;
}

}  // namespace engine
