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

// An ordinary enemy: stands until its group wakes it, then chases the player. The player
// walking into its trigger volume is a catch, acted on by whichever awake enemy runs its
// frame next. Any thrown object it touches kills it; dead, it is a loose body the player
// can carry and throw like any other. It reads the game manager's state and flags every
// frame instead of listening to state changes.
class EnemyBehavior : public ChasingEnemy {
public:
    // The player has been caught: everyone holds still and the game manager decides.
    void PreEnd();
    // Death by a thrown object.
    void OnThrowableContact() override;

    void Update() override;

private:
    void StopAgent();
};

}  // namespace game
