#pragma once

#include <map>
#include <optional>

#include <glm/vec3.hpp>

#include "app/automation/autoplay/EscapeFinder.h"
#include "app/automation/autoplay/FingerIntent.h"
#include "app/automation/autoplay/RoutePlanner.h"
#include "app/automation/autoplay/WorldView.h"

namespace engine {
class NavigationWorld;
class PhysicsWorld;
}  // namespace engine

namespace app {

// How the built-in player wins a run: fetch the nearest loose object it can reach (one
// far from chasing enemies is worth a detour), carry it toward the nearest counted enemy,
// keep the distance a throw needs, and lift the finger the moment a throw would hit.
class FightPlan {
public:
    FightPlan(const engine::NavigationWorld& navigation, engine::PhysicsWorld& physics)
        : _physics(physics), _route(navigation), _escape(navigation) {}

    FingerIntent Decide(const WorldView& view, double now);
    // A new run: nothing chosen, nothing ruled out.
    void Reset();

private:
    FingerIntent Fetch(const WorldView& view, double now);
    FingerIntent Carry(const WorldView& view, double now);
    FingerIntent Retreat(const WorldView& view, const glm::vec3& from, double now);
    const SeenProp* ChooseProp(const WorldView& view, double now);
    const SeenEnemy* ChooseTarget(const WorldView& view, double now);
    bool ThrowNowHits(const WorldView& view) const;
    // The chasing enemy whose reach is nearest, if nearer than `within`.
    const SeenEnemy* ClosestChaser(const WorldView& view, float within) const;
    bool CanSee(const WorldView& view, const SeenEnemy& target);
    FingerIntent Run(const WorldView& view, glm::vec2 direction, const void* ignore = nullptr,
                     bool wallsBlock = true) const;

    engine::PhysicsWorld& _physics;
    RoutePlanner _route;
    EscapeFinder _escape;
    // The current choices, kept until they are gone or a fresh look finds better.
    const void* _prop = nullptr;
    const void* _target = nullptr;
    double _propChosenAt = -1e9;
    double _targetChosenAt = -1e9;
    // Props that could not be picked up for a long while are left alone for a time.
    double _fetchingSince = 0.0;
    std::map<const void*, double> _ruledOutUntil;
    bool _wasCarrying = false;
};

}  // namespace app
