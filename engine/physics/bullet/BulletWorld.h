#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/bullet/MeasuringDynamicsWorld.h"
#include "engine/physics/bullet/RayContact.h"

namespace engine {

// Lets Bullet pair two proxies only when their roles and their layers both meet.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

// The Bullet objects of one world, created and destroyed in the order Bullet needs.
// Single-threaded and fed only fixed steps, so the same inputs give the same results.
class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();

    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& Dynamics() { return *_dynamics; }
    const btDiscreteDynamicsWorld& Dynamics() const { return *_dynamics; }
    btCollisionDispatcher& Dispatcher() { return *_dispatcher; }
    btOverlappingPairCache& Pairs() { return *_broadphase->getOverlappingPairCache(); }
    btBroadphaseInterface& Broadphase() { return *_broadphase; }

    // Runs in every step after Bullet has found the step's contacts, before they are solved.
    void MeasureAfterCollisionDetection(std::function<void()> measure) {
        _dynamics->AfterCollisionDetection(std::move(measure));
    }

    glm::vec3 Gravity() const;
    // The first body on the segment from `from` to `to`; triggers are not hit.
    std::optional<RayContact> FirstBodyOn(const glm::vec3& from, const glm::vec3& to);

    // Read by bodies and triggers when they enter the world.
    const CollisionMatrix& Layers() const { return _layers; }
    void SetLayers(const CollisionMatrix& layers) { _layers = layers; }

private:
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    LayerPairFilter _pairFilter;
    CollisionMatrix _layers;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<MeasuringDynamicsWorld> _dynamics;
};

}  // namespace engine
