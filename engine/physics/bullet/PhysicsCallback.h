#pragma once

#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

// One callback to deliver after a step, to the components of every recipient object.
// Handles, because earlier callbacks may destroy any of them.
struct PhysicsCallback {
    enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };

    Kind kind = Kind::CollisionEnter;
    std::vector<Handle<GameObject>> recipients;
    Handle<GameObject> other;
    // CollisionEnter only; `other` is filled in on delivery.
    Collision collision;
};

}  // namespace engine
