/*
 * Lets content files set an Animator's controller and speed; the controller asset header supplies
 * the traits by which the field reader resolves the controller.
 */
#include "engine/content/components/AnimationComponents.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/assets/AnimatorControllerAsset.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
}

}  // namespace engine
