#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NearestPolygonMemo.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A baked navigation mesh and the queries on it. Made by NavMeshBuilder.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The nearest point of the mesh within `searchExtents` (half sizes) of `point`.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point,
                                          const glm::vec3& searchExtents) const;
    // The corners of the shortest path, both ends included. When `to` cannot be reached
    // the path ends at the reachable point nearest to it; empty when `from` or `to` has
    // no mesh within `searchExtents`.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to,
                                    const glm::vec3& searchExtents) const;

    int PolygonCount() const { return _polygonCount; }
    // The corners of every walkable polygon, in order around it, for drawing the mesh.
    std::vector<std::vector<glm::vec3>> Polygons() const;
    const glm::vec3& BoundsMin() const { return _boundsMin; }
    const glm::vec3& BoundsMax() const { return _boundsMax; }

private:
    friend class NavMeshBuilder;
    friend class NavCrowd;

    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh(std::unique_ptr<dtNavMesh, DetourDeleter> mesh,
            std::unique_ptr<dtNavMeshQuery, DetourDeleter> query, int polygonCount,
            const glm::vec3& boundsMin, const glm::vec3& boundsMax);

    // For the crowd, which plans on the same mesh.
    dtNavMesh& Detour() const { return *_mesh; }
    dtNavMeshQuery& Query() const { return *_query; }
    // The polygon nearest to `point` (its reference, or 0) and the nearest point on it.
    std::uint64_t FindNearestPolygon(const glm::vec3& point, const glm::vec3& searchExtents,
                                     glm::vec3& nearest) const;

    std::unique_ptr<dtNavMesh, DetourDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> _query;
    int _polygonCount;
    glm::vec3 _boundsMin;
    glm::vec3 _boundsMax;
    mutable NearestPolygonMemo _nearestPolygons;
};

}  // namespace engine
