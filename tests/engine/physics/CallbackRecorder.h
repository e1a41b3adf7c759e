#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace physicstest {

// Writes down every physics callback its object gets, as "Collision:Other",
// "TriggerEnter:Other" or "TriggerExit:Other", and keeps the collisions. Optional actions
// run after a collision or a trigger enter so a test can act at that exact point.
class CallbackRecorder : public engine::Component {
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;
    std::function<void(const engine::Collision&)> onCollision;
    std::function<void(engine::GameObject&)> onTriggerEnter;

    void OnCollisionEnter(const engine::Collision& collision) override {
        events.push_back("Collision:" + collision.other->Name());
        collisions.push_back(collision);
        if (onCollision) {
            onCollision(collision);
        }
    }
    void OnTriggerEnter(engine::GameObject& other) override {
        events.push_back("TriggerEnter:" + other.Name());
        if (onTriggerEnter) {
            onTriggerEnter(other);
        }
    }
    void OnTriggerExit(engine::GameObject& other) override {
        events.push_back("TriggerExit:" + other.Name());
    }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

}  // namespace physicstest
