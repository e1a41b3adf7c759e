#include "app/automation/autoplay/RoutePlanner.h"

#include <glm/geometric.hpp>

#include "engine/nav/NavigationWorld.h"

namespace app {

namespace {

// Close enough to a corner to head for the next one.
constexpr float CornerReached = 0.6f;
// Close enough to the goal to stop steering.
constexpr float GoalReached = 0.25f;
constexpr float GoalMovedFarEnough = 1.0f;
constexpr double ReplanEvery = 1.0;
// Less than this distance in this time while steering is no headway.
constexpr float HeadwayDistance = 0.6f;
constexpr double HeadwayWindow = 0.6;
constexpr double SidestepSeconds = 0.35;
const glm::vec3 SearchBox{2.0f, 4.0f, 2.0f};

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

}  // namespace

std::vector<glm::vec3> RoutePlanner::FindPath(const glm::vec3& from, const glm::vec3& goal) const {
    const engine::NavMesh* mesh = _navigation.Mesh();
    if (mesh == nullptr) {
        return {};
    }
    return mesh->FindPath(from, goal, SearchBox);
}

std::optional<float> RoutePlanner::WalkingDistance(const glm::vec3& from, const glm::vec3& goal,
                                                   float tolerance) const {
    if (_navigation.Mesh() == nullptr) {
        return glm::length(Flat(goal - from));
    }
    const std::vector<glm::vec3> corners = FindPath(from, goal);
    if (corners.empty() || glm::length(Flat(corners.back() - goal)) > tolerance) {
        return std::nullopt;
    }
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::length(corners[i] - corners[i - 1]);
    }
    return length;
}

void RoutePlanner::Forget() {
    _corners.clear();
    _nextCorner = 0;
    _plannedGoal.reset();
    _sidestepUntil = -1.0;
    _stuckCount = 0;
    _checkpoint.reset();
}

void RoutePlanner::Plan(const glm::vec3& from, const glm::vec3& goal, double now) {
    _corners = FindPath(from, goal);
    // The mesh ends short of objects that stand off it; the last stretch is straight.
    if (_corners.empty() || glm::length(Flat(_corners.back() - goal)) > GoalReached) {
        _corners.push_back(goal);
    }
    _nextCorner = 0;
    _plannedGoal = goal;
    _plannedAt = now;
}

void RoutePlanner::WatchHeadway(const glm::vec3& from, double now) {
    if (!_checkpoint) {
        _checkpoint = from;
        _checkpointAt = now;
        return;
    }
    if (now - _checkpointAt < HeadwayWindow) {
        return;
    }
    const bool stuck = glm::length(Flat(from - *_checkpoint)) < HeadwayDistance;
    _checkpoint = from;
    _checkpointAt = now;
    if (!stuck) {
        _stuckCount = 0;
        return;
    }
    ++_stuckCount;
    // Off to one side, then the other, of the way ahead; planned afresh afterwards.
    glm::vec2 ahead =
        _nextCorner < _corners.size() ? Flat(_corners[_nextCorner] - from) : glm::vec2(0.0f, 1.0f);
    if (glm::length(ahead) < 1e-3f) {
        ahead = glm::vec2(0.0f, 1.0f);
    }
    ahead = glm::normalize(ahead);
    const glm::vec2 side =
        (_stuckCount % 2 == 1) ? glm::vec2(-ahead.y, ahead.x) : glm::vec2(ahead.y, -ahead.x);
    _sidestep = glm::normalize(side - ahead * 0.5f);
    _sidestepUntil = now + SidestepSeconds;
    _plannedGoal.reset();
}

std::optional<glm::vec2> RoutePlanner::Steer(const glm::vec3& from, const glm::vec3& goal,
                                             double now) {
    if (glm::length(Flat(goal - from)) < GoalReached) {
        return std::nullopt;
    }
    WatchHeadway(from, now);
    if (now < _sidestepUntil) {
        return _sidestep;
    }
    if (!_plannedGoal || glm::length(goal - *_plannedGoal) > GoalMovedFarEnough ||
        now - _plannedAt >= ReplanEvery) {
        Plan(from, goal, now);
    }
    // The goal itself may have moved a little since the plan: the last corner follows it.
    _corners.back() = goal;
    while (_nextCorner + 1 < _corners.size() &&
           glm::length(Flat(_corners[_nextCorner] - from)) < CornerReached) {
        ++_nextCorner;
    }
    const glm::vec2 toCorner = Flat(_corners[_nextCorner] - from);
    if (glm::length(toCorner) < 1e-4f) {
        return std::nullopt;
    }
    return glm::normalize(toCorner);
}

}  // namespace app
