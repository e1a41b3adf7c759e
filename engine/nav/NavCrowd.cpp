#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
// Sizes the crowd's neighbour grid; larger agents still work, only less efficiently.
constexpr float TypicalMaxAgentRadius = 1.0f;
// How far a position handed to the crowd may be from the mesh (they are on it already).
constexpr glm::vec3 OnMeshExtents{0.5f, 1.0f, 0.5f};
// A target that moved less than this bends the current path instead of planning anew.
constexpr float BendPathDistance = 1.5f;
constexpr int MaxRemainingCorners = 256;
constexpr float MinRadius = 0.05f;
// Within this many radii of the end of its path an agent stops avoiding: avoidance keeps
// it a radius off every edge of the mesh, and a goal at an edge (the nearest reachable
// point to somewhere unreachable) would never be reached.
constexpr float FinalApproachRadii = 2.0f;
// Goals closer than this are one goal.
constexpr float SameGoalDistance = 0.01f;
constexpr unsigned char SteeringFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                        DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;

dtCrowdAgentParams ToDetour(const NavAgentParams& params) {
    dtCrowdAgentParams detour{};
    detour.radius = std::max(params.radius, MinRadius);
    detour.height = std::max(params.height, MinRadius);
    detour.maxAcceleration = std::max(params.acceleration, 0.0f);
    detour.maxSpeed = std::max(params.speed, 0.0f);
    // The crowd demo's proportions: neighbours within 12 radii, path shortcuts within 30.
    detour.collisionQueryRange = detour.radius * 12.0f;
    detour.pathOptimizationRange = detour.radius * 30.0f;
    detour.separationWeight = 2.0f;
    detour.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    detour.obstacleAvoidanceType = 0;
    detour.queryFilterType = 0;
    return detour;
}

glm::vec3 ToVec(const float* v) {
    return glm::vec3(v[0], v[1], v[2]);
}

bool HasGoal(const dtCrowdAgent& agent) {
    return agent.targetState != DT_CROWDAGENT_TARGET_NONE &&
           agent.targetState != DT_CROWDAGENT_TARGET_FAILED &&
           agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool StandsOn(const dtCrowdAgent& agent, const float* point) {
    return dtVdist2D(agent.npos, point) <= agent.params.radius &&
           std::abs(agent.npos[1] - point[1]) <= agent.params.height * 0.5f;
}

// The agents without a goal of their own that stand on another's goal: what is chased.
// Kept in the crowd, they would keep their chasers off them (separation reaches twelve
// radii out and beats the slow-down near the goal), have them circle round (avoidance)
// and stop them a radius short of a body that stands off the mesh at a wall.
std::vector<dtCrowdAgent*> ChasedAgents(dtCrowd& crowd, int capacity) {
    // Chasers mostly share one goal.
    std::vector<const float*> goals;
    for (int slot = 0; slot < capacity; ++slot) {
        const dtCrowdAgent* agent = crowd.getAgent(slot);
        if (agent->active && HasGoal(*agent) &&
            std::none_of(goals.begin(), goals.end(), [&](const float* goal) {
                return dtVdist2DSqr(goal, agent->targetPos) < SameGoalDistance * SameGoalDistance;
            })) {
            goals.push_back(agent->targetPos);
        }
    }
    std::vector<dtCrowdAgent*> chased;
    for (int slot = 0; slot < capacity && !goals.empty(); ++slot) {
        dtCrowdAgent* agent = crowd.getEditableAgent(slot);
        if (agent->active && !HasGoal(*agent) &&
            std::any_of(goals.begin(), goals.end(),
                        [&](const float* goal) { return StandsOn(*agent, goal); })) {
            chased.push_back(agent);
        }
    }
    return chased;
}
}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(const NavMesh& mesh, int capacity)
    : _mesh(mesh), _crowd(dtAllocCrowd()), _capacity(std::max(capacity, 1)) {
    if (!_crowd || !_crowd->init(_capacity, TypicalMaxAgentRadius, &_mesh.Detour())) {
        throw std::runtime_error("the navigation crowd could not be created (out of memory)");
    }
    // Medium-quality avoidance: sampling more costs a lot with hundreds of agents and
    // looks no different at chasing speeds.
    dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::Add(const glm::vec3& position, const NavAgentParams& params) {
    if (_agentCount >= _capacity) {
        return -1;
    }
    glm::vec3 nearest(0.0f);
    if (_mesh.FindNearestPolygon(position, OnMeshExtents, nearest) == 0) {
        return -1;
    }
    const dtCrowdAgentParams detour = ToDetour(params);
    const int slot = _crowd->addAgent(glm::value_ptr(nearest), &detour);
    if (slot >= 0) {
        ++_agentCount;
    }
    return slot;
}

void NavCrowd::Remove(int slot) {
    if (slot >= 0 && _crowd->getAgent(slot)->active) {
        _crowd->removeAgent(slot);
        --_agentCount;
    }
}

void NavCrowd::SetParams(int slot, const NavAgentParams& params) {
    const dtCrowdAgentParams detour = ToDetour(params);
    _crowd->updateAgentParameters(slot, &detour);
}

bool NavCrowd::RequestMove(int slot, const glm::vec3& target) {
    glm::vec3 nearest(0.0f);
    const auto ref =
        static_cast<dtPolyRef>(_mesh.FindNearestPolygon(target, OnMeshExtents, nearest));
    if (ref == 0) {
        return false;
    }
    dtCrowdAgent* agent = _crowd->getEditableAgent(slot);
    // Only a complete path bends: a partial one has to be planned again anyway.
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID && !agent->partial &&
        agent->corridor.getLastPoly() == agent->targetRef &&
        dtVdist(agent->targetPos, glm::value_ptr(nearest)) < BendPathDistance) {
        const dtQueryFilter* filter = _crowd->getFilter(agent->params.queryFilterType);
        if (agent->corridor.moveTargetPosition(glm::value_ptr(nearest), &_mesh.Query(), filter) &&
            dtVdist2D(agent->corridor.getTarget(), glm::value_ptr(nearest)) < 0.01f) {
            dtVcopy(agent->targetPos, agent->corridor.getTarget());
            agent->targetRef = agent->corridor.getLastPoly();
            return true;
        }
    }
    return _crowd->requestMoveTarget(slot, ref, glm::value_ptr(nearest));
}

void NavCrowd::Halt(int slot) {
    _crowd->resetMoveTarget(slot);
    dtCrowdAgent* agent = _crowd->getEditableAgent(slot);
    dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
    agent->desiredSpeed = 0.0f;
    agent->ncorners = 0;
}

bool NavCrowd::PlaceAt(int slot, const glm::vec3& position) {
    glm::vec3 nearest(0.0f);
    const auto ref =
        static_cast<dtPolyRef>(_mesh.FindNearestPolygon(position, OnMeshExtents, nearest));
    if (ref == 0) {
        return false;
    }
    Halt(slot);
    // In place, as addAgent does it: cheaper than leaving and joining the crowd.
    dtCrowdAgent* agent = _crowd->getEditableAgent(slot);
    agent->corridor.reset(ref, glm::value_ptr(nearest));
    agent->boundary.reset();
    agent->partial = false;
    agent->topologyOptTime = 0.0f;
    agent->targetReplanTime = 0.0f;
    agent->nneis = 0;
    dtVcopy(agent->npos, glm::value_ptr(nearest));
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    return true;
}

glm::vec3 NavCrowd::Position(int slot) const {
    return ToVec(_crowd->getAgent(slot)->npos);
}

glm::vec3 NavCrowd::Velocity(int slot) const {
    return ToVec(_crowd->getAgent(slot)->vel);
}

bool NavCrowd::IsOnMesh(int slot) const {
    return _crowd->getAgent(slot)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavCrowd::IsMoving(int slot) const {
    const unsigned char state = _crowd->getAgent(slot)->targetState;
    return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavCrowd::MoveFailed(int slot) const {
    return _crowd->getAgent(slot)->targetState == DT_CROWDAGENT_TARGET_FAILED;
}

float NavCrowd::RemainingDistance(int slot) const {
    const dtCrowdAgent* agent = _crowd->getAgent(slot);
    if (agent->targetState == DT_CROWDAGENT_TARGET_NONE ||
        agent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        return 0.0f;
    }
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return std::numeric_limits<float>::infinity();
    }
    const dtPathCorridor& corridor = agent->corridor;
    std::vector<glm::vec3> corners(MaxRemainingCorners);
    int count = 0;
    if (dtStatusFailed(_mesh.Query().findStraightPath(
            agent->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
            glm::value_ptr(corners[0]), nullptr, nullptr, &count, MaxRemainingCorners)) ||
        count == 0) {
        return dtVdist(agent->npos, corridor.getTarget());
    }
    float distance = glm::distance(ToVec(agent->npos), corners[0]);
    for (int i = 1; i < count; ++i) {
        distance += glm::distance(corners[static_cast<std::size_t>(i - 1)],
                                  corners[static_cast<std::size_t>(i)]);
    }
    // A path longer than the corner buffer: the rest as the crow flies.
    return distance +
           glm::distance(corners[static_cast<std::size_t>(count - 1)], ToVec(corridor.getTarget()));
}

float NavCrowd::DistanceToEndInSight(int slot) const {
    const dtCrowdAgent* agent = _crowd->getAgent(slot);
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return std::numeric_limits<float>::infinity();
    }
    // The crowd drops corners it is standing on: none left means it is there.
    if (agent->ncorners == 0) {
        return dtVdist2D(agent->npos, agent->corridor.getTarget());
    }
    if ((agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return std::numeric_limits<float>::infinity();
    }
    return dtVdist2D(agent->npos, &agent->cornerVerts[(agent->ncorners - 1) * 3]);
}

void NavCrowd::Update(float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    for (int slot = 0; slot < _capacity; ++slot) {
        dtCrowdAgent* agent = _crowd->getEditableAgent(slot);
        if (!agent->active) {
            continue;
        }
        const bool finalApproach =
            DistanceToEndInSight(slot) < agent->params.radius * FinalApproachRadii;
        agent->params.updateFlags =
            finalApproach ? SteeringFlags : SteeringFlags | DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    // What is chased sits this step out: the others go straight for it, keeping apart
    // from one another, and touching it is the bodies' business. It follows its object
    // anyway (NavMeshAgent), so it misses no move of its own.
    const std::vector<dtCrowdAgent*> chased = ChasedAgents(*_crowd, _capacity);
    for (dtCrowdAgent* agent : chased) {
        agent->active = false;
    }
    _crowd->update(deltaTime, nullptr);
    for (dtCrowdAgent* agent : chased) {
        agent->active = true;
    }
}

}  // namespace engine
