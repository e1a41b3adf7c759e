#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
}

namespace game {

// Pinch (or, without a touch screen, the mouse wheel) changes the camera's field of view
// within bounds.
class ZoomInZoomOut : public engine::Component {
public:
    // Out-of-range views are put back to these fixed values, not to the bounds.
    static constexpr float BelowMinCorrection = 30.0f;
    static constexpr float AboveMaxCorrection = 75.0f;

    // Authored.
    float MouseZoomSpeed = 15.0f;
    float TouchZoomSpeed = 0.1f;
    float ZoomMinBound = 70.0f;
    float ZoomMaxBound = 130.0f;

    void Zoom(float deltaMagnitudeDiff, float speed);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Camera> cam;
};

}  // namespace game
