#include "game/core/LevelCheckReach.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"

namespace game {

namespace {
// A path that reaches its goal ends exactly there; a partial one ends on the border of
// the part that can be reached, at least a wall's thickness away.
constexpr float ArrivalTolerance = 0.05f;
// Both ends of a path are already on the mesh: look for their polygons close by only.
const glm::vec3 PathEndExtents(0.25f, 0.5f, 0.25f);
// Half the size of a crate, the common prop; larger props lie farther from walls anyway.
constexpr float HalfProp = 0.5f;
constexpr float PropAboveFloor = 1.5f;
}  // namespace

LevelCheckReach::LevelCheckReach(const engine::NavigationWorld& navigation)
    : _navigation(navigation), _mesh(navigation.Mesh()) {}

std::optional<glm::vec3> LevelCheckReach::PlaceOnMesh(const glm::vec3& position,
                                                      const glm::vec3& tolerance) const {
    if (_mesh == nullptr) {
        return std::nullopt;
    }
    return _mesh->NearestPoint(position, tolerance);
}

bool LevelCheckReach::Connects(const glm::vec3& from, const glm::vec3& to) const {
    if (_mesh == nullptr) {
        return false;
    }
    const std::vector<glm::vec3> path = _mesh->FindPath(from, to, PathEndExtents);
    return !path.empty() && glm::distance(path.back(), to) <= ArrivalTolerance;
}

glm::vec3 LevelCheckReach::StandingTolerance() const {
    const engine::NavMeshSettings& settings = _navigation.Settings();
    const float aside = settings.agentRadius + settings.cellSize;
    return {aside, settings.maxClimb, aside};
}

glm::vec3 LevelCheckReach::TouchingTolerance() const {
    const engine::NavMeshSettings& settings = _navigation.Settings();
    const float aside = settings.agentRadius + settings.cellSize + HalfProp;
    return {aside, PropAboveFloor, aside};
}

}  // namespace game
