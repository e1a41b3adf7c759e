/*
 * Keeps a Bullet world in line with the Rigidbody and Collider components of the scene. Attaching
 * a collider or changing its shape only leaves a note in its record; RefreshStructure later
 * compares each record with the scene, gives the collider a role (part of a body, static, trigger
 * or none) and rebuilds the bodies flagged on the way. A step does this, copies state in, runs
 * Bullet, copies poses out and delivers callbacks last, while Raycast needs only the refresh.
 * _bodies and _colliders own what they hold; _triggers, _bodyByObject and the components' own
 * pointers merely refer to it and must be cleared along with it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LocatedError.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/physics/bullet/CallbackDispatcher.h"
#include "engine/physics/bullet/ColliderRecord.h"
#include "engine/physics/bullet/ContactCollector.h"
#include "engine/physics/bullet/PhysicsBody.h"
#include "engine/physics/bullet/PhysicsCallback.h"
#include "engine/physics/bullet/TriggerVolume.h"

namespace engine {

namespace {
using Role = ColliderRecord::Role;

// A part on a child object moves with the body only if it keeps its place on it; past
// this drift the body's shape is built again.
constexpr float PartDriftTolerance = 1.0e-4f;

struct RelativePose {
    glm::vec3 position;
    glm::quat rotation;
};

// Where a collider's frame sits on its body's object.
RelativePose PoseOnBody(const Collider& collider, const Collider::Frame& frame,
                        const GameObject& bodyObject) {
    if (&collider.GetGameObject() == &bodyObject) {
        // Exact, so that a plain collider stays a plain Bullet shape.
        return {collider.Center() * frame.scale, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    }
    // The inverse rotation turns the world offset into the body's own axes: with the body turned
    // 90 degrees about y, a collider one metre along world -z sits at (1, 0, 0) on it. The body's
    // scale is not divided out, so the offset stays in world metres.
    const glm::quat toBody = glm::inverse(glm::normalize(bodyObject.Rotation()));
    return {toBody * (frame.position - bodyObject.Position()),
            glm::normalize(toBody * frame.rotation)};
}

// The absolute value is needed because q and -q are the same rotation. For unit quaternions the
// dot product is the cosine of half the angle between them, so a tolerance of 1e-4 lets a part
// turn by about 1.6 degrees before it counts as drifted.
bool Drifted(const RelativePose& pose, const ColliderRecord& record) {
    return glm::distance(pose.position, record.position) > PartDriftTolerance ||
           1.0f - std::abs(glm::dot(pose.rotation, record.rotation)) > PartDriftTolerance;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : _runtime(runtime),
      _bullet(std::make_unique<BulletWorld>()),
      _contacts(std::make_unique<ContactCollector>()) {
    // The lambda reads _triggers through this whenever it runs, so it sees the triggers of that
    // moment, not those of construction.
    _bullet->MeasureAfterCollisionDetection(
        [this] { _contacts->MeasureTriggers(*_bullet, _triggers); });
}

PhysicsWorld::~PhysicsWorld() {
    // Components can outlive the world. With their pointers cleared, a later OnDisable or
    // destructor of a Rigidbody finds no world and does not call back into this one.
    for (const auto& record : _colliders) {
        record->collider._world = nullptr;
        record->collider._record = nullptr;
    }
    for (const auto& body : _bodies) {
        if (Rigidbody* rigidbody = body->Owner()) {
            rigidbody->_world = nullptr;
            rigidbody->_body = nullptr;
        }
    }
    // Every Bullet object leaves before the Bullet world goes.
    _triggers.clear();
    _colliders.clear();
    _bodies.clear();
}

int PhysicsWorld::AwakeBodyCount() const {
    int awake = 0;
    for (const auto& body : _bodies) {
        if (body->Motion() == BodyMotion::Dynamic && !body->IsSleeping()) {
            ++awake;
        }
    }
    return awake;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _bullet->Gravity();
}

void PhysicsWorld::UseLayersFrom(LayerSource source) {
    _layerSource = std::move(source);
}

void PhysicsWorld::LoadLayers() {
    if (!_layerSource) {
        return;
    }
    // The source is taken out before it is called, so it is asked once only, even when it throws.
    const LayerSource source = std::exchange(_layerSource, nullptr);
    try {
        if (auto layers = source()) {
            SetLayers(*layers);
        }
    } catch (const LocatedError& error) {
        _runtime.GetLog().Error(
            fmt::format("{}; every collision layer meets every layer", error.what()));
    }
}

void PhysicsWorld::SetLayers(const CollisionMatrix& layers) {
    _bullet->SetLayers(layers);
    // Bodies and triggers read their layers when they enter Bullet: enter again.
    for (const auto& body : _bodies) {
        body->MarkPartsChanged();
    }
    // A set flag makes Refresh bind static colliders and triggers again, and flag the body of a
    // part.
    for (const auto& record : _colliders) {
        record->shapeChanged = true;
    }
}

void PhysicsWorld::StepWorld(Runtime& runtime, float fixedDeltaTime) {
    // Structure comes first: SyncIn moves the static bodies and triggers that the refresh may have
    // just created or dropped.
    RefreshStructure();
    SyncIn(fixedDeltaTime);
    // Exactly one Bullet step of the fixed length: the runtime already counts the steps.
    _bullet->Dynamics().stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    SyncOut();

    std::vector<PhysicsCallback> callbacks;
    // Swapping the queue into a local leaves the member empty. A callback that detaches something
    // then queues its trigger exits for the next step instead of changing the list being
    // delivered.
    callbacks.swap(_pendingCallbacks);
    _contacts->Collect(*_bullet, _triggers, callbacks);
    CallbackDispatcher(runtime.GetLog()).Deliver(callbacks);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN fails them too. A zero direction has to stop here,
    // as it is divided by its length below.
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(maxDistance) ||
        !std::isfinite(length)) {
        return std::nullopt;
    }
    RefreshStructure();
    // The direction need not be a unit vector: (0, 0, 5) with a maxDistance of 10 ends the ray 10
    // metres away. The fraction that comes back is of that whole length, so 0.25 means a distance
    // of 2.5 metres.
    const std::optional<RayContact> contact =
        _bullet->FirstBodyOn(origin, origin + direction / length * maxDistance);
    if (!contact) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.point = contact->point;
    hit.normal = contact->normal;
    hit.distance = contact->fraction * maxDistance;
    hit.object = &contact->body->Object();
    hit.collider = contact->body->PartAt(contact->childIndex);
    return hit;
}

void PhysicsWorld::Attach(Rigidbody& rigidbody) {
    LoadLayers();
    GameObject& object = rigidbody.GetGameObject();
    auto body = std::make_unique<PhysicsBody>(
        *_bullet, NextId(), object, &rigidbody,
        rigidbody.isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic, rigidbody.mass);
    body->SetGravityEnabled(rigidbody.useGravity);
    body->SetConstraints(rigidbody.constraints);
    rigidbody._world = this;
    rigidbody._body = body.get();
    // Keeps an earlier entry: with several bodies on one object the first stays the one that
    // colliders find, until Detach hands the place on.
    _bodyByObject.try_emplace(&object, body.get());
    _bodies.push_back(std::move(body));
}

// Unlinks the body from everything that points at it before destroying it; the order matters, as
// the records, the other bodies and the contacts are all told while it still exists.
void PhysicsWorld::Detach(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody._body;
    rigidbody._world = nullptr;
    rigidbody._body = nullptr;
    if (body == nullptr) {
        return;
    }
    // Its colliders find their new place (another body, or static) before the next step.
    for (const auto& record : _colliders) {
        if (record->body != body) {
            continue;
        }
        record->body = nullptr;
        // A part must fall back to no role: Refresh follows record.body for a record that is still
        // a part, and that pointer is now null. The changed role also makes it bind the collider
        // anew. A trigger keeps its role and its volume and only loses the body.
        if (record->role == Role::Part) {
            record->role = Role::None;
        } else if (record->trigger != nullptr) {
            record->trigger->SetAttachedBody(nullptr);
        }
    }
    for (const auto& other : _bodies) {
        if (other.get() != body) {
            other->ForgetIgnored(*body);
        }
    }
    // Queues the trigger exits in _pendingCallbacks, to be delivered by the next step.
    _contacts->Forget(body->Id(), _pendingCallbacks);

    // Only addresses from here on: during a scene teardown the objects may be half gone.
    const GameObject* object = &body->Object();
    auto owned = std::find_if(_bodies.begin(), _bodies.end(),
                              [&](const auto& candidate) { return candidate.get() == body; });
    if (owned != _bodies.end()) {
        _bodies.erase(owned);
    }
    // If the object's entry was this body, the oldest remaining body on the same object takes it
    // over. An entry for another body is left alone.
    if (auto mapped = _bodyByObject.find(object);
        mapped != _bodyByObject.end() && mapped->second == body) {
        _bodyByObject.erase(mapped);
        for (const auto& other : _bodies) {
            if (&other->Object() == object) {
                _bodyByObject.emplace(object, other.get());
                break;
            }
        }
    }
}

void PhysicsWorld::Attach(Collider& collider) {
    LoadLayers();
    // Nothing is built here: the next RefreshStructure, in a step or a raycast, finds the
    // collider's body and role.
    auto record = std::make_unique<ColliderRecord>(collider);
    collider._world = this;
    collider._record = record.get();
    _colliders.push_back(std::move(record));
}

void PhysicsWorld::Detach(Collider& collider) {
    ColliderRecord* record = collider._record;
    collider._world = nullptr;
    collider._record = nullptr;
    if (record == nullptr) {
        return;
    }
    // Unbind has to run while the record still exists, since it holds the static body or trigger
    // to be taken out.
    Unbind(*record);
    _colliders.erase(std::find_if(_colliders.begin(), _colliders.end(),
                                  [&](const auto& owned) { return owned.get() == record; }));
}

// Only sets a flag, so several changes between two refreshes cost one rebuild.
void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider._record != nullptr) {
        collider._record->shapeChanged = true;
    }
}

PhysicsBody* PhysicsWorld::BodyOn(const GameObject& object) const {
    auto found = _bodyByObject.find(&object);
    return found == _bodyByObject.end() ? nullptr : found->second;
}

PhysicsBody* PhysicsWorld::FindBody(const GameObject& object) const {
    for (const GameObject* link = &object; link != nullptr; link = link->Parent()) {
        if (PhysicsBody* body = BodyOn(*link)) {
            return body;
        }
    }
    return nullptr;
}

// The order matters: refreshing the records is what flags bodies as changed, and the rebuild then
// handles each flagged body once, however many of its parts changed.
void PhysicsWorld::RefreshStructure() {
    for (const auto& record : _colliders) {
        Refresh(*record);
    }
    RebuildChangedBodies();
    RefreshIgnoredBodies();
}

void PhysicsWorld::Refresh(ColliderRecord& record) {
    Collider& collider = record.collider;
    // A body on the collider's own object is the one FindBody would find first: the world
    // unlinks records from a body that leaves.
    PhysicsBody* body =
        record.body != nullptr && &record.body->Object() == &collider.GetGameObject()
            ? record.body
            : FindBody(collider.GetGameObject());
    // Being a trigger wins over being a part: under a Rigidbody a trigger keeps a volume of its
    // own, and the body is only passed to it as the one it is attached to.
    Role role = collider.IsTrigger() ? Role::Trigger : body != nullptr ? Role::Part : Role::Static;
    if (role == Role::Part && !collider.CanBePartOfBody()) {
        // The flag keeps this from being logged again on each refresh, as the record lives on with
        // no role.
        if (!record.reportedImmovable) {
            record.reportedImmovable = true;
            _runtime.GetLog().Error(fmt::format(
                "Collider on '{}' cannot move with a Rigidbody; it is left out of the body",
                collider.GetGameObject().Name()));
        }
        role = Role::None;
        body = nullptr;
    }
    const Collider::Frame frame = collider.WorldFrame();

    // Unbind clears the role and the body, so the new ones are set after it and before Bind, which
    // reads them.
    if (role != record.role) {
        Unbind(record);
        record.role = role;
        record.body = body;
        record.scale = frame.scale;
        Bind(record);
        return;
    }
    if (body != record.body) {
        // The collider moved from one body to another, so the old one must drop the shape and the
        // new one take it in. Both pointers are set here: a part always has a body, and Detach
        // takes the role away with it.
        if (role == Role::Part) {
            record.body->MarkPartsChanged();
            body->MarkPartsChanged();
        } else if (record.trigger != nullptr) {
            record.trigger->SetAttachedBody(body);
        }
        record.body = body;
    }
    // The scale is baked into the shape, so a new scale calls for a new shape just as an edited
    // collider does.
    if (record.shapeChanged || frame.scale != record.scale) {
        record.scale = frame.scale;
        if (role == Role::Part) {
            record.shapeChanged = false;
            body->MarkPartsChanged();
        } else {
            Bind(record);
        }
    }
    // The record holds the pose of the last rebuild, not of the last step, so slow creep adds up:
    // at 0.00004 metres a step the third step reaches 0.00012, passes the tolerance and triggers a
    // rebuild. A body already flagged needs no check.
    if (role == Role::Part && !body->PartsChanged() &&
        Drifted(PoseOnBody(collider, frame, body->Object()), record)) {
        body->MarkPartsChanged();
    }
}

// Puts the collider into Bullet according to its role, or updates what is already there. A part
// only flags its body, because RebuildChangedBodies builds all parts of a body together.
void PhysicsWorld::Bind(ColliderRecord& record) {
    record.shapeChanged = false;
    Collider& collider = record.collider;
    if (record.role == Role::Part) {
        record.body->MarkPartsChanged();
        return;
    }
    if (record.role == Role::None) {
        return;
    }
    const Collider::Frame frame = collider.WorldFrame();
    ColliderShape shape = collider.Shape(frame.scale);
    // The rotation is stored as the frame gave it, not normalized, because SyncIn compares it
    // exactly with later frames to see whether the object moved. For parts these two fields hold
    // the pose on the body instead.
    record.position = frame.position;
    record.rotation = frame.rotation;
    const glm::quat rotation = glm::normalize(frame.rotation);
    if (record.role == Role::Static) {
        if (!HasSurface(shape)) {
            // A static collider that lost its surface leaves the world. The contacts are told
            // first, while the body's id can still be read.
            if (record.staticBody != nullptr) {
                _contacts->Forget(record.staticBody->Id(), _pendingCallbacks);
                record.staticBody.reset();
            }
            return;
        }
        std::vector<BodyPart> parts;
        parts.push_back(BodyPart{&collider, std::move(shape)});
        // An existing static body is reused, so a new shape does not change its id.
        if (record.staticBody == nullptr) {
            record.staticBody = std::make_unique<PhysicsBody>(
                *_bullet, NextId(), collider.GetGameObject(), nullptr, BodyMotion::Static, 0.0f);
        }
        record.staticBody->SetParts(std::move(parts));
        record.staticBody->Teleport(frame.position, rotation);
        return;
    }
    if (record.trigger != nullptr) {
        if (HasSurface(shape)) {
            record.trigger->SetShape(shape);
            record.trigger->SetPose(frame.position, rotation);
        }
        return;
    }
    if (HasSurface(shape)) {
        record.trigger = std::make_unique<TriggerVolume>(*_bullet, NextId(), collider, shape,
                                                         record.body, frame.position, rotation);
        _triggers.push_back(record.trigger.get());
    }
}

// Undoes Bind for whatever role the record has, and leaves it with no role and no body. Calling it
// on a record that was never bound does nothing more.
void PhysicsWorld::Unbind(ColliderRecord& record) {
    if (record.role == Role::Part && record.body != nullptr) {
        record.body->ForgetPart(record.collider);
    }
    if (record.staticBody != nullptr) {
        _contacts->Forget(record.staticBody->Id(), _pendingCallbacks);
        record.staticBody.reset();
    }
    if (record.trigger != nullptr) {
        _contacts->Forget(record.trigger->Id(), _pendingCallbacks);
        // _triggers holds plain pointers, so the entry must go before the volume is destroyed. It
        // is always found, as Bind adds each volume it creates.
        _triggers.erase(std::find(_triggers.begin(), _triggers.end(), record.trigger.get()));
        record.trigger.reset();
    }
    record.role = Role::None;
    record.body = nullptr;
}

void PhysicsWorld::RebuildChangedBodies() {
    const bool anyChanged = std::any_of(_bodies.begin(), _bodies.end(),
                                        [](const auto& body) { return body->PartsChanged(); });
    if (!anyChanged) {
        return;
    }
    // One pass over the colliders sorts the parts by body, so the list is not searched again for
    // each changed body.
    std::unordered_map<const PhysicsBody*, std::vector<BodyPart>> parts;
    for (const auto& record : _colliders) {
        if (record->role != Role::Part || !record->body->PartsChanged()) {
            continue;
        }
        Collider& collider = record->collider;
        const Collider::Frame frame = collider.WorldFrame();
        ColliderShape shape = collider.Shape(frame.scale);
        const RelativePose pose = PoseOnBody(collider, frame, record->body->Object());
        // This is the pose that Refresh later measures drift against.
        record->position = pose.position;
        record->rotation = pose.rotation;
        if (HasSurface(shape)) {
            parts[record->body].push_back(
                BodyPart{&collider, std::move(shape), pose.position, pose.rotation});
        }
    }
    for (const auto& body : _bodies) {
        if (body->PartsChanged()) {
            // A flagged body without any usable part gets an empty list here, which is how it
            // drops its last shape.
            body->SetParts(std::move(parts[body.get()]));
        }
    }
}

void PhysicsWorld::RefreshIgnoredBodies() {
    // A body never collides with the bodies of its parents: a carried object must not
    // push its carrier. Checked every step, as nothing tells us of a new parent.
    std::vector<PhysicsBody*> ancestors;
    for (const auto& body : _bodies) {
        ancestors.clear();
        for (const GameObject* link = body->Object().Parent(); link != nullptr;
             link = link->Parent()) {
            if (PhysicsBody* ancestor = BodyOn(*link)) {
                ancestors.push_back(ancestor);
            }
        }
        // Parents rarely change, so the list is handed over only when it differs from the one in
        // use.
        if (!body->SameIgnored(ancestors)) {
            body->SetIgnored(ancestors);
        }
    }
}

void PhysicsWorld::SyncIn(float dt) {
    for (const auto& body : _bodies) {
        body->FollowObject();
        // Each body in _bodies was made for a Rigidbody, so Owner is set here; static bodies,
        // which have none, are held by their records.
        const Rigidbody& rigidbody = *body->Owner();
        body->ApplyDrag(rigidbody.drag, rigidbody.angularDrag, dt);
        // Comes after the drag, so what is remembered is the velocity the body takes into the
        // step.
        body->RememberVelocity();
    }
    // Static geometry and triggers follow their objects too, should code move them.
    for (const auto& record : _colliders) {
        // Parts are skipped: they move with their body, and their stored pose is relative to it,
        // so comparing it with a world frame would mean nothing.
        if (record->staticBody == nullptr && record->trigger == nullptr) {
            continue;
        }
        const Collider::Frame frame = record->collider.WorldFrame();
        // An exact comparison, so geometry that stays still costs no call into Bullet.
        if (frame.position == record->position && frame.rotation == record->rotation) {
            continue;
        }
        record->position = frame.position;
        record->rotation = frame.rotation;
        const glm::quat rotation = glm::normalize(frame.rotation);
        if (record->staticBody != nullptr) {
            record->staticBody->Teleport(frame.position, rotation);
        } else {
            record->trigger->SetPose(frame.position, rotation);
        }
    }
}

void PhysicsWorld::SyncOut() {
    for (const auto& body : _bodies) {
        body->WriteToObject();
    }
}

}  // namespace engine
