/*
 * Ties one btRigidBody to one object and keeps their poses, motion type and filtering in
 * agreement. Bullet sorts and filters a body when it is added, so changing the motion or the parts
 * means taking the body out, altering it and adding it again. Around a step the calls come in
 * order: FollowObject carries the object's pose in, drag and RememberVelocity act on the velocity,
 * and WriteToObject carries the result back. The stamp of the last agreed pose links both
 * directions, since it tells moves by other code from the body's own writes.
 */
#include "engine/physics/bullet/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BulletConversions.h"
#include "engine/physics/bullet/BulletShapeFactory.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/physics/bullet/CollisionGroups.h"

namespace engine {

namespace {
// How far an object carried by a moving parent may drift from where the world put it
// before the body is moved there too (float noise of the parent's matrix stays below).
constexpr float MoveTolerance = 1.0e-4f;
// Compared with 1 - |dot| of two unit quaternions, which for a small angle a in radians is about a
// * a / 8; 1.0e-7 is thus a turn of about 0.0009 rad, or 0.05 degrees.
constexpr float TurnTolerance = 1.0e-7f;

// Gives 0 for each frozen axis and 1 for each free one, to multiply velocities with: freezing only
// y gives (1, 0, 1).
btVector3 Factor(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
    return btVector3(HasConstraint(constraints, x) ? 0.0f : 1.0f,
                     HasConstraint(constraints, y) ? 0.0f : 1.0f,
                     HasConstraint(constraints, z) ? 0.0f : 1.0f);
}
}  // namespace

PhysicsBody::PhysicsBody(BulletWorld& world, std::uint64_t id, GameObject& object,
                         Rigidbody* rigidbody, BodyMotion motion, float mass)
    : _world(world),
      _id(id),
      _object(&object),
      _rigidbody(rigidbody),
      _motion(motion),
      _mass(mass),
      _compound(std::make_unique<btCompoundShape>()),
      _motionState(std::make_unique<btDefaultMotionState>()) {
    // The zero mass and empty compound are only a start: ApplyMotion sets the real mass, and
    // SetParts brings the shapes.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, _motionState.get(), _compound.get());
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(this);
    _body->setUserIndex(Kind);
    ApplyMotion();
    PlaceAtObject();
    // Comes last because adding the body reads its flags for sorting and its pose for the
    // broadphase box.
    Enter();
}

// Bullet's world holds a plain pointer to the body, so it must leave before the members are freed.
// The body is declared after its shapes and motion state, and so is destroyed before them.
PhysicsBody::~PhysicsBody() {
    Leave();
}

PhysicsBody* PhysicsBody::From(const btCollisionObject* object) {
    // The user pointer carries no type, so the index has to match before the cast; objects that
    // never had an index set hold Bullet's default of -1 and give null.
    if (object == nullptr || object->getUserIndex() != Kind) {
        return nullptr;
    }
    return static_cast<PhysicsBody*>(object->getUserPointer());
}

// Group and mask are fixed at the moment of adding, so a change of motion or of a part's layer has
// no effect on filtering until the body leaves and enters again.
void PhysicsBody::Enter() {
    if (_inWorld) {
        return;
    }
    int group = CollisionGroup::Dynamic;
    int mask = CollisionGroup::DynamicMask;
    if (_motion == BodyMotion::Kinematic) {
        group = CollisionGroup::Kinematic;
        mask = CollisionGroup::KinematicMask;
    } else if (_motion == BodyMotion::Static) {
        group = CollisionGroup::Static;
        mask = CollisionGroup::StaticMask;
    }
    // The body meets what any of its parts meets; a body without parts is on Default.
    std::uint32_t layers = 0;
    std::uint32_t metLayers = 0;
    for (const Collider* part : _partColliders) {
        // ForgetPart leaves null entries; if nothing else is left, the body falls back to Default
        // below.
        if (part != nullptr) {
            layers |= CollisionMatrix::BitOf(part->Layer());
            metLayers |= _world.Layers().MetBy(part->Layer());
        }
    }
    if (layers == 0) {
        layers = CollisionMatrix::BitOf(CollisionLayer::Default);
        metLayers = _world.Layers().MetBy(CollisionLayer::Default);
    }
    _world.Dynamics().addRigidBody(_body.get(), CollisionGroup::WithLayers(group, layers),
                                   CollisionGroup::WithLayers(mask, metLayers));
    _inWorld = true;
}

void PhysicsBody::Leave() {
    if (_inWorld) {
        _world.Dynamics().removeRigidBody(_body.get());
        _inWorld = false;
    }
}

// Pushes the stored motion, mass, factors and gravity into Bullet. Its callers run it while the
// body is out of the world, and again after each shape change because the inertia depends on the
// shape.
void PhysicsBody::ApplyMotion() {
    const int flags = _body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                     btCollisionObject::CF_KINEMATIC_OBJECT);
    _body->setLinearFactor(_linearFactor);
    _body->setAngularFactor(_angularFactor);
    if (_motion == BodyMotion::Dynamic) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        _body->getCollisionShape()->calculateLocalInertia(_mass, inertia);
        // Needs a mass above zero: Bullet takes a body of zero mass for a static one.
        _body->setMassProps(_mass, inertia);
        _body->setCollisionFlags(flags);
        _body->forceActivationState(ACTIVE_TAG);
        _body->setDeactivationTime(0.0f);
    } else {
        // A zero mass marks the body static; a kinematic one must not stay marked so, or
        // Bullet would stop reading its motion state.
        _body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        _body->setCollisionFlags(flags | (_motion == BodyMotion::Kinematic
                                              ? btCollisionObject::CF_KINEMATIC_OBJECT
                                              : btCollisionObject::CF_STATIC_OBJECT));
        // Kinematic bodies never sleep: Bullet only moves awake ones.
        _body->forceActivationState(_motion == BodyMotion::Kinematic ? DISABLE_DEACTIVATION
                                                                     : ISLAND_SLEEPING);
    }
    // setMassProps fills only the local inertia; the solver works with the world-space tensor,
    // which is computed here from the current rotation.
    _body->updateInertiaTensor();
    const bool gravity = _motion == BodyMotion::Dynamic && _gravityEnabled;
    // Without the flag, Bullet would give a body its world's gravity again on adding it.
    _body->setFlags(gravity ? _body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                            : _body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _body->setGravity(gravity ? _world.Dynamics().getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    ApplyContinuousCollision();
}

void PhysicsBody::ApplyContinuousCollision() {
    // Thrown props are small and fast: sweep them when a step would move them further
    // than about their own size.
    btVector3 min;
    btVector3 max;
    _body->getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    const float smallest = std::min({extent.x(), extent.y(), extent.z()}) * 0.5f;
    const bool sweep = _motion == BodyMotion::Dynamic && !_partColliders.empty() && smallest > 0;
    // A box of 0.2 x 0.4 x 1.0 gives a threshold of 0.1 and a sphere of radius 0.05, so at 60
    // steps a second it is swept above 6 units per second. A threshold of zero turns sweeping off.
    _body->setCcdMotionThreshold(sweep ? smallest : 0.0f);
    _body->setCcdSweptSphereRadius(sweep ? smallest * 0.5f : 0.0f);
}

void PhysicsBody::SetParts(std::vector<BodyPart> parts) {
    Leave();
    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    _partColliders.clear();
    for (const BodyPart& part : parts) {
        shapes.push_back(BulletShapeFactory::Make(part.shape));
    }
    // One part exactly at the body's origin is used directly, without the cost of a compound. A
    // single part with any offset still needs the compound to hold its transform.
    const bool single = parts.size() == 1 && ToBullet(parts[0].position, parts[0].rotation) ==
                                                 btTransform::getIdentity();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Filled in the same order as the compound's children, so that Bullet's child index is
        // also an index into this list.
        _partColliders.push_back(parts[i].collider);
        if (!single) {
            compound->addChildShape(ToBullet(parts[i].position, parts[i].rotation),
                                    shapes[i].get());
        }
    }
    _body->setCollisionShape(single ? shapes.front().get() : compound.get());
    // The old shapes go only now that the body no longer uses them.
    _compound = std::move(compound);
    // The compound points to its children without owning them, so the new shapes must be kept for
    // as long as it is.
    _shapes = std::move(shapes);
    ApplyMotion();
    Enter();
    _partsChanged = false;
}

Collider* PhysicsBody::PartAt(int childIndex) const {
    // A shape used without a compound has no child index, so with one part any index means that
    // part.
    if (_partColliders.size() == 1) {
        return _partColliders.front();
    }
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < _partColliders.size()) {
        return _partColliders[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

// Blanks the entry instead of erasing it, so later parts keep their child index: with A, B, C,
// forgetting B leaves A, null, C, and child 2 is still C. The shape itself goes on colliding until
// SetParts, and PartAt gives null for it.
void PhysicsBody::ForgetPart(const Collider& collider) {
    std::replace(_partColliders.begin(), _partColliders.end(), const_cast<Collider*>(&collider),
                 static_cast<Collider*>(nullptr));
    _partsChanged = true;
}

void PhysicsBody::SetMotion(BodyMotion motion) {
    if (motion == _motion) {
        return;
    }
    Leave();
    _motion = motion;
    ApplyMotion();
    _body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    _body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    _body->clearForces();
    // Also renews the stamp, which is not kept up while a body is kinematic; an old one would make
    // the first FollowObject of a dynamic body see a move.
    PlaceAtObject();
    Enter();
    _body->activate(true);
}

// For a body that is not dynamic the mass is only stored, and takes effect when SetMotion makes it
// dynamic.
void PhysicsBody::SetMass(float mass) {
    _mass = mass;
    if (_motion == BodyMotion::Dynamic) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        _body->getCollisionShape()->calculateLocalInertia(_mass, inertia);
        _body->setMassProps(_mass, inertia);
        _body->updateInertiaTensor();
        _body->activate(true);
    }
}

void PhysicsBody::SetGravityEnabled(bool enabled) {
    _gravityEnabled = enabled;
    if (_motion == BodyMotion::Dynamic) {
        _body->setFlags(enabled ? _body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : _body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(enabled ? _world.Dynamics().getGravity() : btVector3(0.0f, 0.0f, 0.0f));
        // A sleeping body would otherwise hang where it is after its gravity comes back.
        _body->activate(true);
    }
}

void PhysicsBody::SetConstraints(RigidbodyConstraints constraints) {
    _linearFactor =
        Factor(constraints, RigidbodyConstraints::FreezePositionX,
               RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ);
    _angularFactor =
        Factor(constraints, RigidbodyConstraints::FreezeRotationX,
               RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
    _body->setLinearFactor(_linearFactor);
    _body->setAngularFactor(_angularFactor);
    // Bullet's factors scale what is added from now on, not the speed the body already has. With y
    // frozen, (3, -2, 0) becomes (3, 0, 0) at once.
    _body->setLinearVelocity(_body->getLinearVelocity() * _linearFactor);
    _body->setAngularVelocity(_body->getAngularVelocity() * _angularFactor);
    if (_motion == BodyMotion::Dynamic) {
        _body->activate(true);
    }
}

btTransform PhysicsBody::ObjectPose() const {
    return ToBullet(_object->Position(), glm::normalize(_object->Rotation()));
}

void PhysicsBody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    Teleport(ToBullet(position, rotation));
}

// Bullet keeps the pose in three places, and all must agree. A kinematic body is read back from
// its motion state, and its velocity comes from the difference to the interpolation pose, so a
// stale copy would undo the jump or turn it into a huge speed.
void PhysicsBody::Teleport(const btTransform& pose) {
    _body->setWorldTransform(pose);
    _body->setInterpolationWorldTransform(pose);
    _motionState->setWorldTransform(pose);
    if (_inWorld) {
        // Lets queries made before the next step find the body at its new place; outside the world
        // it has no broadphase box to update.
        _world.Dynamics().updateSingleAabb(_body.get());
    }
}

void PhysicsBody::PlaceAtObject() {
    Teleport(ObjectPose());
    Stamp();
}

// Call it only when body and object agree. The local values are copied from the object and the
// world values from the body, to match the two comparisons in ObjectMoved.
void PhysicsBody::Stamp() {
    const btTransform& pose = _body->getWorldTransform();
    _stamp.parent = _object->Parent();
    _stamp.localPosition = _object->LocalPosition();
    _stamp.localRotation = _object->LocalRotation();
    _stamp.position = ToGlm(pose.getOrigin());
    _stamp.rotation = ToGlm(pose.getRotation());
    _sleepWritten = false;
}

bool PhysicsBody::ObjectMoved() const {
    const GameObject& object = *_object;
    // Exact comparison works here because the stamp holds copies of these very values. It catches
    // direct moves and a change of parent.
    if (object.Parent() != _stamp.parent || object.LocalPosition() != _stamp.localPosition ||
        object.LocalRotation() != _stamp.localRotation) {
        return true;
    }
    if (object.Parent() == nullptr) {
        return false;
    }
    // A moving parent leaves the local pose unchanged, so only the world pose shows it. The
    // absolute value is needed because q and -q are the same rotation.
    const float turn = 1.0f - std::abs(glm::dot(object.Rotation(), _stamp.rotation));
    return glm::distance(object.Position(), _stamp.position) > MoveTolerance ||
           turn > TurnTolerance;
}

void PhysicsBody::FollowObject() {
    if (_motion == BodyMotion::Kinematic) {
        // Only the motion state is set: a Teleport would leave no difference for Bullet to derive
        // a velocity from, and the body would not push what it meets.
        _motionState->setWorldTransform(ObjectPose());
    } else if (_motion == BodyMotion::Dynamic && ObjectMoved()) {
        PlaceAtObject();
        // The jump keeps the velocity, and waking lets a body that slept fall from its new place.
        _body->activate(true);
    }
}

void PhysicsBody::WriteToObject() {
    if (_motion != BodyMotion::Dynamic) {
        return;
    }
    const bool asleep = !_body->isActive();
    if (asleep && _sleepWritten) {
        return;
    }
    const btTransform& pose = _body->getWorldTransform();
    _object->SetPosition(ToGlm(pose.getOrigin()));
    _object->SetRotation(ToGlm(pose.getRotation()));
    Stamp();
    // Must follow Stamp, which clears it. The pose is thus written once more in the step the body
    // falls asleep, then skipped until it wakes or is placed anew.
    _sleepWritten = asleep;
}

void PhysicsBody::ApplyDrag(float drag, float angularDrag, float dt) {
    if (_motion != BodyMotion::Dynamic || !_body->isActive()) {
        return;
    }
    if (drag > 0.0f) {
        // With drag 2 and dt 0.5 the factor is 1 / (1 + 1) = 0.5. However large the drag, the
        // factor stays above zero, so drag can slow a body but not reverse it.
        _body->setLinearVelocity(_body->getLinearVelocity() * (1.0f / (1.0f + drag * dt)));
    }
    if (angularDrag > 0.0f) {
        _body->setAngularVelocity(_body->getAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
    }
}

// Has to run before the step: by the time contacts are reported, the solver has already taken the
// speed of the impact out of the body.
void PhysicsBody::RememberVelocity() {
    _velocityBeforeStep = ToGlm(_body->getLinearVelocity());
}

glm::vec3 PhysicsBody::ImpactVelocity() const {
    switch (_motion) {
        case BodyMotion::Dynamic:
            return _velocityBeforeStep;
        case BodyMotion::Kinematic:
            // Bullet derives it from the move at the start of the step.
            return ToGlm(_body->getLinearVelocity());
        case BodyMotion::Static:
            break;
    }
    return glm::vec3(0.0f);
}

// Only differences reach Bullet: going from A, B to B, C releases A, leaves B alone and ignores C.
// The old pointers are used here, so a body must be given to ForgetIgnored before it is destroyed.
void PhysicsBody::SetIgnored(std::vector<PhysicsBody*> bodies) {
    for (PhysicsBody* old : _ignored) {
        if (std::find(bodies.begin(), bodies.end(), old) == bodies.end()) {
            Ignore(*old, false);
        }
    }
    for (PhysicsBody* added : bodies) {
        if (std::find(_ignored.begin(), _ignored.end(), added) == _ignored.end()) {
            Ignore(*added, true);
        }
    }
    _ignored = std::move(bodies);
}

void PhysicsBody::ForgetIgnored(PhysicsBody& other) {
    auto found = std::find(_ignored.begin(), _ignored.end(), &other);
    if (found != _ignored.end()) {
        Ignore(other, false);
        _ignored.erase(found);
    }
}

void PhysicsBody::Ignore(PhysicsBody& other, bool ignore) {
    _body->setIgnoreCollisionCheck(&other.Native(), ignore);
    // A body outside the world has no handle, and so no pair to clean.
    btBroadphaseProxy* mine = _body->getBroadphaseHandle();
    btBroadphaseProxy* theirs = other.Native().getBroadphaseHandle();
    if (ignore && mine != nullptr && theirs != nullptr) {
        // Contacts found before would otherwise stay and keep pushing.
        if (btBroadphasePair* pair = _world.Pairs().findPair(mine, theirs)) {
            _world.Pairs().cleanOverlappingPair(*pair, &_world.Dispatcher());
        }
    }
}

glm::vec3 PhysicsBody::Velocity() const {
    return ToGlm(_body->getLinearVelocity());
}

// On a kinematic body the value lasts only until the next step, when Bullet derives the velocity
// from the move.
void PhysicsBody::SetVelocity(const glm::vec3& velocity) {
    _body->setLinearVelocity(ToBullet(velocity) * _body->getLinearFactor());
    _body->activate(true);
}

glm::vec3 PhysicsBody::AngularVelocity() const {
    return ToGlm(_body->getAngularVelocity());
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& velocity) {
    _body->setAngularVelocity(ToBullet(velocity) * _body->getAngularFactor());
    _body->activate(true);
}

// Bullet puts the centre of mass at the body's origin, which is placed at the object's position;
// the parts' offsets do not shift it.
glm::vec3 PhysicsBody::CentreOfMass() const {
    return ToGlm(_body->getCenterOfMassPosition());
}

void PhysicsBody::Wake() {
    _body->activate(true);
}

bool PhysicsBody::IsSleeping() const {
    // A body that merely wants to sleep still counts as awake.
    return _body->getActivationState() == ISLAND_SLEEPING;
}

// Forces add up and act over the next step, while impulses and velocity changes alter the velocity
// at once.
void PhysicsBody::Push(const glm::vec3& force, ForceMode mode, float mass) {
    btRigidBody& native = *_body;
    // A sleeping body ignores what it is given unless woken first.
    native.activate(true);
    const btVector3 vector = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            native.applyCentralForce(vector);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by its own mass again, so `mass` has to match it: at mass 4, an
            // acceleration of 3 becomes a force of 12 and moves the body at 3.
            native.applyCentralForce(vector * mass);
            break;
        case ForceMode::Impulse:
            native.applyCentralImpulse(vector);
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the factor as the force and impulse calls do, so
            // frozen axes are masked here.
            native.setLinearVelocity(native.getLinearVelocity() +
                                     vector * native.getLinearFactor());
            break;
    }
}

void PhysicsBody::PushAt(const glm::vec3& force, const glm::vec3& position, ForceMode mode,
                         float mass) {
    btRigidBody& native = *_body;
    native.activate(true);
    // Bullet wants the point relative to the centre of mass, in world axes. A force of (0, 0, 10)
    // with an arm of (2, 0, 0) gives a torque of (0, -20, 0).
    const btVector3 arm = ToBullet(position) - native.getCenterOfMassPosition();
    const btVector3 vector = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            native.applyForce(vector, arm);
            break;
        case ForceMode::Acceleration:
            native.applyForce(vector * mass, arm);
            break;
        case ForceMode::Impulse:
            native.applyImpulse(vector, arm);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse, unlike in Push, so that the arm also makes the body spin:
            // at mass 2, a change of 3 is an impulse of 6.
            native.applyImpulse(vector * mass, arm);
            break;
    }
}

}  // namespace engine
