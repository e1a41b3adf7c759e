#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace engine {
class NavMesh;
class NavigationWorld;
}  // namespace engine

namespace game {

// Where a loaded level lets one walk, asked of the navigation mesh baked from it: which
// places stand on the mesh, and which of them a walker from the start really gets to.
class LevelCheckReach {
public:
    explicit LevelCheckReach(const engine::NavigationWorld& navigation);

    bool HasMesh() const { return _mesh != nullptr; }
    // The place of the mesh that stands for `position`: the nearest point no farther
    // than `tolerance` (half sizes of a box) from it; none when there is none.
    std::optional<glm::vec3> PlaceOnMesh(const glm::vec3& position,
                                         const glm::vec3& tolerance) const;
    // True when a path from one place of the mesh to the other ends at the other, not at
    // the reachable point nearest to it.
    bool Connects(const glm::vec3& from, const glm::vec3& to) const;

    // How far an enemy's feet may be from the mesh: one agent radius and a voxel aside
    // (an enemy beside a wall stands just off the mesh, which keeps its radius clear),
    // one step up or down.
    glm::vec3 StandingTolerance() const;
    // How far a prop's centre may be from a place the player runs to: the player touches
    // it from one player radius and half a prop away, on the floor below it.
    glm::vec3 TouchingTolerance() const;

private:
    const engine::NavigationWorld& _navigation;
    const engine::NavMesh* _mesh;
};

}  // namespace game
