#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/ChasingEnemy.h"
#include "game/enemies/EnemyDeath.h"

namespace game {

class PlayerController;

// A boss minion: an ordinary enemy that chases from its first frame without waiting for
// its group, kills a caught player at once (no revive offer), ignores the hold of a
// caught player, and has no death animation.
class BossSmall : public ChasingEnemy {
public:
    void OnThrowableContact() override;

    void Update() override;
};

}  // namespace game
