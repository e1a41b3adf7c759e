#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

// The shop's little studio: the preview dummy on a stage in front of a backdrop. There is
// one camera, so the studio rides on it: it hangs in front of the lens, sized from the
// field of view so that it always fills the same part of the screen, and is shown only
// while a screen asks for the dummy: the shop, or the end screen's level reward, beside
// which it stands smaller before a small backdrop of its own. Its parts never cast
// shadows, which would fall on the level far below.
class PreviewStage : public engine::Component {
public:
    // Authored. Where the dummy stands in the shop, as a point of the screen (0..1 from
    // the bottom-left), and how much of the screen's height one metre of the studio spans.
    glm::vec2 viewportPoint{0.5f, 0.6f};
    float screenHeightPerMetre = 0.2f;
    // The same beside the end screen's level reward, where a small backdrop of its own
    // stands in for the shop's.
    glm::vec2 rewardViewportPoint{0.2f, 0.1f};
    float rewardScreenHeightPerMetre = 0.1f;
    // Metres in front of the lens: near enough that the level never comes between.
    float distance = 2.0f;
    // The studio's own tilt towards the lens (degrees), so that the stage's top shows.
    float tilt = -8.0f;
    // The dummy sways about its vertical axis (degrees either way, seconds per sway).
    float swayDegrees = 25.0f;
    float swaySeconds = 4.0f;
    // Authored: the part that is shown and hidden, the shop's and the reward's backdrops
    // (each with its stage), and the figure that sways.
    engine::Handle<engine::GameObject> _studio;
    engine::Handle<engine::GameObject> _backdrop;
    engine::Handle<engine::GameObject> _rewardBackdrop;
    engine::Handle<engine::GameObject> _dummy;

protected:
    void LateUpdate() override;

private:
    engine::Camera* FindCamera() const;
    void Show(bool shown);
    void HangInFrontOf(engine::Camera& camera, const glm::vec2& point, float heightPerMetre);
    void StopCastingShadows();

    // The studio is authored hidden.
    bool _shown = false;
    float _swayClock = 0.0f;
};

}  // namespace game
