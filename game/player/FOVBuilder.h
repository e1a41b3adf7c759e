#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace game {

// A character's view cone: a flat fan of 50 slices in the local X–Y plane of the object
// that holds the mesh, symmetric about local +X, made once at first activation. The
// template lays that object on the ground with +X along the character's view.
class FOVBuilder : public engine::Component {
public:
    static constexpr int Slices = 50;

    // Template values: half the opening angle in degrees, and the edge length.
    float _maxAngle = 0.0f;
    float _maxRadius = 0.0f;
    // Template references; without them the filter and renderer on the own object.
    engine::Handle<engine::MeshRenderer> _fovRenderer;
    engine::Handle<engine::MeshFilter> _meshFilter;

    // Rebuilds the fan from the current angle and radius.
    void DrawFOV();
    // Shows or hides the cone.
    void ToggleFOV(bool isEnabled);

    const std::shared_ptr<engine::Mesh>& ViewMesh() const { return _viewMesh; }

    // Falls back to the filter and renderer of the own object.
    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<engine::Mesh> _viewMesh;
};

}  // namespace game
