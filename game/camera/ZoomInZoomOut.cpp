/*
 * Turns the mouse wheel, or a two-finger pinch where touch is supported, into a change of the
 * camera's field of view each frame. Start looks up the camera on its own object and logs an error
 * if there is none, after which Update does nothing.
 */
#include "game/camera/ZoomInZoomOut.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

void ZoomInZoomOut::Start() {
    cam = engine::Handle<engine::Camera>(GetGameObject().GetComponent<engine::Camera>());
    if (!cam) {
        GetRuntime().GetLog().Error("ZoomInZoomOut: no camera on '" + GetGameObject().Name() + "'");
    }
}

void ZoomInZoomOut::Update() {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) {
        return;
    }
    const engine::Input* inputService = GetRuntime().Service<engine::Input>();
    if (inputService == nullptr) {
        return;
    }
    const engine::Input& input = *inputService;
    if (!input.TouchSupported()) {
        Zoom(input.GetAxis(engine::Input::ScrollWheelAxis), MouseZoomSpeed);
    } else if (input.TouchCount() == 2) {
        const engine::Touch first = input.GetTouch(0);
        const engine::Touch second = input.GetTouch(1);
        // Subtracting each delta gives the fingers' earlier positions. Spreading them from 100 to
        // 120 apart yields -20, which at a speed of 0.1 narrows the view by 2 degrees.
        const float previous = glm::distance(first.position - first.deltaPosition,
                                             second.position - second.deltaPosition);
        const float current = glm::distance(first.position, second.position);
        Zoom(previous - current, TouchZoomSpeed);
    }
    if (camera->FieldOfView() < ZoomMinBound) {
        camera->SetFieldOfView(BelowMinCorrection);
    } else if (camera->FieldOfView() > ZoomMaxBound) {
        camera->SetFieldOfView(AboveMaxCorrection);
    }
}

void ZoomInZoomOut::Zoom(float deltaMagnitudeDiff, float speed) {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) {
        return;
    }
    // std::clamp requires ZoomMinBound to be no greater than ZoomMaxBound; both are authored
    // values.
    camera->SetFieldOfView(
        std::clamp(camera->FieldOfView() + deltaMagnitudeDiff * speed, ZoomMinBound, ZoomMaxBound));
}

}  // namespace game
