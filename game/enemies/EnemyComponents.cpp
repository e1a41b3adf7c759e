#include "game/enemies/EnemyComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossGroupBehaviour.h"
#include "game/enemies/BossSmall.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/RemoveAfterDelay.h"

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyManager>("EnemyManager").Field("coin_audio", &EnemyManager::coin_audio);
    registry.Register<EnemyBehavior>("EnemyBehavior")
        .Field("coinfx", &EnemyBehavior::coinfx)
        .Field("_navAgent", &EnemyBehavior::_navAgent)
        .Field("_animContoller", &EnemyBehavior::_animContoller);
    registry.Register<EnemyGroupBehavior>("EnemyGroupBehavior")
        .Field("_enemies", &EnemyGroupBehavior::_enemies);
    registry.Register<BossSmall>("BossSmall")
        .Field("coinfx", &BossSmall::coinfx)
        .Field("_navAgent", &BossSmall::_navAgent)
        .Field("_animContoller", &BossSmall::_animContoller);
    registry.Register<BossGroupBehaviour>("BossGroupBehaviour")
        .Field("_enemies", &BossGroupBehaviour::_enemies);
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
        .Field("CountDown", &Boss::CountDown);
    registry.Register<RemoveAfterDelay>("RemoveAfterDelay")
        .Field("seconds", &RemoveAfterDelay::seconds);
}

}  // namespace game
