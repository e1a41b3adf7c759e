#include "app/automation/autoplay/RoutePlanner.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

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
// Floor is looked for this far ahead, no deeper than a step down.
constexpr float LookAheadNear = 0.7f;
constexpr float LookAheadFar = 1.6f;
constexpr float DeepestStepDown = 1.0f;
// The walkable surface stops short of walls and edges by the agents' radius; a step may
// end this far off it.
constexpr float OffMeshReach = 0.45f;
// Turns tried, in degrees, each to both sides, when straight ahead has no floor.
constexpr float Turns[] = {20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 130.0f, 160.0f, 180.0f};

glm::vec2 Turned(glm::vec2 v, float degrees) {
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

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

bool RoutePlanner::FloorAhead(const glm::vec3& from, glm::vec2 direction, bool wallsBlock) const {
    if (wallsBlock) {
        const glm::vec2 step = Flat(from) + direction * LookAheadNear;
        const std::optional<glm::vec3> onMesh = _navigation.Mesh()->NearestPoint(
            glm::vec3(step.x, from.y, step.y), glm::vec3(OffMeshReach, 1.0f, OffMeshReach));
        if (!onMesh || glm::length(Flat(*onMesh) - step) > OffMeshReach) {
            return false;
        }
    }
    for (const float ahead : {LookAheadNear, LookAheadFar}) {
        const glm::vec2 at = Flat(from) + direction * ahead;
        const std::optional<float> floor = _navigation.GroundHeight(at.x, at.y, from.y + 0.5f);
        if (!floor || *floor < from.y - DeepestStepDown) {
            return false;
        }
    }
    return true;
}

glm::vec2 RoutePlanner::KeepOnFloor(const glm::vec3& from, glm::vec2 direction,
                                    bool wallsBlock) const {
    if (_navigation.Mesh() == nullptr || glm::length(direction) < 1e-4f) {
        return direction;
    }
    direction = glm::normalize(direction);
    if (FloorAhead(from, direction, wallsBlock)) {
        return direction;
    }
    for (const float turn : Turns) {
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec2 turned = Turned(direction, turn * side);
            if (FloorAhead(from, turned, wallsBlock)) {
                return turned;
            }
        }
    }
    // Nowhere safe a step ahead: back toward the middle of the walkable surface.
    if (std::optional<glm::vec3> onMesh = _navigation.NearestPoint(from)) {
        const glm::vec2 back = Flat(*onMesh - from);
        if (glm::length(back) > 1e-3f) {
            return glm::normalize(back);
        }
    }
    return direction;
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
