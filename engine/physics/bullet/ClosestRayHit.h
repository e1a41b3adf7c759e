#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's closest-hit ray callback that also keeps which child of a compound was hit.
class ClosestRayHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestRayHit(const btVector3& from, const btVector3& to)
        : btCollisionWorld::ClosestRayResultCallback(from, to) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Bullet only calls this for hits closer than the best so far.
        childIndex =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int childIndex = -1;
};

}  // namespace engine
