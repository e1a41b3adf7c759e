#include "engine/physics/bullet/TriggerVolume.h"

#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BulletConversions.h"
#include "engine/physics/bullet/BulletShapeFactory.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/physics/bullet/CollisionGroups.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

TriggerVolume::TriggerVolume(BulletWorld& world, std::uint64_t id, Collider& trigger,
                             const ColliderShape& shape, PhysicsBody* attachedBody,
                             const glm::vec3& position, const glm::quat& rotation)
    : _world(world),
      _id(id),
      _trigger(trigger),
      _attachedBody(attachedBody),
      _shape(BulletShapeFactory::Make(shape)),
      _ghost(std::make_unique<btPairCachingGhostObject>()) {
    _ghost->setCollisionShape(_shape.get());
    _ghost->setCollisionFlags(_ghost->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Awake for good: Bullet only tests pairs with at least one awake side.
    _ghost->forceActivationState(DISABLE_DEACTIVATION);
    _ghost->setUserPointer(this);
    _ghost->setUserIndex(Kind);
    _ghost->setWorldTransform(ToBullet(position, rotation));
    Enter();
}

TriggerVolume::~TriggerVolume() {
    Leave();
}

void TriggerVolume::Enter() {
    const bool onBody = _attachedBody != nullptr;
    const CollisionLayer layer = _trigger.Layer();
    _world.Dynamics().addCollisionObject(
        _ghost.get(),
        CollisionGroup::WithLayers(
            onBody ? CollisionGroup::BodyTrigger : CollisionGroup::StaticTrigger,
            CollisionMatrix::BitOf(layer)),
        CollisionGroup::WithLayers(
            onBody ? CollisionGroup::BodyTriggerMask : CollisionGroup::StaticTriggerMask,
            _world.Layers().MetBy(layer)));
    _inWorld = true;
}

void TriggerVolume::Leave() {
    if (_inWorld) {
        _world.Dynamics().removeCollisionObject(_ghost.get());
        _inWorld = false;
    }
}

void TriggerVolume::SetAttachedBody(PhysicsBody* body) {
    if (body == _attachedBody) {
        return;
    }
    // What the volume may meet depends on whether it moves with a body.
    Leave();
    _attachedBody = body;
    Enter();
}

void TriggerVolume::SetShape(const ColliderShape& shape) {
    Leave();
    std::unique_ptr<btCollisionShape> made = BulletShapeFactory::Make(shape);
    _ghost->setCollisionShape(made.get());
    _shape = std::move(made);
    Enter();
}

void TriggerVolume::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    _ghost->setWorldTransform(ToBullet(position, rotation));
}

void TriggerVolume::Touching(float nearDistance, std::vector<Touch>& out) {
    btOverlappingPairCache& worldPairs = _world.Pairs();
    btBroadphasePairArray& candidates =
        _ghost->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < candidates.size(); ++i) {
        // The world's own pair holds the narrow phase of this step.
        const btBroadphasePair* pair =
            worldPairs.findPair(candidates[i].m_pProxy0, candidates[i].m_pProxy1);
        if (pair == nullptr || pair->m_algorithm == nullptr) {
            continue;
        }
        _manifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(_manifolds);
        for (int m = 0; m < _manifolds.size(); ++m) {
            const btPersistentManifold& manifold = *_manifolds[m];
            const bool ghostFirst = manifold.getBody0() == _ghost.get();
            PhysicsBody* body =
                PhysicsBody::From(ghostFirst ? manifold.getBody1() : manifold.getBody0());
            if (body == nullptr || body == _attachedBody || manifold.getNumContacts() == 0) {
                continue;
            }
            const btManifoldPoint* closest = &manifold.getContactPoint(0);
            for (int p = 1; p < manifold.getNumContacts(); ++p) {
                if (manifold.getContactPoint(p).getDistance() < closest->getDistance()) {
                    closest = &manifold.getContactPoint(p);
                }
            }
            if (closest->getDistance() <= nearDistance) {
                const int part = ghostFirst ? closest->m_index1 : closest->m_index0;
                out.push_back(Touch{body, body->PartAt(part), closest->getDistance() <= 0.0f});
            }
        }
    }
}

}  // namespace engine
