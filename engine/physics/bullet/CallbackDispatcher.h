#pragma once

#include <vector>

#include "engine/physics/bullet/PhysicsCallback.h"

namespace engine {

class Log;

// Delivers the callbacks of a step, in order, to every component that is awake, enabled
// and active on each recipient. Nothing is delivered about, or to, an object that is gone
// or being destroyed. A failing callback is logged and the others still run.
class CallbackDispatcher {
public:
    explicit CallbackDispatcher(Log& log) : _log(log) {}

    void Deliver(const std::vector<PhysicsCallback>& callbacks);

private:
    void Deliver(const PhysicsCallback& callback);
    void Call(Component& component, const PhysicsCallback& callback, GameObject& other);

    Log& _log;
};

}  // namespace engine
