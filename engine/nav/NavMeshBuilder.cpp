/*
 * Bakes triangles into a NavMesh with Recast and packs the result for Detour. Build first checks
 * the settings and the extent of the geometry, then voxelises the triangles, filters and shrinks
 * the walkable cells, splits them into regions, traces outlines, makes polygons and samples their
 * heights. Each stage reads what an earlier one produced, so the order is fixed. A stage that
 * fails writes its reason to the error string and Build returns null, with smart pointers
 * releasing the intermediate results.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/nav/NavLimits.h"

namespace engine {

namespace {
// Polygon flag of walkable ground; Detour's default filter rejects polygons without one.
constexpr unsigned short WalkableFlag = 1;
// Search nodes of one path query.
constexpr int QueryNodes = 4096;
// Regions smaller than this many cells (about 4 m² at the default cell size) are
// dropped: tops of crates and slivers between obstacles that nobody should stand on.
constexpr int MinRegionCells = 8 * 8;
// Regions smaller than this are merged into a neighbour where possible, which gives fewer and
// larger polygons. At 0.25 m cells it is 25 m².
constexpr int MergeRegionCells = 20 * 20;
// In metres, unlike the constants around it; MakeConfig turns it into cells, 12 / 0.25 = 48.
// Longer border edges are split.
constexpr float MaxEdgeLength = 12.0f;
// In cells: how far a simplified outline may stray from the voxel border, about 0.33 m at 0.25 m
// cells.
constexpr float MaxSimplificationError = 1.3f;
// Detour's own limit per polygon; dtCreateNavMeshData refuses a larger value.
constexpr int VerticesPerPolygon = 6;

// Recast allocates these with its own allocator, so each type must go back through its matching
// free function, not delete.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The negated comparisons also refuse NaN in the cell sizes, agent height and slope. A radius or
// climb of 0 is accepted. This runs before anything divides by a cell size.
bool SettingsAreSound(const NavMeshSettings& s, std::string& error) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
        s.agentRadius < 0.0f || s.maxClimb < 0.0f || !(s.maxSlopeDegrees > 0.0f) ||
        s.maxSlopeDegrees >= 90.0f) {
        error =
            "the navigation settings are out of range (cell sizes and agent height must be "
            "positive, slope below 90 degrees)";
        return false;
    }
    return true;
}

// Sizes in whole cells. The slack keeps 1.2 / 0.2 at 6 cells: in floats it is a hair
// above, and would round up to a 7th that no 1.2 m agent needs.
int CeilCells(float length, float cell) {
    return static_cast<int>(std::ceil(length / cell - 1.0e-3f));
}
// Rounds down, so the agent is not given a higher climb than was set, while CeilCells rounds up to
// keep enough clearance. The slack makes a ratio of 2.9999 count as 3 cells; 2.5 still gives 2.
int FloorCells(float length, float cell) {
    return static_cast<int>(std::floor(length / cell + 1.0e-3f));
}

// Recast's grid is sized in ints and its voxels addressed in floats: far from the origin
// or over a huge area it overflows or runs out of memory, so such geometry is refused.
bool BoundsAreSound(const float* boundsMin, const float* boundsMax, float cellSize,
                    std::string& error) {
    for (int axis = 0; axis < 3; ++axis) {
        // Written as a negated "within the limit" so that a NaN bound is refused too.
        if (!(std::abs(boundsMin[axis]) <= NavLimits::MaxCoordinate) ||
            !(std::abs(boundsMax[axis]) <= NavLimits::MaxCoordinate)) {
            error = fmt::format("the geometry reaches beyond ±{} m from the origin",
                                NavLimits::MaxCoordinate);
            return false;
        }
    }
    const double cells =
        NavMeshBuilder::GridCells(glm::make_vec3(boundsMin), glm::make_vec3(boundsMax), cellSize);
    // At 0.25 m cells, 512 m by 512 m is 2048 * 2048 = 4194304 cells and just passes; 600 m by 512
    // m is 2400 * 2048 = 4915200 and is refused.
    if (!(cells <= static_cast<double>(NavLimits::MaxGridCells))) {
        error = fmt::format(
            "the geometry spans {:.0f} m by {:.0f} m, a voxel grid of {:.0f} cells, more than "
            "the limit of {}",
            boundsMax[0] - boundsMin[0], boundsMax[2] - boundsMin[2], cells,
            NavLimits::MaxGridCells);
        return false;
    }
    return true;
}

// Translates metres into Recast's units: vertical sizes in steps of cellHeight, horizontal ones in
// cellSize. The bounds must have passed BoundsAreSound, since the grid size computed at the end is
// held in ints.
rcConfig MakeConfig(const NavMeshSettings& s, const float* boundsMin, const float* boundsMax) {
    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.maxSlopeDegrees;
    config.walkableHeight = CeilCells(s.agentHeight, s.cellHeight);
    config.walkableClimb = FloorCells(s.maxClimb, s.cellHeight);
    config.walkableRadius = CeilCells(s.agentRadius, s.cellSize);
    config.maxEdgeLen = static_cast<int>(MaxEdgeLength / s.cellSize);
    config.maxSimplificationError = MaxSimplificationError;
    config.minRegionArea = MinRegionCells;
    config.mergeRegionArea = MergeRegionCells;
    config.maxVertsPerPoly = VerticesPerPolygon;
    // The two detail settings stay in metres: a height sample every six cells, 1.5 m at 0.25 m
    // cells, and a surface within one voxel height of the ground.
    config.detailSampleDist = s.cellSize * 6.0f;
    config.detailSampleMaxError = s.cellHeight;
    rcVcopy(config.bmin, boundsMin);
    rcVcopy(config.bmax, boundsMax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}
}  // namespace

// Counts only the ground plane, x by z; height adds no cells. In doubles a 20 km span at 0.01 m
// cells gives 4e12, a value the limit check can still compare, where an int would overflow.
double NavMeshBuilder::GridCells(const glm::vec3& boundsMin, const glm::vec3& boundsMax,
                                 float cellSize) {
    // As rcCalcGridSize rounds, without its int.
    const glm::dvec3 size = glm::dvec3(boundsMax) - glm::dvec3(boundsMin);
    const double width = std::floor(size.x / cellSize + 0.5);
    const double depth = std::floor(size.z / cellSize + 0.5);
    return width * depth;
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavGeometry& geometry,
                                               std::string& error) const {
    if (!SettingsAreSound(_settings, error)) {
        return nullptr;
    }
    // Must come before the first vertex is addressed below.
    if (geometry.Empty()) {
        error = "there is no geometry to bake";
        return nullptr;
    }
    const float* vertices = glm::value_ptr(geometry.Vertices()[0]);
    const int vertexCount = static_cast<int>(geometry.Vertices().size());
    // Recast takes int indices, so they are copied into a vector of that type.
    const std::vector<int> triangles(geometry.Indices().begin(), geometry.Indices().end());
    const int triangleCount = static_cast<int>(geometry.TriangleCount());

    float boundsMin[3];
    float boundsMax[3];
    rcCalcBounds(vertices, vertexCount, boundsMin, boundsMax);
    if (!BoundsAreSound(boundsMin, boundsMax, _settings.cellSize, error)) {
        return nullptr;
    }
    const rcConfig config = MakeConfig(_settings, boundsMin, boundsMax);

    // Without logging or timers: nothing reads them.
    rcContext context(false);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        error = "out of memory for the voxel grid";
        return nullptr;
    }
    // Every triangle starts as area 0, unwalkable, and the next call marks those no steeper than
    // the slope limit. Steep ones are voxelised all the same, so they still stand as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount,
                            triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles.data(), areas.data(),
                              triangleCount, *solid, config.walkableClimb)) {
        error = "the triangles could not be voxelised";
        return nullptr;
    }
    // The order matters. This filter makes low obstacles such as kerbs walkable when they are
    // within climbing reach of the floor, and could undo the ledge filter if it ran later. The
    // next two take away spans beside a drop higher than the climb and spans with too little
    // headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                            *solid, *open)) {
        error = "the walkable voxels could not be gathered";
        return nullptr;
    }
    // Only the open space is needed from here on; freeing the solid voxels now lowers the peak
    // memory of the bake.
    solid.reset();
    // Obstacles and walls are cut out by the agent radius here: the mesh is where an
    // agent's centre may go.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *open) ||
        !rcBuildDistanceField(&context, *open) ||
        !rcBuildRegions(&context, *open, 0, config.minRegionArea, config.mergeRegionArea)) {
        error = "the walkable area could not be split into regions";
        return nullptr;
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *open, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        error = "the outlines of the walkable area could not be traced";
        return nullptr;
    }
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        error = "the walkable area could not be turned into polygons";
        return nullptr;
    }
    // Happens when all ground is too steep, too low or eroded away. Detour would refuse an empty
    // mesh as well, but with a less useful message.
    if (polygons->npolys == 0) {
        error = "nothing in the geometry is walkable for the agent";
        return nullptr;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *open, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        error = "the heights of the walkable polygons could not be sampled";
        return nullptr;
    }
    // Recast leaves the flags at 0, which the default query filter rejects, so without this loop
    // no query would find a polygon.
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;
    }

    // Polygon vertices are in whole cells counted from bmin, so Detour needs bmin, cs and ch to
    // turn them back into metres. The agent sizes are passed in metres, not in the rounded cells
    // of the config.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = _settings.agentHeight;
    params.walkableRadius = _settings.agentRadius;
    params.walkableClimb = _settings.maxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The bounding volume tree lets nearest-polygon searches skip most of the tile instead of
    // testing each polygon.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Detour indexes vertices with 16 bits and refuses 65535 or more. On success it returns one
    // new buffer holding copies, so the Recast results may be freed afterwards.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the polygons could not be packed for Detour (too many vertices?)";
        return nullptr;
    }
    std::unique_ptr<dtNavMesh, NavMesh::DetourDeleter> mesh(dtAllocNavMesh());
    if (!mesh) {
        // No mesh has taken over the buffer yet, so it must be freed by hand.
        dtFree(data);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    // Once the tile is in, the mesh frees the data; a refused tile is still ours.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour refused the navigation mesh";
        return nullptr;
    }
    // Declared after the mesh it points to, so an early return destroys the query first. Moving
    // the mesh's unique_ptr later leaves the Detour object in place, so the query's pointer stays
    // valid.
    std::unique_ptr<dtNavMeshQuery, NavMesh::DetourDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), QueryNodes))) {
        error = "out of memory for navigation queries";
        return nullptr;
    }
    // The constructor is private and open to this class as a friend, so std::make_unique could not
    // call it. Count and bounds are copied out before the Recast polygons are freed on return.
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(mesh), std::move(query), polygons->npolys,
                                                glm::make_vec3(polygons->bmin),
                                                glm::make_vec3(polygons->bmax)));
}

}  // namespace engine
