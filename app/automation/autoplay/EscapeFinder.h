#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "app/automation/autoplay/RoutePlanner.h"
#include "app/automation/autoplay/WorldView.h"

namespace engine {
class NavigationWorld;
}

namespace app {

// Where to back off to: of the places a few strides away in every direction, the one
// reachable on foot that is farthest from every chasing enemy (and from `from`, the one
// being backed away from). Walls and corners therefore turn a retreat sideways instead
// of trapping it. A choice is kept for a moment so that the runner does not dither.
class EscapeFinder {
public:
    explicit EscapeFinder(const engine::NavigationWorld& navigation) : _navigation(navigation) {}

    std::optional<glm::vec3> Find(const WorldView& view, const RoutePlanner& route,
                                  const glm::vec3& from, double now);
    void Forget() { _chosen.reset(); }

private:
    float Danger(const WorldView& view, const glm::vec3& from, const glm::vec3& at) const;

    const engine::NavigationWorld& _navigation;
    std::optional<glm::vec3> _chosen;
    double _chosenAt = 0.0;
};

}  // namespace app
