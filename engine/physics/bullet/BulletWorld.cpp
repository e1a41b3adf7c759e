#include "engine/physics/bullet/BulletWorld.h"

#include "engine/physics/bullet/CollisionGroups.h"

namespace engine {

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                              btBroadphaseProxy* proxy1) const {
    return CollisionGroup::Meet(proxy0->m_collisionFilterGroup, proxy0->m_collisionFilterMask,
                                proxy1->m_collisionFilterGroup, proxy1->m_collisionFilterMask);
}

BulletWorld::BulletWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _ghostPairs(std::make_unique<btGhostPairCallback>()),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _dynamics(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                          _solver.get(), _configuration.get())) {
    // Trigger volumes keep their own list of overlapping pairs.
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(_ghostPairs.get());
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&_pairFilter);
    _dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Sleeping and static bodies keep their bounds; whoever moves one updates it.
    _dynamics->setForceUpdateAllAabbs(false);
}

// Members go in reverse order: the world first, the configuration last.
BulletWorld::~BulletWorld() = default;

}  // namespace engine
