/*
 * Registers the player components by name, together with the members exposed as fields and the
 * components they depend on. Each field pairs a string with a member pointer, so renaming a member
 * leaves the name used by content unchanged until the string is edited too.
 */
#include "game/player/PlayerComponents.h"

#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/player/CarLocked.h"
#include "game/player/DirectionModifierCollider.h"
#include "game/player/FOVBuilder.h"
#include "game/player/FreezeRotation.h"
#include "game/player/KillZone.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"

namespace game {

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlayerController>("PlayerController")
        .Field("_baseSpeed", &PlayerController::_baseSpeed)
        .Field("swipeDelta", &PlayerController::swipeDelta)
        .Field("_throwForce", &PlayerController::_throwForce)
        .Field("_throwOffset", &PlayerController::_throwOffset)
        .Requires<engine::Rigidbody>("Rigidbody", "it moves the player");
    registry.Register<ThrowbableObject>("ThrowbableObject")
        .Requires<engine::Rigidbody>("Rigidbody",
                                     "without one it cannot be picked up, carried or thrown");
    // No renderer is demanded here: without one, ToggleFOV simply does nothing.
    registry.Register<FOVBuilder>("FOVBuilder")
        .Field("_maxAngle", &FOVBuilder::_maxAngle)
        .Field("_maxRadius", &FOVBuilder::_maxRadius)
        .Field("_fovRenderer", &FOVBuilder::_fovRenderer)
        .Field("_meshFilter", &FOVBuilder::_meshFilter)
        .Rule([](const FOVBuilder& builder) -> std::optional<engine::ComponentType::Breach> {
            // Accepts the same two sources as FOVBuilder::Awake: a filter named by the handle, or
            // one on the own object. With neither, Start would log an error and fill a mesh that
            // no filter holds.
            if (builder._meshFilter ||
                builder.GetGameObject().GetComponent<engine::MeshFilter>() != nullptr) {
                return std::nullopt;
            }
            return engine::ComponentType::Breach{
                "",
                "FOVBuilder needs a MeshFilter on the same object (or one named by "
                "_meshFilter): the view cone is drawn into it"};
        });
    registry.Register<KillZone>("KillZone");
    // The public angle is not exposed as a field; Start overwrites it with the object's own
    // angles, so a value from content would be lost.
    registry.Register<FreezeRotation>("FreezeRotation");
    registry.Register<DirectionModifierCollider>("DirectionModifierCollider");
    // Neither reference is required, as CarLocked::Start tests both handles.
    registry.Register<CarLocked>("CarLocked")
        .Field("LockedUI", &CarLocked::LockedUI)
        .Field("throwbable", &CarLocked::throwbable);
}

}  // namespace game
