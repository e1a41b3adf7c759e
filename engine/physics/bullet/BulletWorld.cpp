/*
 * Sets up the Bullet objects of a world and answers ray queries against its bodies. The dynamics
 * world works through raw pointers to the other parts, so the member order in the class is also
 * the order of construction. Pairs found by the broadphase pass through LayerPairFilter, while
 * rays are filtered by the group and mask set on the ray itself.
 */
#include "engine/physics/bullet/BulletWorld.h"

#include <glm/geometric.hpp>

#include "engine/physics/bullet/BulletConversions.h"
#include "engine/physics/bullet/ClosestRayHit.h"
#include "engine/physics/bullet/CollisionGroups.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                              btBroadphaseProxy* proxy1) const {
    return CollisionGroup::Meet(proxy0->m_collisionFilterGroup, proxy0->m_collisionFilterMask,
                                proxy1->m_collisionFilterGroup, proxy1->m_collisionFilterMask);
}

BulletWorld::BulletWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _dynamics(std::make_unique<MeasuringDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                         _solver.get(), _configuration.get())) {
    // Once set, this callback replaces Bullet's own group and mask test for new pairs. The cache
    // keeps only the pointer, so the filter must outlive the broadphase, which its earlier place
    // among the members ensures.
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&_pairFilter);
    _dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Sleeping and static bodies keep their bounds; whoever moves one updates it.
    _dynamics->setForceUpdateAllAabbs(false);
}

// Members go in reverse order: the world first, the configuration last.
BulletWorld::~BulletWorld() = default;

glm::vec3 BulletWorld::Gravity() const {
    return ToGlm(_dynamics->getGravity());
}

std::optional<RayContact> BulletWorld::FirstBodyOn(const glm::vec3& from, const glm::vec3& to) {
    const btVector3 start = ToBullet(from);
    const btVector3 end = ToBullet(to);
    ClosestRayHit ray(start, end);
    ray.m_collisionFilterGroup = CollisionGroup::Query;
    // Neither value has layer bits, so the ray is not limited to any collision layer. The role
    // masks of bodies contain Query, those of triggers do not.
    ray.m_collisionFilterMask = CollisionGroup::Bodies;
    _dynamics->rayTest(start, end, ray);
    PhysicsBody* body = ray.hasHit() ? PhysicsBody::From(ray.m_collisionObject) : nullptr;
    if (body == nullptr) {
        return std::nullopt;
    }
    RayContact contact;
    contact.body = body;
    contact.point = ToGlm(ray.m_hitPointWorld);
    contact.normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    // Position along the segment, from 0 at `from` to 1 at `to`: a hit at 4 on a ray of length 10
    // gives 0.4.
    contact.fraction = ray.m_closestHitFraction;
    contact.childIndex = ray.childIndex;
    return contact;
}

}  // namespace engine
