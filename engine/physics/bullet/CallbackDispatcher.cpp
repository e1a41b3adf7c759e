/*
 * Runs the collision and trigger callbacks of a step on the components of their recipients.
 * Callbacks name objects through handles, which are resolved again before every component, since
 * any call may destroy the objects involved. Call then picks the component's method by kind and
 * runs it through GuardedCall with the log and the object's name.
 */
#include "engine/physics/bullet/CallbackDispatcher.h"

#include "engine/core/GuardedCall.h"

namespace engine {

namespace {
bool Reportable(const GameObject* object) {
    return object != nullptr && !object->IsBeingDestroyed();
}
}  // namespace

void CallbackDispatcher::Deliver(const std::vector<PhysicsCallback>& callbacks) {
    for (const PhysicsCallback& callback : callbacks) {
        Deliver(callback);
    }
}

void CallbackDispatcher::Deliver(const PhysicsCallback& callback) {
    for (const Handle<GameObject>& recipient : callback.recipients) {
        // By index and checked again after every call: a callback may add components, or
        // destroy either object on the spot.
        for (std::size_t i = 0;; ++i) {
            GameObject* object = recipient.Get();
            GameObject* other = callback.other.Get();
            if (!Reportable(other)) {
                // With the other object gone there is nothing left to tell any recipient, so the
                // whole callback ends. A recipient that is gone or inactive ends only its own loop
                // below.
                return;
            }
            if (!Reportable(object) || !object->ActiveInHierarchy() ||
                i >= object->Components().size()) {
                break;
            }
            Component& component = *object->Components()[i];
            if (component.HasAwoken() && component.IsActiveAndEnabled()) {
                // After this returns, `object`, `other` and `component` may all refer to destroyed
                // things; nothing may use them until the next round fetches them afresh.
                Call(component, callback, *other);
            }
        }
    }
}

void CallbackDispatcher::Call(Component& component, const PhysicsCallback& callback,
                              GameObject& other) {
    // A copy: the callback may destroy the object at once.
    const std::string name = component.GetGameObject().Name();
    switch (callback.kind) {
        case PhysicsCallback::Kind::CollisionEnter: {
            // The stored callback is const and knows the other object only by handle, so each
            // component gets its own copy with the pointer filled in.
            Collision collision = callback.collision;
            collision.other = &other;
            GuardedCall(_log, "OnCollisionEnter", name,
                        [&] { component.OnCollisionEnter(collision); });
            break;
        }
        case PhysicsCallback::Kind::TriggerEnter:
            GuardedCall(_log, "OnTriggerEnter", name, [&] { component.OnTriggerEnter(other); });
            break;
        case PhysicsCallback::Kind::TriggerExit:
            GuardedCall(_log, "OnTriggerExit", name, [&] { component.OnTriggerExit(other); });
            break;
    }
}

}  // namespace engine
