/*
 * Turns Bullet's contacts and the triggers' measured touches into enter and exit callbacks. Two
 * trackers, one for pairs of bodies and one for triggers with bodies, carry pairs from step to
 * step, so only changes are reported. MeasureTriggers has to come before Collect, because
 * CollectOverlaps reads the touches of each trigger. Collect appends trigger exits, then trigger
 * enters, then collision enters. Forget drops one id from both trackers outside that cycle.
 */
#include "engine/physics/bullet/ContactCollector.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BulletConversions.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {
using Key = std::pair<std::uint64_t, std::uint64_t>;

// Keeps the order of first insertion and compares the live objects, so an object reached through
// several colliders receives a callback once.
void AddUnique(std::vector<Handle<GameObject>>& objects, GameObject& object) {
    for (const Handle<GameObject>& known : objects) {
        if (known.Get() == &object) {
            return;
        }
    }
    objects.emplace_back(object);
}

void AddPart(std::vector<Handle<GameObject>>& objects, const Collider* part) {
    if (part != nullptr) {
        AddUnique(objects, part->GetGameObject());
    }
}

bool Touching(const btManifoldPoint& point) {
    return point.getDistance() <= 0.0f;
}

float ClosestDistance(const btPersistentManifold& manifold) {
    // A manifold without points keeps this infinity and so counts as apart.
    float closest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        closest = std::min(closest, static_cast<float>(manifold.getContactPoint(i).getDistance()));
    }
    return closest;
}

// A pair of bodies that began touching in this step, gathered over all its manifolds.
struct NewContact {
    // The bodies are plain pointers, good only within one CollectContacts call; the recipients are
    // handles, because their callbacks are delivered later.
    PhysicsBody* first;
    PhysicsBody* second;
    std::vector<Handle<GameObject>> firstSide;
    std::vector<Handle<GameObject>> secondSide;
    // Normals point towards the first body.
    std::vector<ContactPoint> points;
};

template <class Value>
Value* FindBegun(std::vector<std::pair<Key, Value>>& begun, const Key& key) {
    // A linear search. The pointer it returns leads into the vector and is lost once another entry
    // is added.
    for (auto& [known, value] : begun) {
        if (known == key) {
            return &value;
        }
    }
    return nullptr;
}

// Reports go out in the order of their keys, whatever order Bullet found them in.
template <class Value>
void SortByKey(std::vector<std::pair<Key, Value>>& begun) {
    // Keys compare by first id, then second: (2, 9) comes before (3, 1). A key appears once per
    // list, so no tie needs a stable sort.
    std::sort(begun.begin(), begun.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

PhysicsCallback MakeCallback(PhysicsCallback::Kind kind, std::vector<Handle<GameObject>> recipients,
                             const Handle<GameObject>& other) {
    PhysicsCallback callback;
    callback.kind = kind;
    callback.recipients = std::move(recipients);
    callback.other = other;
    return callback;
}
}  // namespace

ContactCollector::ContactCollector() = default;

void ContactCollector::Collect(BulletWorld& world, const std::vector<TriggerVolume*>& triggers,
                               std::vector<PhysicsCallback>& out) {
    CollectOverlaps(triggers, out);
    CollectContacts(world, out);
}

void ContactCollector::CollectContacts(BulletWorld& world, std::vector<PhysicsCallback>& out) {
    // Few pairs begin in a step: a short list, sorted by key before it is reported.
    std::vector<std::pair<Key, NewContact>> begun;
    btCollisionDispatcher& dispatcher = world.Dispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        PhysicsBody* body0 = PhysicsBody::From(manifold.getBody0());
        PhysicsBody* body1 = PhysicsBody::From(manifold.getBody1());
        // Triggers stay out of Bullet's world; only pairs of bodies are reported here.
        if (body0 == nullptr || body1 == nullptr) {
            continue;
        }
        // Bullet may list a pair either way round. Putting the lower id first gives one key for
        // both: bodies 7 and 3 become (3, 7), with `swapped` true when body0 is 7.
        const bool swapped = body1->Id() < body0->Id();
        PhysicsBody* first = swapped ? body1 : body0;
        PhysicsBody* second = swapped ? body0 : body1;
        const Key key{first->Id(), second->Id()};
        const float closest = ClosestDistance(manifold);
        if (closest > 0.0f) {
            // A narrow gap is neither a touch nor a clear separation: the pair goes to Keep
            // instead of Touch, and no points are gathered from this manifold.
            if (closest <= KeepDistance) {
                _contacts.Keep(key);
            }
            continue;
        }
        bool began = false;
        _contacts.Touch(key, began);
        NewContact* found = nullptr;
        if (began) {
            NewContact contact{first, second, {}, {}, {}};
            contact.firstSide.emplace_back(first->Object());
            contact.secondSide.emplace_back(second->Object());
            found = &begun.emplace_back(key, std::move(contact)).second;
        } else {
            // A pair can have several manifolds. If an earlier one began the contact in this step,
            // its entry is found here and extended; if the pair was already touching before,
            // nothing is found and the manifold is skipped.
            found = FindBegun(begun, key);
        }
        if (found == nullptr) {
            continue;
        }
        NewContact& contact = *found;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // One touching point is enough to get this far, so the other points of the manifold
            // may still be apart.
            if (!Touching(point)) {
                continue;
            }
            // Bullet's normal points from body1 to body0.
            const glm::vec3 towardsBody0 = ToGlm(point.m_normalWorldOnB);
            // The midpoint between the two surfaces, which differ by the penetration depth.
            const glm::vec3 position =
                ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // The stored normal must point towards `first`. When the pair is swapped that is
            // body1, so Bullet's direction is reversed.
            contact.points.push_back(
                ContactPoint{position, swapped ? -towardsBody0 : towardsBody0});
            // Index 0 always belongs to body0, whichever side that body ended up on. The
            // colliders' own objects join the recipients beside the body's object.
            AddPart(swapped ? contact.secondSide : contact.firstSide,
                    body0->PartAt(point.m_index0));
            AddPart(swapped ? contact.firstSide : contact.secondSide,
                    body1->PartAt(point.m_index1));
        }
    }
    // Contacts that end are dropped without a callback.
    _contacts.EndStep([](NoData&) {});

    SortByKey(begun);
    for (auto& [key, contact] : begun) {
        const glm::vec3 firstVelocity = contact.first->ImpactVelocity();
        const glm::vec3 secondVelocity = contact.second->ImpactVelocity();
        PhysicsCallback toFirst =
            MakeCallback(PhysicsCallback::Kind::CollisionEnter, contact.firstSide,
                         Handle<GameObject>(contact.second->Object()));
        toFirst.collision.contacts = contact.points;
        // The other body's velocity as seen by the recipient: if the first moves at (2, 0, 0) and
        // the second rests, the first is told (-2, 0, 0) and the second (2, 0, 0).
        toFirst.collision.relativeVelocity = secondVelocity - firstVelocity;
        PhysicsCallback toSecond =
            MakeCallback(PhysicsCallback::Kind::CollisionEnter, contact.secondSide,
                         Handle<GameObject>(contact.first->Object()));
        toSecond.collision.contacts = contact.points;
        // Flipped on a copy, so that each recipient sees normals pointing towards itself.
        for (ContactPoint& point : toSecond.collision.contacts) {
            point.normal = -point.normal;
        }
        toSecond.collision.relativeVelocity = firstVelocity - secondVelocity;
        out.push_back(std::move(toFirst));
        out.push_back(std::move(toSecond));
    }
}

void ContactCollector::MeasureTriggers(BulletWorld& world,
                                       const std::vector<TriggerVolume*>& triggers) {
    if (triggers.empty()) {
        return;
    }
    // Gathered once and shared by all triggers; without triggers the pass over the world's objects
    // is skipped.
    _bodiesByLayer.Gather(world.Dynamics());
    for (TriggerVolume* trigger : triggers) {
        trigger->Measure(_bodiesByLayer, KeepDistance);
    }
}

void ContactCollector::CollectOverlaps(const std::vector<TriggerVolume*>& triggers,
                                       std::vector<PhysicsCallback>& out) {
    // These pointers lead into the tracker and are kept across further Touch calls, so its entries
    // must not move while pairs are added.
    std::vector<std::pair<Key, Overlap*>> begun;
    for (TriggerVolume* trigger : triggers) {
        for (const TriggerVolume::Touch& touch : trigger->Touches()) {
            const Key key{trigger->Id(), touch.body->Id()};
            if (!touch.touching) {
                _overlaps.Keep(key);
                continue;
            }
            bool began = false;
            Overlap& overlap = _overlaps.Touch(key, began);
            if (began) {
                GameObject& triggerObject = trigger->Trigger().GetGameObject();
                overlap.triggerObject = Handle<GameObject>(triggerObject);
                overlap.triggerSide.emplace_back(triggerObject);
                // A trigger may sit on the body's own object or on a child of it; AddUnique keeps
                // the first case from listing that object twice.
                if (PhysicsBody* attached = trigger->AttachedBody()) {
                    AddUnique(overlap.triggerSide, attached->Object());
                }
                overlap.bodyObject = Handle<GameObject>(touch.body->Object());
                overlap.bodySide.emplace_back(touch.body->Object());
                begun.emplace_back(key, &overlap);
            }
            // Runs for every touch, not just the first, since several parts of one body may touch
            // the trigger in the same step. An overlap from an earlier step is not found, so its
            // recipients stay as they were at the enter.
            if (Overlap** found = FindBegun(begun, key)) {
                AddPart((*found)->bodySide, touch.part);
            }
        }
    }
    // Begun overlaps live in the tracker only until its step ends: their enters are made
    // first, and reported after the exits.
    _enters.clear();
    SortByKey(begun);
    for (const auto& [key, overlap] : begun) {
        _enters.push_back(MakeCallback(PhysicsCallback::Kind::TriggerEnter, overlap->triggerSide,
                                       overlap->bodyObject));
        _enters.push_back(MakeCallback(PhysicsCallback::Kind::TriggerEnter, overlap->bodySide,
                                       overlap->triggerObject));
    }
    // Exits go straight to `out`, ahead of the enters held in _enters.
    _overlaps.EndStep([&](Overlap& overlap) { AddExit(overlap, out); });
    std::move(_enters.begin(), _enters.end(), std::back_inserter(out));
    _enters.clear();
}

// The id may be that of a body or a trigger. Its overlaps produce exits at once, while its
// contacts vanish silently.
void ContactCollector::Forget(std::uint64_t id, std::vector<PhysicsCallback>& out) {
    _contacts.Forget(id, [](NoData&) {});
    _overlaps.Forget(id, [&](Overlap& overlap) { AddExit(overlap, out); });
}

// Uses the recipients stored when the overlap began, so the exit goes to the objects that were
// sent the enter. They are handles, so CallbackDispatcher can still skip those destroyed since.
void ContactCollector::AddExit(const Overlap& overlap, std::vector<PhysicsCallback>& out) {
    out.push_back(
        MakeCallback(PhysicsCallback::Kind::TriggerExit, overlap.triggerSide, overlap.bodyObject));
    out.push_back(
        MakeCallback(PhysicsCallback::Kind::TriggerExit, overlap.bodySide, overlap.triggerObject));
}

}  // namespace engine
