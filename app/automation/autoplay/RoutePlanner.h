#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class NavigationWorld;
}

namespace app {

// Finds the way on the level's navigation mesh, so that walls are walked around and gaps
// are not run into, and follows it corner by corner. Plans again when the goal has moved,
// now and then on the way, and when the runner makes no headway (pushed against a wall
// or a crowd): then it first sidesteps for a moment.
class RoutePlanner {
public:
    explicit RoutePlanner(const engine::NavigationWorld& navigation) : _navigation(navigation) {}

    // The direction on the ground (world x, z) to run now to get from `from` to `goal`;
    // none once there. `now` is unscaled seconds.
    std::optional<glm::vec2> Steer(const glm::vec3& from, const glm::vec3& goal, double now);
    // The length of the way on the mesh, or none when `goal` cannot be reached (the way
    // ends farther than `tolerance` from it).
    std::optional<float> WalkingDistance(const glm::vec3& from, const glm::vec3& goal,
                                         float tolerance) const;
    // `direction`, or the nearest turn of it that keeps floor under the player's feet a
    // step ahead: no run ever leads over an edge. With `wallsBlock`, a step into a wall
    // (off the walkable surface) is turned away from too, so that being pushed along a
    // wall slides along it.
    glm::vec2 KeepOnFloor(const glm::vec3& from, glm::vec2 direction, bool wallsBlock = true) const;
    // Drop the current way (a new goal of another kind, a new level).
    void Forget();

private:
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& goal) const;
    void Plan(const glm::vec3& from, const glm::vec3& goal, double now);
    void WatchHeadway(const glm::vec3& from, double now);
    bool FloorAhead(const glm::vec3& from, glm::vec2 direction, bool wallsBlock) const;

    const engine::NavigationWorld& _navigation;
    std::vector<glm::vec3> _corners;
    std::size_t _nextCorner = 0;
    std::optional<glm::vec3> _plannedGoal;
    double _plannedAt = 0.0;
    // Headway: where the runner stood when last measured.
    std::optional<glm::vec3> _checkpoint;
    double _checkpointAt = 0.0;
    double _sidestepUntil = -1.0;
    glm::vec2 _sidestep{0.0f};
    int _stuckCount = 0;
};

}  // namespace app
