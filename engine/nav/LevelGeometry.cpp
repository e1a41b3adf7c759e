/*
 * Collects the triangles of the colliders that qualify into one vertex and index list, checking
 * the extent as it goes. After each collider is appended, ExtentCheck looks at just the new
 * vertices, grows a box around the level so far and estimates the bake's grid from it. A breach
 * throws at once, so a geometry is returned only when all its colliders passed.
 */
#include "engine/nav/LevelGeometry.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/LocatedError.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavLimits.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoundingBox.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// Keeps the bake's input inside the limits, naming the collider that first leaves them.
class ExtentCheck {
public:
    explicit ExtentCheck(float cellSize) : _cellSize(cellSize) {}

    // The collider's triangles are `vertices` from `first` on.
    void Add(const Collider& collider, const std::vector<glm::vec3>& vertices, std::size_t first) {
        for (std::size_t i = first; i < vertices.size(); ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                // Written as a negated "within the limit" so that NaN, which fails every
                // comparison, is refused as well.
                if (!(std::abs(vertices[i][axis]) <= NavLimits::MaxCoordinate)) {
                    Fail(collider,
                         fmt::format("its collider reaches {} = {}, beyond the limit of "
                                     "±{} m",
                                     "xyz"[axis], vertices[i][axis], NavLimits::MaxCoordinate));
                }
            }
            if (_level) {
                _level->Encapsulate(vertices[i]);
            } else {
                _level = BoundingBox::At(vertices[i]);
            }
        }
        // Neither this collider nor an earlier one has added a vertex, so there is no box to
        // measure.
        if (!_level) {
            return;
        }
        // Checked for the level as a whole, since two small colliders far apart can span a huge
        // grid while each is within the coordinate limit. The one named is the one that tipped it
        // over, not necessarily the largest.
        const double cells = NavMeshBuilder::GridCells(_level->min, _level->max, _cellSize);
        if (cells > static_cast<double>(NavLimits::MaxGridCells)) {
            const glm::vec3 size = _level->Size();
            Fail(collider,
                 fmt::format("with its collider the level's static geometry spans {:.0f} m by "
                             "{:.0f} m, a navigation grid of {:.0f} cells, more than the limit "
                             "of {}",
                             size.x, size.z, cells, NavLimits::MaxGridCells));
        }
    }

private:
    [[noreturn]] static void Fail(const Collider& collider, const std::string& what) {
        const GameObject& object = collider.GetGameObject();
        throw LocatedError(fmt::format("scenes/{}.json: object '{}': {}",
                                       object.OwnerScene().Name(), ObjectPath(object), what));
    }

    float _cellSize;
    // Empty until the first vertex, so that a level far from the origin is not measured as if it
    // reached there.
    std::optional<BoundingBox> _level;
};
}  // namespace

NavGeometry LevelGeometry::Gather(const std::vector<Scene*>& scenes,
                                  const NavMeshSettings& settings) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    ExtentCheck extent(settings.cellSize);
    for (const Scene* scene : scenes) {
        if (scene->IsInert()) {
            continue;
        }
        for (const auto& object : scene->Objects()) {
            if (object->IsBeingDestroyed()) {
                continue;
            }
            for (const Collider* collider : object->GetComponents<Collider>()) {
                if (collider->IsActiveAndEnabled() && !collider->IsTrigger() &&
                    collider->IsStatic()) {
                    // Has to be read before the append: it marks where this collider's vertices
                    // begin.
                    const std::size_t first = vertices.size();
                    collider->AppendWorldTriangles(vertices, indices);
                    extent.Add(*collider, vertices, first);
                }
            }
        }
    }
    NavGeometry geometry;
    // The geometry is still empty here, so the indices go in with an offset of zero.
    geometry.AddTriangles(vertices, indices);
    return geometry;
}

}  // namespace engine
