#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace engine {

// Detour's crowd on one navigation mesh: agents in numbered slots that plan paths,
// steer round each other and move along the mesh when updated. Positions given to it
// must already be on the mesh (see NavMesh::NearestPoint).
class NavCrowd {
public:
    NavCrowd(const NavMesh& mesh, int capacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int Capacity() const { return _capacity; }
    int AgentCount() const { return _agentCount; }

    // The new agent's slot, or -1 when the crowd is full or `position` is off the mesh.
    int Add(const glm::vec3& position, const NavAgentParams& params);
    void Remove(int slot);
    void SetParams(int slot, const NavAgentParams& params);

    // Plans a path to `target`, or bends the current one when the target only moved a
    // little (an agent chasing something re-aims every step). False when the target is
    // off the mesh.
    bool RequestMove(int slot, const glm::vec3& target);
    // Drops the path and the speed at once.
    void Halt(int slot);
    // Puts the agent at `position` with no path and no speed.
    bool PlaceAt(int slot, const glm::vec3& position);

    glm::vec3 Position(int slot) const;
    glm::vec3 Velocity(int slot) const;
    bool IsOnMesh(int slot) const;
    // Whether a path is being planned or followed.
    bool IsMoving(int slot) const;
    // Whether planning failed (the target became invalid).
    bool MoveFailed(int slot) const;
    // Ground distance along the path to its end; infinite while it is still planned.
    float RemainingDistance(int slot) const;
    // Ground distance to the end of the path when that end is the next corner in sight,
    // otherwise infinite: a cheap arrival test.
    float DistanceToEndInSight(int slot) const;

    // Steers and moves every agent by `deltaTime` seconds (more than zero). An agent with
    // no path of its own that stands where others are heading is left out of their
    // steering: they go straight for it instead of keeping off it or circling it.
    void Update(float deltaTime);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    const NavMesh& _mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    int _capacity;
    int _agentCount = 0;
};

}  // namespace engine
