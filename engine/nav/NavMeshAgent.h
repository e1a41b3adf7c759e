#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavAgentParams.h"

namespace engine {

class NavigationWorld;
class Rigidbody;

// Walks its object over the navigation mesh with the runtime's NavigationWorld.
//
// While it has somewhere to go and is not stopped it drives its object: x and z from the
// crowd, y on the ground under it (plus baseOffset), yaw turned toward the direction of
// travel at angularSpeed, and the horizontal velocity of a non-kinematic Rigidbody. Idle
// or stopped, it follows its object instead, so that a body moved by physics or code
// takes the agent along and other agents steer round it, save those heading for it: they
// go straight for it. Disabled, it leaves the crowd and the object alone; enabled again,
// it stands on the mesh point nearest its object.
class NavMeshAgent : public Component {
public:
    // Content fields; changes are picked up at the next crowd update.
    float speed = 3.5f;             // metres per second
    float acceleration = 8.0f;      // metres per second squared
    float angularSpeed = 120.0f;    // degrees per second
    float stoppingDistance = 0.0f;  // arrives this far from the destination
    float radius = 0.5f;
    float height = 2.0f;
    // Height of the object's origin above the ground it stands on (a capsule's centre).
    float baseOffset = 0.0f;

    // Heads for the mesh point nearest `target`; when that cannot be reached, for the
    // reachable point nearest it. False when the agent is not on a mesh or no mesh is
    // anywhere near the target.
    bool SetDestination(const glm::vec3& target);
    // The point headed for, on the mesh.
    const glm::vec3& Destination() const { return _destination; }
    // Drops the path; the agent stays where it is.
    void ResetPath();

    bool IsStopped() const { return _stopped; }
    // Stopped, it halts at once and keeps its destination; cleared, it goes on.
    void SetStopped(bool stopped);

    float Speed() const { return speed; }
    void SetSpeed(float metresPerSecond) { speed = metresPerSecond; }
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value) { acceleration = value; }
    float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed = degreesPerSecond; }
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float metres) { stoppingDistance = metres; }
    float Radius() const { return radius; }
    void SetRadius(float metres) { radius = metres; }
    float Height() const { return height; }
    void SetHeight(float metres) { height = metres; }

    // Teleports the agent and its object onto the mesh point nearest `position`, with no
    // path. False when the agent is disabled or no mesh is near.
    bool Warp(const glm::vec3& position);

    // The crowd's velocity while moving, zero otherwise.
    glm::vec3 Velocity() const;
    // Along the path to where it will stop; infinite while the path is being planned,
    // zero without a path.
    float RemainingDistance() const;
    bool HasPath() const { return _hasPath; }
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    bool InCrowd() const { return _world != nullptr && _slot >= 0; }
    bool Drives() const { return InCrowd() && _hasPath && !_stopped; }
    NavAgentParams Params() const;
    // The point of the mesh under the object, or none.
    bool FindMeshPointUnderObject(glm::vec3& point) const;

    // Called by the world around each crowd update.
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float deltaTime);
    // Called by the world when its crowd is rebuilt or goes, and when the world goes.
    void JoinCrowd();
    void LeaveCrowd() { _slot = -1; }
    void ForgetWorld();

    void RequestPath();
    void Arrive();
    void MoveObject(float deltaTime);
    void SetBodyHorizontalVelocity(const glm::vec3& velocity);
    // The Rigidbody on the object, as GetComponent finds it; kept while it lives.
    Rigidbody* FindBody();

    NavigationWorld* _world = nullptr;
    int _slot = -1;
    glm::vec3 _destination{0.0f};
    bool _hasPath = false;
    bool _stopped = false;
    NavAgentParams _applied;
    Handle<Rigidbody> _body;
    // Crowd updates in a row that found no mesh under the object; the log line comes once,
    // when they reach QuietOffMeshAttempts (half a second of frames).
    static constexpr int QuietOffMeshAttempts = 30;
    int _offMeshAttempts = 0;
};

}  // namespace engine
