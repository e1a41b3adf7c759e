#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshSettings.h"

namespace engine {
class NavMesh;
class NavigationWorld;
class Scene;
}  // namespace engine

namespace game {

// Where a loaded level lets one walk. Enemies walk on the navigation mesh the level baked
// for its agents. The player runs as a physics body, which cannot climb what an agent
// steps up, so his ways are asked of a mesh baked from the same geometry for his body.
class LevelCheckReach {
public:
    LevelCheckReach(const engine::NavigationWorld& navigation,
                    const std::vector<engine::Scene*>& loadedScenes);
    ~LevelCheckReach();
    LevelCheckReach(const LevelCheckReach&) = delete;
    LevelCheckReach& operator=(const LevelCheckReach&) = delete;

    // The highest step the player's body runs up (measured at full run: 0.3 m steps are
    // climbed, 0.4 m ones stop it).
    static constexpr float PlayerClimb = 0.3f;

    // The agents' settings for the player's body: his capsule and his climb.
    static engine::NavMeshSettings PlayerSettings(const engine::NavMeshSettings& agents);

    // Whether the level has a floor at all.
    bool HasFloor() const { return _playersMesh != nullptr; }
    // Whether the player's start at the origin is on his mesh.
    bool PlayerStarts() const { return _start.has_value(); }
    // Whether an agent whose feet are at `feet` stands on the agents' mesh: one agent
    // radius and a voxel aside (an enemy beside a wall stands just off the mesh, which
    // keeps its radius clear), one agent step up or down.
    bool AgentStands(const glm::vec3& feet) const;
    // Whether the player can run from the start to stand at `feet`: a path that ends
    // there, not at the reachable point nearest to it.
    bool PlayerReaches(const glm::vec3& feet) const;
    // Whether the player can run from the start into a prop whose centre is at `centre`:
    // he touches it from one player radius and half a prop away, below or beside it.
    bool PlayerTouches(const glm::vec3& centre) const;

private:
    bool PlayerRunsTo(const glm::vec3& point, const glm::vec3& tolerance) const;

    engine::NavMeshSettings _agents;
    engine::NavMeshSettings _player;
    const engine::NavMesh* _agentsMesh;
    std::unique_ptr<engine::NavMesh> _playersMesh;
    std::optional<glm::vec3> _start;
};

}  // namespace game
