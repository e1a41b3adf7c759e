#pragma once

#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/bullet/BodiesByLayer.h"
#include "engine/physics/bullet/PairTracker.h"
#include "engine/physics/bullet/PhysicsCallback.h"
#include "engine/physics/bullet/TriggerVolume.h"

namespace engine {

class BulletWorld;
class PhysicsBody;

// Turns what Bullet found in a step into callbacks: the first contact of each pair of
// bodies, and each body entering or leaving a trigger. A side of a report is a body (its
// object and the objects of its touching colliders) or a trigger (its object, and its
// Rigidbody's object when that is another one).
class ContactCollector {
public:
    // A pair begins touching at a distance of zero or less, and keeps touching while its
    // closest points stay within KeepDistance (metres) of each other; only after missing
    // that for StepsToSeparate steps in a row does it count as apart.
    static constexpr float KeepDistance = 0.01f;
    static constexpr int StepsToSeparate = 3;

    ContactCollector();

    // In the step, once Bullet has found the contacts: the triggers measure what they touch.
    void MeasureTriggers(BulletWorld& world, const std::vector<TriggerVolume*>& triggers);
    // After a step: appends collision enters, trigger exits and trigger enters.
    void Collect(BulletWorld& world, const std::vector<TriggerVolume*>& triggers,
                 std::vector<PhysicsCallback>& out);
    // A body or trigger left the world: its pairs end now, and trigger pairs report an exit
    // to whoever is still there.
    void Forget(std::uint64_t id, std::vector<PhysicsCallback>& out);

private:
    struct NoData {};
    // Who to tell when a trigger pair ends.
    struct Overlap {
        std::vector<Handle<GameObject>> triggerSide;
        Handle<GameObject> triggerObject;
        std::vector<Handle<GameObject>> bodySide;
        Handle<GameObject> bodyObject;
    };

    void CollectContacts(BulletWorld& world, std::vector<PhysicsCallback>& out);
    void CollectOverlaps(const std::vector<TriggerVolume*>& triggers,
                         std::vector<PhysicsCallback>& out);
    static void AddExit(const Overlap& overlap, std::vector<PhysicsCallback>& out);

    PairTracker<NoData> _contacts{StepsToSeparate};
    PairTracker<Overlap> _overlaps{StepsToSeparate};
    BodiesByLayer _bodiesByLayer;
    std::vector<PhysicsCallback> _enters;
};

}  // namespace engine
