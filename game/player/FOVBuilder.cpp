/*
 * Finds the mesh filter and renderer in Awake, then in Start creates the mesh, hands it to the
 * filter and fills it. The mesh is shared with the filter, so a later DrawFOV refills the same
 * object and needs no new SetMesh. Hiding the cone only disables the renderer and leaves the mesh
 * as it is.
 */
#include "game/player/FOVBuilder.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void FOVBuilder::Awake() {
    if (!_meshFilter) {
        _meshFilter =
            engine::Handle<engine::MeshFilter>(GetGameObject().GetComponent<engine::MeshFilter>());
    }
    if (!_fovRenderer) {
        _fovRenderer = engine::Handle<engine::MeshRenderer>(
            GetGameObject().GetComponent<engine::MeshRenderer>());
    }
}

void FOVBuilder::Start() {
    _viewMesh = std::make_shared<engine::Mesh>("View Mesh");
    if (engine::MeshFilter* filter = _meshFilter.Get()) {
        filter->SetMesh(_viewMesh);
    } else {
        GetRuntime().GetLog().Error("[FOVBuilder] '" + GetGameObject().Name() +
                                    "' has no mesh filter for its view cone");
    }
    DrawFOV();
}

void FOVBuilder::DrawFOV() {
    // Before Start there is no mesh yet, so an early call does nothing.
    if (!_viewMesh) {
        return;
    }
    // The apex at index 0 stays at the origin; the 50 slices need 51 rim points, which makes 52
    // vertices.
    std::vector<glm::vec3> vertices(Slices + 2, glm::vec3(0.0f));
    std::vector<glm::vec2> uvs(Slices + 2, glm::vec2(0.0f));
    std::vector<std::uint32_t> triangles;
    triangles.reserve(Slices * 3);

    float angle = _maxAngle;
    // For a half angle of 45 degrees the step is 90 / 50 = 1.8, and the rim runs from +45 down to
    // -45.
    const float step = (_maxAngle + _maxAngle) / static_cast<float>(Slices);
    for (int i = 0; i <= Slices; ++i) {
        const float radians = glm::radians(angle);
        vertices[static_cast<std::size_t>(i) + 1] =
            glm::vec3(_maxRadius * std::cos(radians), _maxRadius * std::sin(radians), 0.0f);
        // The first rim point has no predecessor to form a slice with. After that, slice i joins
        // the apex to rim vertices i and i + 1, so the last index is 51.
        if (i != 0) {
            triangles.push_back(0);
            triangles.push_back(static_cast<std::uint32_t>(i));
            triangles.push_back(static_cast<std::uint32_t>(i + 1));
        }
        angle -= step;
    }
    _viewMesh->SetVertices(std::move(vertices));
    _viewMesh->SetUvs(std::move(uvs));
    _viewMesh->SetTriangles(std::move(triangles));
}

void FOVBuilder::ToggleFOV(bool isEnabled) {
    if (engine::MeshRenderer* renderer = _fovRenderer.Get()) {
        renderer->enabled = isEnabled;
    }
}

}  // namespace game
