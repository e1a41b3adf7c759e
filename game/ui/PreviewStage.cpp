/*
 * Each late update asks UIManager which screen wants the dummy and shows or hides the studio to
 * match. While it is shown, the studio is parented to the camera found by FindCamera, placed and
 * scaled in the lens's own space, stripped of shadows and swayed. A missing UIManager or camera
 * counts as no request, so the studio is hidden and nothing else runs that frame.
 */
#include "game/ui/PreviewStage.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraFollow.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

// Prefers the camera on the GameManager's follow rig and falls back to whatever camera the runtime
// finds; the result may be null.
engine::Camera* PreviewStage::FindCamera() const {
    if (GameManager* game = GameManager::Instance()) {
        if (CameraFollow* rig = game->Camera()) {
            if (auto* camera = rig->GetGameObject().GetComponent<engine::Camera>()) {
                return camera;
            }
        }
    }
    return GetRuntime().FindComponent<engine::Camera>();
}

void PreviewStage::LateUpdate() {
    const UIManager* ui = UIManager::Instance();
    engine::Camera* camera = FindCamera();
    const DummyShowcase showcase =
        ui != nullptr && camera != nullptr ? ui->PreviewDummyShowcase() : DummyShowcase::None;
    Show(showcase != DummyShowcase::None);
    if (showcase == DummyShowcase::None) {
        return;
    }
    const bool inShop = showcase == DummyShowcase::Shop;
    if (engine::GameObject* backdrop = _backdrop.Get()) {
        backdrop->SetActive(inShop);
    }
    if (engine::GameObject* backdrop = _rewardBackdrop.Get()) {
        backdrop->SetActive(!inShop);
    }
    HangInFrontOf(*camera, inShop ? viewportPoint : rewardViewportPoint,
                  inShop ? screenHeightPerMetre : rewardScreenHeightPerMetre);
    StopCastingShadows();
    if (engine::GameObject* dummy = _dummy.Get(); dummy != nullptr && swaySeconds > 0.0f) {
        // Unscaled time keeps the sway going while the game's time scale is 0. The wrap falls
        // where the sine is back at zero, so no jump shows: with 4 s and 25 degrees, yaw is 25 at
        // 1 s and -25 at 3 s.
        _swayClock = std::fmod(_swayClock + GetTime().UnscaledDeltaTime(), swaySeconds);
        const float yaw = swayDegrees * std::sin(_swayClock / swaySeconds * glm::two_pi<float>());
        dummy->SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

void PreviewStage::Show(bool shown) {
    if (shown == _shown) {
        return;
    }
    _shown = shown;
    if (engine::GameObject* studio = _studio.Get()) {
        studio->SetActive(shown);
    }
}

void PreviewStage::HangInFrontOf(engine::Camera& camera, const glm::vec2& point,
                                 float heightPerMetre) {
    engine::GameObject& self = GetGameObject();
    engine::GameObject& lens = camera.GetGameObject();
    if (self.Parent() != &lens) {
        self.SetParent(&lens, false);
    }
    // Half the picture's height at the studio's distance, in metres.
    const float halfHeight = distance * std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    const float halfWidth = halfHeight * camera.Aspect();
    self.SetLocalPosition(
        {halfWidth * (2.0f * point.x - 1.0f), halfHeight * (2.0f * point.y - 1.0f), distance});
    // With a 60 degree field of view and distance 2, halfHeight is about 1.155; at 0.2 per metre
    // the scale is about 0.46, a fifth of the 2.31 high picture.
    self.SetLocalScale(glm::vec3(2.0f * halfHeight * heightPerMetre));
    // The figure faces +Z; turned round, it faces the lens.
    const glm::quat facing = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat tilted = glm::angleAxis(glm::radians(tilt), glm::vec3(1.0f, 0.0f, 0.0f));
    // The half turn applies first, then the tilt about the lens's own x axis; swapped, the tilt
    // would lean the other way.
    self.SetLocalRotation(tilted * facing);
}

void PreviewStage::StopCastingShadows() {
    // Every shown frame: the dummy's rig builds its parts only once it is first shown.
    std::vector<engine::MeshRenderer*> renderers;
    GetGameObject().GetComponentsInChildren(renderers);
    for (engine::MeshRenderer* renderer : renderers) {
        renderer->castShadows = false;
    }
}

}  // namespace game
