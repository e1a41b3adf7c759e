#include "game/levelcheck/LevelCheckReach.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/nav/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld.h"

namespace game {

namespace {
// Where the player stands when a run starts.
constexpr glm::vec3 PlayerStart(0.0f, 0.0f, 0.0f);
// The player template's capsule.
constexpr float PlayerRadius = 0.4f;
constexpr float PlayerHeight = 1.8f;
constexpr float PlayerCellHeight = 0.1f;
// A path that reaches its goal ends exactly there; a partial one ends on the border of
// the part that can be reached, at least a wall's thickness away.
constexpr float ArrivalTolerance = 0.05f;
// Both ends of a path are already on the mesh: look for their polygons close by only.
constexpr glm::vec3 PathEndExtents(0.25f, 0.5f, 0.25f);
// Half the size of a crate, the common prop; larger props lie farther from walls anyway.
constexpr float HalfProp = 0.5f;
// Up to this far above the floor a prop's centre still meets the running player's body
// (a crate on a low step or on another crate).
constexpr float PropAboveFloor = 1.5f;

glm::vec3 StandingTolerance(const engine::NavMeshSettings& settings) {
    const float aside = settings.agentRadius + settings.cellSize;
    return {aside, settings.maxClimb + settings.cellHeight, aside};
}
}  // namespace

engine::NavMeshSettings LevelCheckReach::PlayerSettings(const engine::NavMeshSettings& agents) {
    engine::NavMeshSettings player = agents;
    player.agentRadius = PlayerRadius;
    player.agentHeight = PlayerHeight;
    player.maxClimb = PlayerClimb;
    // Fine enough that the climb is not rounded down to the voxel below it.
    player.cellHeight = PlayerCellHeight;
    return player;
}

LevelCheckReach::LevelCheckReach(const engine::NavigationWorld& navigation,
                                 const std::vector<engine::Scene*>& loadedScenes)
    : _agents(navigation.Settings()),
      _player(PlayerSettings(navigation.Settings())),
      _agentsMesh(navigation.Mesh()) {
    const engine::NavGeometry geometry = engine::LevelGeometry::Gather(loadedScenes, _player);
    if (geometry.Empty()) {
        return;
    }
    std::string error;
    _playersMesh = engine::NavMeshBuilder(_player).Build(geometry, error);
    if (_playersMesh) {
        _start = _playersMesh->NearestPoint(PlayerStart, StandingTolerance(_player));
    }
}

LevelCheckReach::~LevelCheckReach() = default;

bool LevelCheckReach::AgentStands(const glm::vec3& feet) const {
    return _agentsMesh != nullptr &&
           _agentsMesh->NearestPoint(feet, StandingTolerance(_agents)).has_value();
}

bool LevelCheckReach::PlayerReaches(const glm::vec3& feet) const {
    return PlayerRunsTo(feet, StandingTolerance(_player));
}

bool LevelCheckReach::PlayerTouches(const glm::vec3& centre) const {
    const float aside = _player.agentRadius + _player.cellSize + HalfProp;
    return PlayerRunsTo(centre, {aside, PropAboveFloor, aside});
}

bool LevelCheckReach::PlayerRunsTo(const glm::vec3& point, const glm::vec3& tolerance) const {
    if (!_start) {
        return false;
    }
    const std::optional<glm::vec3> goal = _playersMesh->NearestPoint(point, tolerance);
    if (!goal) {
        return false;
    }
    const std::vector<glm::vec3> path = _playersMesh->FindPath(*_start, *goal, PathEndExtents);
    return !path.empty() && glm::distance(path.back(), *goal) <= ArrivalTolerance;
}

}  // namespace game
