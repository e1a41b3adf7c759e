/*
 * Gives the enemy kinds their shared body handling as static functions that keep no state: callers
 * pass in the handles, runtime or body to work on. Missing parts and a missing effect template are
 * logged and do not stop the caller.
 */
#include "game/enemies/EnemyBody.h"

#include <cstdint>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"

namespace game {

void EnemyBody::FindParts(engine::GameObject& object, engine::Handle<engine::NavMeshAgent>& agent,
                          engine::Handle<engine::Animator>& animator) {
    // A handle that is already set is kept; only an empty one is searched for.
    if (!agent) {
        agent = engine::Handle<engine::NavMeshAgent>(object.GetComponent<engine::NavMeshAgent>());
    }
    if (!animator) {
        animator =
            engine::Handle<engine::Animator>(object.GetComponentInChildren<engine::Animator>(true));
    }
    if (!agent) {
        object.GetRuntime().GetLog().Error("[Enemy] '" + object.Name() +
                                           "' has no NavMeshAgent; it will not move");
    }
}

engine::Handle<PlayerController> EnemyBody::FindPlayer(engine::Runtime& runtime) {
    // An existing manager's answer is final: the scene search runs only when there is no manager,
    // not when the manager has no player.
    if (GameManager* gameManager = GameManager::Instance()) {
        return engine::Handle<PlayerController>(gameManager->Player());
    }
    return engine::Handle<PlayerController>(runtime.FindComponent<PlayerController>());
}

bool EnemyBody::IsHitByThrownObject(const engine::Collision& collision) {
    if (collision.other == nullptr) {
        return false;
    }
    const ThrowbableObject* thrown = collision.other->GetComponent<ThrowbableObject>();
    // Being a throwable is not enough: IsThrown() must hold at the moment of contact.
    return thrown != nullptr && thrown->IsThrown();
}

void EnemyBody::SpawnEffect(engine::Runtime& runtime, const engine::TemplateRef& effect,
                            const glm::vec3& position, const glm::quat& rotation) {
    if (!effect) {
        runtime.GetLog().Error("[Enemy] no coinfx template is set; the hit shows no effect");
        return;
    }
    effect->Instantiate(position, rotation);
}

void EnemyBody::LetTumble(engine::Rigidbody* body) {
    if (body == nullptr) {
        return;
    }
    body->SetDrag(0.0f);
    // Only the FreezeRotation bits are masked out, so a position freeze on the body stays in
    // force.
    const auto kept = static_cast<std::uint8_t>(body->Constraints()) &
                      ~static_cast<std::uint8_t>(engine::RigidbodyConstraints::FreezeRotation);
    body->SetConstraints(static_cast<engine::RigidbodyConstraints>(kept));
}

}  // namespace game
