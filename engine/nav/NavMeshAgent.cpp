#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Closer than this to where it should stop, an agent has arrived: the crowd slows down
// on approach and would otherwise creep toward the point for a long time.
constexpr float ArrivalTolerance = 0.05f;
// An idle agent farther than this from its object (seen from above) is moved to it.
constexpr float FollowTolerance = 1.0e-3f;
// Slower than this the direction of travel is noise: the agent keeps its heading.
constexpr float MinTurningSpeed = 0.05f;

float Yaw(const glm::vec3& direction) {
    return std::atan2(direction.x, direction.z);
}

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!InCrowd()) {
        return false;
    }
    const std::optional<glm::vec3> onMesh = _world->NearestPoint(target);
    if (!onMesh) {
        return false;
    }
    _destination = *onMesh;
    _hasPath = true;
    if (!_stopped) {
        RequestPath();
    }
    return _hasPath;
}

void NavMeshAgent::ResetPath() {
    const bool wasDriving = Drives();
    _hasPath = false;
    if (InCrowd()) {
        _world->Crowd()->Halt(_slot);
    }
    if (wasDriving) {
        SetBodyHorizontalVelocity(glm::vec3(0.0f));
    }
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == _stopped) {
        return;
    }
    const bool wasDriving = Drives();
    _stopped = stopped;
    if (!InCrowd()) {
        return;
    }
    if (stopped) {
        _world->Crowd()->Halt(_slot);
        if (wasDriving) {
            SetBodyHorizontalVelocity(glm::vec3(0.0f));
        }
    } else if (_hasPath) {
        RequestPath();
    }
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (_world == nullptr || !_world->HasMesh()) {
        return false;
    }
    const std::optional<glm::vec3> onMesh = _world->NearestPoint(position);
    if (!onMesh) {
        return false;
    }
    const bool wasDriving = Drives();
    if (InCrowd()) {
        if (!_world->Crowd()->PlaceAt(_slot, *onMesh)) {
            return false;
        }
    } else {
        _applied = Params();
        _slot = _world->JoinCrowd(*onMesh, _applied);
        if (_slot < 0) {
            return false;
        }
    }
    _hasPath = false;
    const float ground =
        _world->GroundHeight(onMesh->x, onMesh->z, onMesh->y + _world->Settings().maxClimb)
            .value_or(onMesh->y);
    GetGameObject().SetPosition(glm::vec3(onMesh->x, ground + baseOffset, onMesh->z));
    if (wasDriving) {
        SetBodyHorizontalVelocity(glm::vec3(0.0f));
    }
    return true;
}

glm::vec3 NavMeshAgent::Velocity() const {
    if (!Drives()) {
        return glm::vec3(0.0f);
    }
    const glm::vec3 velocity = _world->Crowd()->Velocity(_slot);
    return glm::vec3(velocity.x, 0.0f, velocity.z);
}

float NavMeshAgent::RemainingDistance() const {
    if (!_hasPath || !InCrowd()) {
        return 0.0f;
    }
    if (!_stopped) {
        return _world->Crowd()->RemainingDistance(_slot);
    }
    // A stopped agent has handed its path back to the crowd: measure a fresh one.
    const std::vector<glm::vec3> path = _world->Mesh()->FindPath(
        _world->Crowd()->Position(_slot), _destination, _world->Settings().searchExtents);
    float distance = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        distance += glm::distance(path[i - 1], path[i]);
    }
    return distance;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return InCrowd() && _world->Crowd()->IsOnMesh(_slot);
}

void NavMeshAgent::OnEnable() {
    _world = GetRuntime().Service<NavigationWorld>();
    if (_world == nullptr) {
        GetRuntime().GetLog().Error(
            fmt::format("NavMeshAgent on '{}' finds no NavigationWorld; it will not move",
                        GetGameObject().Name()));
        return;
    }
    _world->Register(*this);
    JoinCrowd();
}

void NavMeshAgent::OnDisable() {
    if (_world != nullptr) {
        if (InCrowd()) {
            _world->Crowd()->Remove(_slot);
        }
        _world->Unregister(*this);
    }
    _world = nullptr;
    _slot = -1;
    _hasPath = false;
}

NavAgentParams NavMeshAgent::Params() const {
    return NavAgentParams{radius, height, speed, acceleration};
}

bool NavMeshAgent::FindMeshPointUnderObject(glm::vec3& point) const {
    const glm::vec3 feet = GetGameObject().Position() - glm::vec3(0.0f, baseOffset, 0.0f);
    const std::optional<glm::vec3> onMesh = _world->NearestPoint(feet);
    if (!onMesh) {
        return false;
    }
    point = *onMesh;
    return true;
}

void NavMeshAgent::JoinCrowd() {
    _slot = -1;
    if (_world == nullptr || !_world->HasMesh()) {
        return;
    }
    glm::vec3 point(0.0f);
    if (!FindMeshPointUnderObject(point)) {
        // A level change bakes the new mesh while the object still stands where the old
        // level left it, until its owner puts it back: only an agent that stays off the
        // mesh is worth a line.
        if (++_offMeshAttempts == QuietOffMeshAttempts) {
            const glm::vec3 at = GetGameObject().Position();
            GetRuntime().GetLog().Error(fmt::format(
                "NavMeshAgent on '{}' at ({:.2f}, {:.2f}, {:.2f}) finds no navigation mesh near",
                GetGameObject().Name(), at.x, at.y, at.z));
        }
        return;
    }
    _applied = Params();
    _slot = _world->JoinCrowd(point, _applied);
    if (_slot < 0) {
        return;
    }
    _offMeshAttempts = 0;
    if (_hasPath) {
        // A new mesh: the destination may have moved onto it or off it.
        if (const std::optional<glm::vec3> onMesh = _world->NearestPoint(_destination)) {
            _destination = *onMesh;
            if (!_stopped) {
                RequestPath();
            }
        } else {
            _hasPath = false;
        }
    }
}

void NavMeshAgent::ForgetWorld() {
    _world = nullptr;
    _slot = -1;
    _hasPath = false;
}

void NavMeshAgent::RequestPath() {
    if (!_world->Crowd()->RequestMove(_slot, _destination)) {
        _hasPath = false;
    }
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (!InCrowd()) {
        JoinCrowd();
        if (!InCrowd()) {
            return;
        }
    }
    NavCrowd& crowd = *_world->Crowd();
    const NavAgentParams params = Params();
    if (!(params == _applied)) {
        crowd.SetParams(_slot, params);
        _applied = params;
    }
    if (Drives()) {
        return;
    }
    // Idle or stopped, the object leads: wherever physics or code put it, the agent
    // stands there for the others to steer round.
    const glm::vec3 feet = GetGameObject().Position() - glm::vec3(0.0f, baseOffset, 0.0f);
    if (HorizontalDistance(feet, crowd.Position(_slot)) > FollowTolerance) {
        if (const std::optional<glm::vec3> onMesh = _world->NearestPoint(feet)) {
            crowd.PlaceAt(_slot, *onMesh);
        }
    }
}

void NavMeshAgent::AfterCrowdUpdate(float deltaTime) {
    if (!Drives()) {
        return;
    }
    NavCrowd& crowd = *_world->Crowd();
    if (crowd.MoveFailed(_slot)) {
        GetRuntime().GetLog().Error(fmt::format(
            "NavMeshAgent on '{}' found no path to its destination", GetGameObject().Name()));
        Arrive();
        return;
    }
    MoveObject(deltaTime);
    if (crowd.DistanceToEndInSight(_slot) <= std::max(stoppingDistance, ArrivalTolerance)) {
        Arrive();
    }
}

void NavMeshAgent::Arrive() {
    _hasPath = false;
    _world->Crowd()->Halt(_slot);
    SetBodyHorizontalVelocity(glm::vec3(0.0f));
}

void NavMeshAgent::MoveObject(float deltaTime) {
    const NavCrowd& crowd = *_world->Crowd();
    const glm::vec3 position = crowd.Position(_slot);
    const glm::vec3 velocity = crowd.Velocity(_slot);
    // The crowd walks a voxel above the floor; the object stands on it.
    const float ground =
        _world->GroundHeight(position.x, position.z, position.y + _world->Settings().maxClimb)
            .value_or(position.y);
    GameObject& object = GetGameObject();
    object.SetPosition(glm::vec3(position.x, ground + baseOffset, position.z));

    if (angularSpeed > 0.0f && std::hypot(velocity.x, velocity.z) > MinTurningSpeed) {
        const glm::vec3 forward = object.Forward();
        const float current =
            std::hypot(forward.x, forward.z) > 1.0e-4f ? Yaw(forward) : Yaw(velocity);
        const float wanted = Yaw(velocity);
        const float maxTurn = glm::radians(angularSpeed) * deltaTime;
        const float turn =
            std::clamp(std::remainder(wanted - current, glm::two_pi<float>()), -maxTurn, maxTurn);
        object.SetRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    SetBodyHorizontalVelocity(velocity);
}

void NavMeshAgent::SetBodyHorizontalVelocity(const glm::vec3& velocity) {
    // Physics and agent agree on where the body goes; a kinematic body just follows the
    // object, which the agent moves.
    Rigidbody* body = FindBody();
    if (body == nullptr || body->IsKinematic() || !body->IsActiveAndEnabled()) {
        return;
    }
    const glm::vec3 current = body->Velocity();
    body->SetVelocity(glm::vec3(velocity.x, current.y, velocity.z));
}

Rigidbody* NavMeshAgent::FindBody() {
    // Set every step while it drives: the search over the object's components runs only
    // while there is no body.
    if (Rigidbody* kept = _body.Get(); kept && !kept->IsBeingDestroyed()) {
        return kept;
    }
    Rigidbody* found = GetGameObject().GetComponent<Rigidbody>();
    _body = Handle<Rigidbody>(found);
    return found;
}

}  // namespace engine
