#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/FrameService.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class GroundGrid;
class NavCrowd;
class NavMeshAgent;
class Runtime;
class Scene;

// The navigation of one runtime: the mesh baked from the loaded levels' static geometry
// and the one crowd that moves every NavMeshAgent. Its owner creates it, adds it with
// Runtime::AddService and destroys it before the runtime; it removes itself on the way.
//
// The crowd moves once a frame, at the start (PollPlatformEvents), by the frame's scaled
// time: before the physics steps, so that a body an agent drives gets its velocity for
// this frame's steps and ends the frame where the agent is headed; and before Update, so
// that game code reads this frame's agent positions. Destinations set during a frame are
// acted on by the next crowd update.
class NavigationWorld : public FrameService {
public:
    explicit NavigationWorld(Runtime& runtime, const NavMeshSettings& settings = {});
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    const NavMeshSettings& Settings() const { return _settings; }
    // Used from the next bake on.
    void SetSettings(const NavMeshSettings& settings) { _settings = settings; }

    // Bakes the static level geometry of every loaded scene: static, solid colliders.
    // Runs by itself whenever a scene has been loaded or unloaded. Throws the LocatedError
    // of LevelGeometry::Gather for geometry beyond the navigation limits.
    bool BakeLoadedScenes();
    // Bakes exactly these triangles (a level made in code, a test). False, logged, when
    // nothing could be baked; the world is then without a mesh.
    bool Bake(const NavGeometry& geometry);
    void ClearMesh();

    bool HasMesh() const { return _mesh != nullptr; }
    // None before the first successful bake.
    const NavMesh* Mesh() const { return _mesh.get(); }
    // The nearest point of the mesh, searched close by first, then within the settings'
    // generous search box.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point) const;
    // The level's ground under (x, z), the highest no higher than `fromY`.
    std::optional<float> GroundHeight(float x, float z, float fromY) const;

    // One crowd update of `deltaTime` scaled seconds; nothing moves at zero.
    void UpdateAgents(float deltaTime);
    std::size_t AgentCount() const { return _agents.size(); }

    void PollPlatformEvents(Runtime& runtime) override;
    FrameCost Cost() const override { return FrameCost::Navigation; }

private:
    friend class NavMeshAgent;

    // After a scene load or unload.
    void Rebake();
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // A slot in the crowd at `position` (on the mesh), growing the crowd when it is full;
    // -1 without a mesh.
    int JoinCrowd(const glm::vec3& position, const NavAgentParams& params);
    NavCrowd* Crowd() { return _crowd.get(); }
    // A new crowd of `capacity` on the current mesh; agents that were in the old one (or
    // every agent, after a bake) join it again.
    void RebuildCrowd(int capacity, bool everyAgent);
    void Install(std::unique_ptr<NavMesh> mesh, const NavGeometry& geometry);

    Runtime& _runtime;
    NavMeshSettings _settings;
    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<GroundGrid> _ground;
    std::unique_ptr<NavCrowd> _crowd;
    std::vector<NavMeshAgent*> _agents;
    Event<Scene&>::SubscriptionId _loadedSubscription = 0;
    Event<const std::string&>::SubscriptionId _unloadedSubscription = 0;
};

}  // namespace engine
