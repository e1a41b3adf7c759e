/*
 * Answers nearest-point and path queries on a finished Detour mesh and lists its floor polygons
 * for drawing. Points are first snapped to the mesh by FindNearestPolygon, which remembers its
 * answers; FindPath then plans a chain of polygons between the snapped points and pulls it tight
 * into corners. Const queries still change shared state, the memo and the working memory of the
 * one dtNavMeshQuery, so calls from several threads must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
// Longest path, in polygons, that one query plans; a level has far fewer.
constexpr int MaxPathPolygons = 1024;
// Room for the corners of one path. Detour still reports success when this runs out, so a path
// with more corners ends early instead of failing.
constexpr int MaxPathCorners = 256;

// Polygon references leave here as 64-bit integers whatever width Detour was built with, so the
// cast back to dtPolyRef in FindPath loses nothing.
static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t));
}  // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

// The query holds a raw pointer to the mesh. _mesh is declared before _query in the class, so the
// query is destroyed first; keep that order.
NavMesh::NavMesh(std::unique_ptr<dtNavMesh, DetourDeleter> mesh,
                 std::unique_ptr<dtNavMeshQuery, DetourDeleter> query, int polygonCount,
                 const glm::vec3& boundsMin, const glm::vec3& boundsMax)
    : _mesh(std::move(mesh)),
      _query(std::move(query)),
      _polygonCount(polygonCount),
      _boundsMin(boundsMin),
      _boundsMax(boundsMax) {}

NavMesh::~NavMesh() = default;

std::vector<std::vector<glm::vec3>> NavMesh::Polygons() const {
    std::vector<std::vector<glm::vec3>> polygons;
    const dtNavMesh& mesh = *_mesh;
    for (int tileIndex = 0; tileIndex < mesh.getMaxTiles(); ++tileIndex) {
        const dtMeshTile* tile = mesh.getTile(tileIndex);
        // getMaxTiles counts slots, not loaded tiles; an empty slot has no header.
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        for (int polyIndex = 0; polyIndex < tile->header->polyCount; ++polyIndex) {
            const dtPoly& poly = tile->polys[polyIndex];
            // Off-mesh links are jumps between two points, not floor.
            if (poly.getType() != DT_POLYTYPE_GROUND) {
                continue;
            }
            std::vector<glm::vec3>& corners = polygons.emplace_back();
            for (int corner = 0; corner < poly.vertCount; ++corner) {
                // A polygon stores vertex indices and the tile packs three floats per vertex, so
                // index 5 reads floats 15 to 17.
                corners.push_back(glm::make_vec3(&tile->verts[poly.verts[corner] * 3]));
            }
        }
    }
    return polygons;
}

// Returns 0 for no polygon. Misses are remembered as well as hits, so asking again about a spot
// off the mesh costs no second search.
std::uint64_t NavMesh::FindNearestPolygon(const glm::vec3& point, const glm::vec3& searchExtents,
                                          glm::vec3& nearest) const {
    if (const NearestPolygonMemo::Answer* known = _nearestPolygons.Find(point, searchExtents)) {
        if (known->polygon != 0) {
            nearest = known->nearest;
        }
        return known->polygon;
    }
    const dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 found = nearest;
    const dtStatus status = _query->findNearestPoly(
        glm::value_ptr(point), glm::value_ptr(searchExtents), &filter, &ref, glm::value_ptr(found));
    // Detour also succeeds when the search box holds no polygon and then leaves the reference 0,
    // so failure and an empty box give the same answer.
    const std::uint64_t polygon = dtStatusSucceed(status) ? ref : 0;
    _nearestPolygons.Keep(point, searchExtents, NearestPolygonMemo::Answer{polygon, found});
    // Without a polygon the point is left as it was.
    if (polygon != 0) {
        nearest = found;
    }
    return polygon;
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& point,
                                               const glm::vec3& searchExtents) const {
    glm::vec3 nearest(0.0f);
    if (FindNearestPolygon(point, searchExtents, nearest) == 0) {
        return std::nullopt;
    }
    return nearest;
}

std::vector<glm::vec3> NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to,
                                         const glm::vec3& searchExtents) const {
    glm::vec3 start(0.0f);
    glm::vec3 end(0.0f);
    const auto startRef = static_cast<dtPolyRef>(FindNearestPolygon(from, searchExtents, start));
    const auto endRef = static_cast<dtPolyRef>(FindNearestPolygon(to, searchExtents, end));
    if (startRef == 0 || endRef == 0) {
        return {};
    }
    const dtQueryFilter filter;
    std::vector<dtPolyRef> polygons(MaxPathPolygons);
    int polygonCount = 0;
    dtStatus status = _query->findPath(startRef, endRef, glm::value_ptr(start), glm::value_ptr(end),
                                       &filter, polygons.data(), &polygonCount, MaxPathPolygons);
    if (dtStatusFailed(status) || polygonCount == 0) {
        return {};
    }
    // A partial path stops on the polygon nearest the goal: aim at the goal's nearest
    // point on that polygon instead.
    if (polygons[polygonCount - 1] != endRef) {
        _query->closestPointOnPoly(polygons[polygonCount - 1], glm::value_ptr(end),
                                   glm::value_ptr(end), nullptr);
    }
    std::vector<glm::vec3> corners(MaxPathCorners);
    int cornerCount = 0;
    // Pulls the path tight through the planned polygons, keeping only the points where it must
    // turn, plus both ends.
    status = _query->findStraightPath(glm::value_ptr(start), glm::value_ptr(end), polygons.data(),
                                      polygonCount, glm::value_ptr(corners[0]), nullptr, nullptr,
                                      &cornerCount, MaxPathCorners);
    if (dtStatusFailed(status)) {
        return {};
    }
    // The buffer was sized for the longest path; drop the unused tail.
    corners.resize(static_cast<std::size_t>(cornerCount));
    return corners;
}

}  // namespace engine
