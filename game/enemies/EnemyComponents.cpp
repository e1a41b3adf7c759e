/*
 * Tells the component registry which enemy types content files may name and which of their fields
 * they may set. Each Register call returns a builder that takes fields and requirements in a
 * chain. The enemy, the minion and the boss keep their builder in a variable, because
 * AddEnemyRules then adds the same two demands to each: a rigid body and a navigation agent.
 */
#include "game/enemies/EnemyComponents.h"

#include <optional>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossGroupBehaviour.h"
#include "game/enemies/BossSmall.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/RemoveAfterDelay.h"

namespace game {

namespace {
// What every kind of enemy relies on once it runs; the run only logs their absence.
template <class Enemy>
void AddEnemyRules(engine::ComponentTypeBuilder<Enemy>& type, const std::string& typeName) {
    // The rule's lambda holds its own copy of typeName, so it does not depend on the argument
    // still existing when the rule is evaluated.
    type.template Requires<engine::Rigidbody>(
            "Rigidbody", "without one it cannot be knocked over, carried or thrown")
        .Rule([typeName](const Enemy& enemy) -> std::optional<engine::ComponentType::Breach> {
            // The two accepted cases match EnemyBody::FindParts, which keeps a handle that is set
            // and otherwise looks for the agent on the object itself.
            if (enemy._navAgent ||
                enemy.GetGameObject().template GetComponent<engine::NavMeshAgent>() != nullptr) {
                return std::nullopt;
            }
            return engine::ComponentType::Breach{
                "", typeName +
                        " needs a NavMeshAgent on the same object (or one named by _navAgent): "
                        "without one it never moves"};
        });
}
}  // namespace

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyManager>("EnemyManager").Field("coin_audio", &EnemyManager::coin_audio);
    // These three fields are inherited, so &EnemyBehavior::coinfx is really a pointer to a member
    // of ChasingEnemy, and Field has to accept that. _player and Startposition are not offered to
    // content files here.
    auto enemy = registry.Register<EnemyBehavior>("EnemyBehavior")
                     .Field("coinfx", &EnemyBehavior::coinfx)
                     .Field("_navAgent", &EnemyBehavior::_navAgent)
                     .Field("_animContoller", &EnemyBehavior::_animContoller);
    AddEnemyRules(enemy, "EnemyBehavior");
    registry.Register<EnemyGroupBehavior>("EnemyGroupBehavior")
        .Field("_enemies", &EnemyGroupBehavior::_enemies);
    auto minion = registry.Register<BossSmall>("BossSmall")
                      .Field("coinfx", &BossSmall::coinfx)
                      .Field("_navAgent", &BossSmall::_navAgent)
                      .Field("_animContoller", &BossSmall::_animContoller);
    AddEnemyRules(minion, "BossSmall");
    // A ThrowbableObject too, whose creation step looks for the body.
    registry.Register<BossGroupBehaviour>("BossGroupBehaviour")
        .Field("_enemies", &BossGroupBehaviour::_enemies)
        .Requires<engine::Rigidbody>("Rigidbody", "without one it cannot be carried");
    // _bossSpawn is both a field and a need, unlike coinfx: a missing effect costs a hit its coins
    // on screen, while the minions cannot be released without their template.
    auto boss =
        registry.Register<Boss>("Boss")
            .Field("coinfx", &Boss::coinfx)
            .Field("_navAgent", &Boss::_navAgent)
            .Field("_animContoller", &Boss::_animContoller)
            .Field("health", &Boss::health)
            .Field("_killTime", &Boss::_killTime)
            .Field("_barFillImageHealth", &Boss::_barFillImageHealth)
            .Field("_enemyPercentText", &Boss::_enemyPercentText)
            .Field("_healthBar", &Boss::_healthBar)
            .Field("_smallenemies", &Boss::_smallenemies)
            .Field("_bossSpawn", &Boss::_bossSpawn)
            .Field("CountDown", &Boss::CountDown)
            .Needs("_bossSpawn", &Boss::_bossSpawn, "the template of the minions it releases");
    AddEnemyRules(boss, "Boss");
    registry.Register<RemoveAfterDelay>("RemoveAfterDelay")
        .Field("seconds", &RemoveAfterDelay::seconds);
}

}  // namespace game
