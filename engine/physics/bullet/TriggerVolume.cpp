/*
 * Measures which bodies a trigger meets by running Bullet's contact algorithms by hand on a
 * collision object of its own. Each Measure gathers candidates by group, mask and bounds, runs one
 * algorithm per candidate and turns the closest contact of each manifold into a touch. Algorithms
 * are carried over between calls in a list sorted by body id, merged with the equally sorted
 * candidates. A new shape drops them all, a new pose keeps them. Group and mask are worked out on
 * construction and again when the attached body or the shape is set.
 */
#include "engine/physics/bullet/TriggerVolume.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BodiesByLayer.h"
#include "engine/physics/bullet/BulletConversions.h"
#include "engine/physics/bullet/BulletShapeFactory.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/physics/bullet/CollisionGroups.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {

// Up to this many bodies on the layers a trigger meets, it checks their bounds one by one
// rather than walk the broadphase: a walk costs about a microsecond in a crowd of 200
// enemies, a check of one body's bounds a few nanoseconds.
constexpr std::size_t MostBodiesCheckedDirectly = 64;

// Bodies whose bounds meet the volume's and whose roles and layers meet its own.
class CandidateBodies : public btBroadphaseAabbCallback {
public:
    CandidateBodies(int group, int mask, const PhysicsBody* ownBody,
                    std::vector<PhysicsBody*>& found)
        : _group(group), _mask(mask), _ownBody(ownBody), _found(found) {}

    // Called by the broadphase walk and directly by FindCandidates, so both routes filter alike.
    // The bounds have been tested by then; what is left is the role, the layers and the volume's
    // own body.
    bool process(const btBroadphaseProxy* proxy) override {
        if (!CollisionGroup::Meet(_group, _mask, proxy->m_collisionFilterGroup,
                                  proxy->m_collisionFilterMask)) {
            return true;
        }
        PhysicsBody* body =
            PhysicsBody::From(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (body != nullptr && body != _ownBody) {
            _found.push_back(body);
        }
        return true;
    }

private:
    int _group;
    int _mask;
    const PhysicsBody* _ownBody;
    std::vector<PhysicsBody*>& _found;
};

}  // namespace

TriggerVolume::TriggerVolume(BulletWorld& world, std::uint64_t id, Collider& trigger,
                             const ColliderShape& shape, PhysicsBody* attachedBody,
                             const glm::vec3& position, const glm::quat& rotation)
    : _world(world),
      _id(id),
      _trigger(trigger),
      _attachedBody(attachedBody),
      _shape(BulletShapeFactory::Make(shape)),
      _volume(std::make_unique<btCollisionObject>()) {
    // The collision object keeps a plain pointer to the shape, so _shape must stay alive as long
    // as _volume uses it.
    _volume->setCollisionShape(_shape.get());
    _volume->setCollisionFlags(_volume->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    _volume->setWorldTransform(ToBullet(position, rotation));
    ReadFilter();
}

TriggerVolume::~TriggerVolume() {
    // The algorithms live in the dispatcher's memory and are held by plain pointers, so they are
    // given back here while the world still exists.
    for (Pair& pair : _pairs) {
        DropPair(pair);
    }
}

void TriggerVolume::ReadFilter() {
    const bool onBody = _attachedBody != nullptr;
    const CollisionLayer layer = _trigger.Layer();
    _group = CollisionGroup::WithLayers(
        onBody ? CollisionGroup::BodyTrigger : CollisionGroup::StaticTrigger,
        CollisionMatrix::BitOf(layer));
    _mask = CollisionGroup::WithLayers(
        onBody ? CollisionGroup::BodyTriggerMask : CollisionGroup::StaticTriggerMask,
        _world.Layers().MetBy(layer));
}

void TriggerVolume::SetAttachedBody(PhysicsBody* body) {
    // What the volume may meet depends on whether it moves with a body.
    _attachedBody = body;
    // Pairs stay as they are. If the new body has one, FindCandidates now leaves that body out and
    // the next Measure drops its pair.
    ReadFilter();
}

void TriggerVolume::SetShape(const ColliderShape& shape) {
    std::unique_ptr<btCollisionShape> made = BulletShapeFactory::Make(shape);
    // Algorithms are made for a pair of shapes.
    for (Pair& pair : _pairs) {
        DropPair(pair);
    }
    _pairs.clear();
    // The volume is pointed at the new shape before the move below frees the old one, so it never
    // holds a dangling pointer.
    _volume->setCollisionShape(made.get());
    _shape = std::move(made);
    // The world's layers may have changed too: they are read again with the shape.
    ReadFilter();
}

void TriggerVolume::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    _volume->setWorldTransform(ToBullet(position, rotation));
}

// Fills _candidates with bodies whose bounds come within reach, each once and sorted by id, as the
// merge in Measure needs.
void TriggerVolume::FindCandidates(const BodiesByLayer& bodies, float nearDistance) {
    _candidates.clear();
    btVector3 min;
    btVector3 max;
    _shape->getAabb(_volume->getWorldTransform(), min, max);
    // The bounds grow by nearDistance on each side: with 0.5, a volume from 0 to 2 along an axis
    // looks from -0.5 to 2.5. Without this, bodies that are near but not touching would be missed.
    const btVector3 reach(nearDistance, nearDistance, nearDistance);
    min -= reach;
    max += reach;
    CandidateBodies candidates(_group, _mask, _attachedBody, _candidates);
    const std::uint32_t metLayers = CollisionGroup::LayersOf(_mask);
    if (bodies.CountOn(metLayers) > MostBodiesCheckedDirectly) {
        _world.Broadphase().aabbTest(min, max, candidates);
    } else {
        for (int layer = 0; layer < CollisionLayerCount; ++layer) {
            // The shift binds before the &, so this tests the layer's own bit: with metLayers
            // 0b101, layers 0 and 2 are searched and layer 1 is skipped.
            if ((metLayers >> layer & 1u) == 0) {
                continue;
            }
            for (const btCollisionObject* object : bodies.On(layer)) {
                // The bounds are those the broadphase holds, so each listed object must be in the
                // world and have a proxy.
                const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
                if (TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax)) {
                    candidates.process(proxy);
                }
            }
        }
    }
    // Neither the broadphase's order nor the layers' may decide the order of reports; a
    // body on two of the layers is found twice.
    std::sort(_candidates.begin(), _candidates.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->Id() < b->Id(); });
    // unique removes equal neighbours alone, so it relies on the sort having put both finds of a
    // body side by side.
    _candidates.erase(std::unique(_candidates.begin(), _candidates.end()), _candidates.end());
}

// Walks the old pairs and the candidates together by id. With old pairs 2, 5, 9 and candidates 5,
// 7: pair 2 is dropped, 5 is reused, 7 gets a new algorithm and 9 is dropped after the loop.
void TriggerVolume::Measure(const BodiesByLayer& bodies, float nearDistance) {
    _touches.clear();
    FindCandidates(bodies, nearDistance);
    btCollisionDispatcher& dispatcher = _world.Dispatcher();
    const btCollisionObjectWrapper volume(nullptr, _volume->getCollisionShape(), _volume.get(),
                                          _volume->getWorldTransform(), -1, -1);
    // Both lists go by body id: pairs whose body is no longer near end, new ones begin.
    _keptPairs.clear();
    auto old = _pairs.begin();
    for (PhysicsBody* body : _candidates) {
        for (; old != _pairs.end() && old->bodyId < body->Id(); ++old) {
            DropPair(*old);
        }
        const btRigidBody& native = body->Native();
        const btCollisionObjectWrapper other(nullptr, native.getCollisionShape(), &native,
                                             native.getWorldTransform(), -1, -1);
        Pair pair{body->Id(), native.getCollisionShape(), nullptr};
        if (old != _pairs.end() && old->bodyId == body->Id()) {
            // An algorithm is reused while the body still has the same shape object. Clearing the
            // old pointer hands over ownership, so the DropPair below frees nothing; with another
            // shape it frees the outdated algorithm.
            if (old->shape == pair.shape) {
                pair.algorithm = old->algorithm;
                old->algorithm = nullptr;
            }
            DropPair(*old);
            ++old;
        }
        if (pair.algorithm == nullptr) {
            // With no shared manifold passed in, the algorithm makes its own, which
            // getAllContactManifolds returns below.
            pair.algorithm =
                dispatcher.findAlgorithm(&volume, &other, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (pair.algorithm == nullptr) {
            continue;
        }
        btManifoldResult result(&volume, &other);
        pair.algorithm->processCollision(&volume, &other, _world.Dynamics().getDispatchInfo(),
                                         &result);
        // getAllContactManifolds appends, so the last body's manifolds must be cleared first.
        _manifolds.resize(0);
        pair.algorithm->getAllContactManifolds(_manifolds);
        for (int m = 0; m < _manifolds.size(); ++m) {
            AddClosest(*body, *_manifolds[m], nearDistance);
        }
        _keptPairs.push_back(pair);
    }
    for (; old != _pairs.end(); ++old) {
        DropPair(*old);
    }
    // Every entry left in the old list has a null algorithm by now, so it can wait in _keptPairs
    // until the next Measure clears it. Swapping also lets both lists keep their memory.
    _pairs.swap(_keptPairs);
}

void TriggerVolume::DropPair(Pair& pair) {
    // Null means the algorithm was handed to another pair or already freed. Otherwise the
    // destructor is called by hand, because the memory belongs to the dispatcher and not to
    // delete.
    if (pair.algorithm != nullptr) {
        pair.algorithm->~btCollisionAlgorithm();
        _world.Dispatcher().freeCollisionAlgorithm(pair.algorithm);
        pair.algorithm = nullptr;
    }
}

void TriggerVolume::AddClosest(PhysicsBody& body, const btPersistentManifold& manifold,
                               float nearDistance) {
    if (manifold.getNumContacts() == 0) {
        return;
    }
    // Distances are negative where the shapes overlap, so the smallest is the deepest contact. Of
    // 0.02 and -0.01, the second wins and counts as touching. A lone 0.02 is reported as near when
    // nearDistance is 0.05, and not at all when it is 0.01.
    const btManifoldPoint* closest = &manifold.getContactPoint(0);
    for (int p = 1; p < manifold.getNumContacts(); ++p) {
        if (manifold.getContactPoint(p).getDistance() < closest->getDistance()) {
            closest = &manifold.getContactPoint(p);
        }
    }
    if (closest->getDistance() <= nearDistance) {
        // The volume may be either side of the manifold, and the child index must be the one of
        // the other side.
        const bool volumeFirst = manifold.getBody0() == _volume.get();
        const int part = volumeFirst ? closest->m_index1 : closest->m_index0;
        _touches.push_back(Touch{&body, body.PartAt(part), closest->getDistance() <= 0.0f});
    }
}

}  // namespace engine
