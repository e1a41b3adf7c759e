#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
class GameObject;
class Rigidbody;
class Runtime;
struct Collision;
}  // namespace engine

namespace game {

class PlayerController;

// What enemies, minions and the boss do alike with their bodies: finding their parts,
// the player, a hit by a thrown object, the coin effect and the loose body of a death.
class EnemyBody {
public:
    // The agent on the object; the animator on it or on its model below it.
    static void FindParts(engine::GameObject& object, engine::Handle<engine::NavMeshAgent>& agent,
                          engine::Handle<engine::Animator>& animator);
    // The game manager's player, else the first one in the loaded scenes.
    static engine::Handle<PlayerController> FindPlayer(engine::Runtime& runtime);
    // The other object is a throwable still in flight.
    static bool IsHitByThrownObject(const engine::Collision& collision);
    static void SpawnEffect(engine::Runtime& runtime, const engine::TemplateRef& effect,
                            const glm::vec3& position, const glm::quat& rotation);
    // No drag and no rotation freeze: the body falls and tumbles freely.
    static void LetTumble(engine::Rigidbody* body);
};

}  // namespace game
