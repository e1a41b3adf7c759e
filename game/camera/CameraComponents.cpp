/*
 * Ties the camera rig and the zoom to their content names, field by field, and gives each a
 * condition that a camera is present. The rig's condition is a hand-written rule because a camera
 * on a child also satisfies it, while the zoom states its need through Requires.
 */
#include "game/camera/CameraComponents.h"

#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/ZoomInZoomOut.h"

namespace game {

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
    registry.Register<CameraFollow>("CameraFollow")
        .Field("_nOffset", &CameraFollow::_nOffset)
        .Field("_nRotation", &CameraFollow::_nRotation)
        .Field("_cOffset", &CameraFollow::_cOffset)
        .Field("_cRotation", &CameraFollow::_cRotation)
        .Field("_cameraTweenDuration", &CameraFollow::_cameraTweenDuration)
        .Rule([](const CameraFollow& follow) -> std::optional<engine::ComponentType::Breach> {
            // The same lookup, with the same argument, that CameraFollow::Awake uses to fill its
            // camera handle, so the two must change together.
            if (follow.GetGameObject().GetComponentInChildren<engine::Camera>(true) != nullptr) {
                return std::nullopt;
            }
            return engine::ComponentType::Breach{
                "", "CameraFollow needs a Camera on its object or a child: it moves that camera"};
        });
    registry.Register<ZoomInZoomOut>("ZoomInZoomOut")
        .Field("MouseZoomSpeed", &ZoomInZoomOut::MouseZoomSpeed)
        .Field("TouchZoomSpeed", &ZoomInZoomOut::TouchZoomSpeed)
        .Field("ZoomMinBound", &ZoomInZoomOut::ZoomMinBound)
        .Field("ZoomMaxBound", &ZoomInZoomOut::ZoomMaxBound)
        .Requires<engine::Camera>("Camera", "it zooms that camera");
}

}  // namespace game
