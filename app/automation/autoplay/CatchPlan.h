#pragma once

#include "app/automation/autoplay/FingerIntent.h"
#include "app/automation/autoplay/RoutePlanner.h"
#include "app/automation/autoplay/WorldView.h"

namespace app {

// How the built-in player loses a run: it walks the shortest way to the nearest living
// enemy and, once that one chases, stands still and lets itself be caught.
class CatchPlan {
public:
    explicit CatchPlan(const engine::NavigationWorld& navigation) : _route(navigation) {}

    FingerIntent Decide(const WorldView& view, double now);
    void Reset() { _route.Forget(); }

private:
    RoutePlanner _route;
};

}  // namespace app
