#include "engine/physics/bullet/TriggerVolume.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BulletConversions.h"
#include "engine/physics/bullet/BulletShapeFactory.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/physics/bullet/CollisionGroups.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {

// Bodies whose bounds meet the volume's and whose roles and layers meet its own.
class CandidateBodies : public btBroadphaseAabbCallback {
public:
    CandidateBodies(int group, int mask, const PhysicsBody* ownBody,
                    std::vector<PhysicsBody*>& found)
        : _group(group), _mask(mask), _ownBody(ownBody), _found(found) {}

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

// The closest distance of each part of one body to the volume, from Bullet's closest points.
class ClosestParts : public btCollisionWorld::ContactResultCallback {
public:
    struct Part {
        Collider* collider;
        float distance;
    };

    ClosestParts(const btCollisionObject& volume, const PhysicsBody& body, float nearDistance)
        : _volume(volume), _body(body) {
        m_closestDistanceThreshold = nearDistance;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper*, int,
                             int index1) override {
        const bool volumeFirst = wrap0->getCollisionObject() == &_volume;
        Collider* collider = _body.PartAt(volumeFirst ? index1 : index0);
        const float distance = point.getDistance();
        for (Part& known : _parts) {
            if (known.collider == collider) {
                known.distance = std::min(known.distance, distance);
                return 0.0f;
            }
        }
        _parts.push_back(Part{collider, distance});
        return 0.0f;
    }

    const std::vector<Part>& Parts() const { return _parts; }

private:
    const btCollisionObject& _volume;
    const PhysicsBody& _body;
    std::vector<Part> _parts;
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
    _volume->setCollisionShape(_shape.get());
    _volume->setCollisionFlags(_volume->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    _volume->setWorldTransform(ToBullet(position, rotation));
    ReadFilter();
}

TriggerVolume::~TriggerVolume() = default;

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
    ReadFilter();
}

void TriggerVolume::SetShape(const ColliderShape& shape) {
    std::unique_ptr<btCollisionShape> made = BulletShapeFactory::Make(shape);
    _volume->setCollisionShape(made.get());
    _shape = std::move(made);
    // The world's layers may have changed too: they are read again with the shape.
    ReadFilter();
}

void TriggerVolume::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    _volume->setWorldTransform(ToBullet(position, rotation));
}

void TriggerVolume::FindCandidates(float nearDistance) {
    _candidates.clear();
    btVector3 min;
    btVector3 max;
    _shape->getAabb(_volume->getWorldTransform(), min, max);
    const btVector3 reach(nearDistance, nearDistance, nearDistance);
    CandidateBodies candidates(_group, _mask, _attachedBody, _candidates);
    _world.Broadphase().aabbTest(min - reach, max + reach, candidates);
    // The broadphase's order follows the shape of its tree: reports must not.
    std::sort(_candidates.begin(), _candidates.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->Id() < b->Id(); });
}

void TriggerVolume::Touching(float nearDistance, std::vector<Touch>& out) {
    FindCandidates(nearDistance);
    for (PhysicsBody* body : _candidates) {
        ClosestParts closest(*_volume, *body, nearDistance);
        _world.Dynamics().contactPairTest(_volume.get(), &body->Native(), closest);
        for (const ClosestParts::Part& part : closest.Parts()) {
            if (part.distance <= nearDistance) {
                out.push_back(Touch{body, part.collider, part.distance <= 0.0f});
            }
        }
    }
}

}  // namespace engine
