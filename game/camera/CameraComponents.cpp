#include "game/camera/CameraComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/ZoomInZoomOut.h"

namespace game {

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
    registry.Register<CameraFollow>("CameraFollow")
        .Field("_nOffset", &CameraFollow::_nOffset)
        .Field("_nRotation", &CameraFollow::_nRotation)
        .Field("_cOffset", &CameraFollow::_cOffset)
        .Field("_cRotation", &CameraFollow::_cRotation)
        .Field("_cameraTweenDuration", &CameraFollow::_cameraTweenDuration);
    registry.Register<ZoomInZoomOut>("ZoomInZoomOut")
        .Field("MouseZoomSpeed", &ZoomInZoomOut::MouseZoomSpeed)
        .Field("TouchZoomSpeed", &ZoomInZoomOut::TouchZoomSpeed)
        .Field("ZoomMinBound", &ZoomInZoomOut::ZoomMinBound)
        .Field("ZoomMaxBound", &ZoomInZoomOut::ZoomMaxBound);
}

}  // namespace game
