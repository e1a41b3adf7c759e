#include "engine/nav/NavigationWorld.h"

#include <algorithm>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/core/LocatedError.h"
#include "engine/core/Runtime.h"
#include "engine/nav/GroundGrid.h"
#include "engine/nav/LevelGeometry.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {
constexpr int InitialCrowdCapacity = 64;
// A stalled frame must not move agents through corners in one jump.
constexpr float MaxCrowdStep = 0.1f;
}  // namespace

NavigationWorld::NavigationWorld(Runtime& runtime, const NavMeshSettings& settings)
    : _runtime(runtime), _settings(settings) {
    _loadedSubscription =
        runtime.LoadedScenes().SceneLoaded.Subscribe([this](Scene& /*scene*/) { Rebake(); });
    _unloadedSubscription = runtime.LoadedScenes().SceneUnloaded.Subscribe(
        [this](const std::string& /*name*/) { Rebake(); });
}

NavigationWorld::~NavigationWorld() {
    _runtime.LoadedScenes().SceneLoaded.Unsubscribe(_loadedSubscription);
    _runtime.LoadedScenes().SceneUnloaded.Unsubscribe(_unloadedSubscription);
    _runtime.RemoveService(*this);
    for (NavMeshAgent* agent : _agents) {
        agent->ForgetWorld();
    }
}

void NavigationWorld::Rebake() {
    // Scene loads finish inside the frame, where nothing may bring the game down; but a
    // level refused as content stops the run with its message, as any content error does.
    try {
        BakeLoadedScenes();
    } catch (const LocatedError&) {
        throw;
    } catch (const std::exception& failure) {
        _runtime.GetLog().Error(fmt::format("Navigation mesh not baked: {}", failure.what()));
        ClearMesh();
    }
}

bool NavigationWorld::BakeLoadedScenes() {
    const NavGeometry geometry = LevelGeometry::Gather(_runtime.LoadedScenes().All(), _settings);
    if (geometry.Empty()) {
        // A menu or an empty boot scene: nothing to walk on, and nothing wrong.
        ClearMesh();
        return false;
    }
    return Bake(geometry);
}

bool NavigationWorld::Bake(const NavGeometry& geometry) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder(_settings).Build(geometry, error);
    if (!mesh) {
        _runtime.GetLog().Error(fmt::format("Navigation mesh not baked: {}", error));
        ClearMesh();
        return false;
    }
    const int polygons = mesh->PolygonCount();
    Install(std::move(mesh), geometry);
    // A trace log line only (not standard error, once per level); no timings, so the
    // same run gives the same trace.
    _runtime.GetTrace().Emit(
        "log", {{"text", fmt::format("Navigation mesh baked: {} triangles, {} polygons",
                                     geometry.TriangleCount(), polygons)}});
    return true;
}

void NavigationWorld::ClearMesh() {
    for (NavMeshAgent* agent : _agents) {
        agent->LeaveCrowd();
    }
    _crowd.reset();
    _ground.reset();
    _mesh.reset();
}

void NavigationWorld::Install(std::unique_ptr<NavMesh> mesh, const NavGeometry& geometry) {
    ClearMesh();
    _mesh = std::move(mesh);
    _ground = std::make_unique<GroundGrid>(geometry, _settings.maxSlopeDegrees);
    RebuildCrowd(InitialCrowdCapacity, true);
}

void NavigationWorld::RebuildCrowd(int capacity, bool everyAgent) {
    std::vector<NavMeshAgent*> rejoining;
    for (NavMeshAgent* agent : _agents) {
        if (everyAgent || agent->InCrowd()) {
            rejoining.push_back(agent);
        }
        agent->LeaveCrowd();
    }
    _crowd.reset();
    if (!_mesh) {
        return;
    }
    // Room for everyone at once, so that no rejoin has to grow the crowd again.
    while (capacity < static_cast<int>(rejoining.size()) + 1) {
        capacity *= 2;
    }
    try {
        _crowd = std::make_unique<NavCrowd>(*_mesh, capacity);
    } catch (const std::exception& failure) {
        _runtime.GetLog().Error(fmt::format("Navigation agents cannot move: {}", failure.what()));
        return;
    }
    for (NavMeshAgent* agent : rejoining) {
        agent->JoinCrowd();
    }
}

int NavigationWorld::JoinCrowd(const glm::vec3& position, const NavAgentParams& params) {
    if (!_crowd) {
        return -1;
    }
    if (_crowd->AgentCount() >= _crowd->Capacity()) {
        RebuildCrowd(_crowd->Capacity() * 2, false);
    }
    return _crowd->Add(position, params);
}

std::optional<glm::vec3> NavigationWorld::NearestPoint(const glm::vec3& point) const {
    if (!_mesh) {
        return std::nullopt;
    }
    // Close by first: the generous box costs a look at most of the mesh.
    const glm::vec3 near(_settings.agentRadius * 2.0f + _settings.cellSize, _settings.agentHeight,
                         _settings.agentRadius * 2.0f + _settings.cellSize);
    if (std::optional<glm::vec3> found = _mesh->NearestPoint(point, near)) {
        return found;
    }
    return _mesh->NearestPoint(point, _settings.searchExtents);
}

std::optional<float> NavigationWorld::GroundHeight(float x, float z, float fromY) const {
    if (!_ground) {
        return std::nullopt;
    }
    return _ground->HeightBelow(x, z, fromY);
}

void NavigationWorld::UpdateAgents(float deltaTime) {
    if (!_crowd) {
        // Agents that joined before any mesh get theirs at the next bake.
        return;
    }
    // An agent joining late may rebuild the crowd (when it is full): look it up anew.
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        _agents[i]->BeforeCrowdUpdate();
    }
    if (deltaTime <= 0.0f || !_crowd) {
        return;
    }
    const float step = std::min(deltaTime, MaxCrowdStep);
    _crowd->Update(step);
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        _agents[i]->AfterCrowdUpdate(step);
    }
}

void NavigationWorld::PollPlatformEvents(Runtime& runtime) {
    UpdateAgents(runtime.GetTime().DeltaTime());
}

void NavigationWorld::Register(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) {
        _agents.push_back(&agent);
    }
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
}

}  // namespace engine
