/*
 * Takes a snapshot of the running game into a WorldView. Read starts from a view full of defaults,
 * adds state, time and gravity, then lets three helpers fill in the player, the enemies and the
 * props. Whatever is absent keeps its default, so users of the view have to check fields such as
 * hasPlayer, state and carriedBounds. Enemies go into two lists, targets and threats, and one body
 * can stand in both under the same id. Nothing is remembered between calls.
 */
#include "app/automation/autoplay/WorldReader.h"

#include <glm/geometric.hpp>

#include "app/automation/ThePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossGroupBehaviour.h"
#include "game/enemies/BossSmall.h"
#include "game/enemies/ChasingEnemy.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"

namespace app {

namespace {

// A prop moving faster than this (m/s) is still flying or rolling.
constexpr float RestingSpeed = 1.0f;
// How far from the walkable surface a prop may lie and still be reached.
constexpr float ReachableOffMesh = 1.2f;
constexpr float ReachableBelowOrAbove = 1.5f;
constexpr float FallenBelowFloor = 2.0f;

// The solid capsule gives the body; the trigger capsule the reach of a catch.
SeenEnemy SeeEnemy(const engine::GameObject& object) {
    // Disabled capsules are skipped below. An enemy without a usable one keeps its object's
    // position and the default sizes: radius 0.4, height 1.8, catch radius 0.6.
    SeenEnemy enemy;
    enemy.id = &object;
    enemy.feet = object.Position();
    bool hasBody = false;
    for (const engine::CapsuleCollider* capsule : object.GetComponents<engine::CapsuleCollider>()) {
        if (!capsule->IsActiveAndEnabled()) {
            continue;
        }
        const engine::BoundingBox bounds = capsule->Bounds();
        const float radius = 0.5f * bounds.Size().x;
        if (capsule->IsTrigger()) {
            enemy.catchRadius = radius;
        } else if (!hasBody) {
            // Only the first solid capsule counts. Its box gives the feet, wherever the object's
            // origin lies: a box from y 0.1 to 1.9 means feet at 0.1 and a height of 1.8.
            hasBody = true;
            enemy.feet = glm::vec3(bounds.Center().x, bounds.min.y, bounds.Center().z);
            enemy.radius = radius;
            enemy.height = bounds.Size().y;
        }
    }
    if (const auto* agent = object.GetComponent<engine::NavMeshAgent>();
        agent != nullptr && agent->IsActiveAndEnabled()) {
        enemy.velocity = agent->Velocity();
        // Only the ground part is kept, so WorldForecast and ThrowPredictor carry the feet on at a
        // constant height.
        enemy.velocity.y = 0.0f;
    }
    return enemy;
}

// Doubles as the null check for handles and pointers, so it has to come first in a condition that
// goes on to use the component.
bool Shown(const engine::Component* component) {
    return component != nullptr && component->GetGameObject().ActiveInHierarchy();
}

template <class Enemy>
void AddLivingMembers(const std::vector<engine::Handle<Enemy>>& members,
                      std::vector<SeenEnemy>& targets) {
    for (const engine::Handle<Enemy>& member : members) {
        const Enemy* enemy = member.Get();
        if (Shown(enemy) && !enemy->IsDead()) {
            SeenEnemy seen = SeeEnemy(enemy->GetGameObject());
            seen.awake = enemy->playerInRange() || std::is_same_v<Enemy, game::BossSmall>;
            targets.push_back(seen);
        }
    }
}

}  // namespace

WorldView WorldReader::Read() const {
    WorldView view;
    const game::GameManager* gameManager = game::GameManager::Instance();
    // Until the manager has started, the state stays empty, and ScreenFlow then presses nothing
    // that depends on a state.
    if (gameManager != nullptr && gameManager->HasStarted()) {
        view.state = gameManager->CurrentGameState();
    }
    view.timeRuns = _runtime.GetTime().TimeScale() > 0.0f;
    if (const auto* physics = _runtime.Service<engine::PhysicsWorld>()) {
        view.gravity = physics->Gravity().y;
    }
    ReadPlayer(view);
    ReadEnemies(view);
    ReadProps(view);
    return view;
}

void WorldReader::ReadPlayer(WorldView& view) const {
    const game::PlayerController* player = FindThePlayer(_runtime);
    if (player == nullptr) {
        return;
    }
    const engine::GameObject& object = player->GetGameObject();
    view.hasPlayer = true;
    view.playerFeet = object.Position();
    glm::vec3 facing = object.Forward();
    facing.y = 0.0f;
    // A facing that is almost straight up or down has no usable ground part, and normalizing it
    // would divide by nearly zero; the default +Z stays instead.
    if (glm::length(facing) > 1e-4f) {
        view.playerFacing = glm::normalize(facing);
    }
    view.playerCanMove = player->CanMove();
    // The run the finger asked for last frame, which this frame's steps carry out.
    if (view.playerCanMove && !player->IsDead() && player->IsMoving()) {
        view.playerVelocity = player->MoveDirection() * player->RunSpeed();
        view.playerVelocity.y = 0.0f;
    }
    view.runSpeed = player->RunSpeed();
    view.carrying = player->IsCarrying();
    view.dead = player->IsDead();
    if (const auto* navigation = _runtime.Service<engine::NavigationWorld>();
        navigation != nullptr && navigation->HasMesh()) {
        // The floor is looked for from half a metre above the feet, so feet slightly sunk into the
        // ground still find it. With the feet at y 0, a floor at -1.5 is not a fall, while one at
        // -2.5, or none, is. Without a mesh, fallen stays false.
        const std::optional<float> floor = navigation->GroundHeight(
            view.playerFeet.x, view.playerFeet.z, view.playerFeet.y + 0.5f);
        view.fallen = !floor || *floor < view.playerFeet.y - FallenBelowFloor;
    }
    view.throwOffset = player->_throwOffset;
    view.throwForce = player->_throwForce;
    if (view.carrying) {
        if (const game::ThrowbableObject* carried = player->Throwable()) {
            engine::GameObject& carriedObject = carried->GetGameObject();
            if (const auto* body = carriedObject.GetComponent<engine::Rigidbody>()) {
                view.carriedDrag = body->Drag();
            }
            // The boxes of all solid colliders, children included, are merged into one; adding a
            // box's min and max corners is enough to cover it whole. If there is no solid
            // collider, carriedBounds stays empty and ThrowPredictor answers LandsShort.
            std::vector<engine::Collider*> colliders;
            carriedObject.GetComponentsInChildren<engine::Collider>(colliders);
            for (const engine::Collider* collider : colliders) {
                if (collider->IsTrigger()) {
                    continue;
                }
                const engine::BoundingBox bounds = collider->Bounds();
                if (!view.carriedBounds) {
                    view.carriedBounds = bounds;
                } else {
                    view.carriedBounds->Encapsulate(bounds.min);
                    view.carriedBounds->Encapsulate(bounds.max);
                }
            }
        }
    }
}

void WorldReader::ReadEnemies(WorldView& view) const {
    // The boss while it stands is the one target; its minions come after its fall.
    for (const game::Boss* boss : _runtime.FindComponents<game::Boss>()) {
        if (!Shown(boss)) {
            continue;
        }
        SeenEnemy seen = SeeEnemy(boss->GetGameObject());
        seen.awake = true;
        seen.isBoss = true;
        view.threats.push_back(seen);
        // A boss without health left is no target, which leaves the list empty and lets the
        // groups' members in below.
        if (boss->health > 0) {
            view.targets.push_back(seen);
        }
    }
    if (view.targets.empty()) {
        for (const game::EnemyGroupBehavior* group :
             _runtime.FindComponents<game::EnemyGroupBehavior>()) {
            AddLivingMembers(group->_enemies, view.targets);
        }
        for (const game::BossGroupBehaviour* group :
             _runtime.FindComponents<game::BossGroupBehaviour>()) {
            AddLivingMembers(group->_enemies, view.targets);
        }
    }
    // Whatever lives can catch, counted or not (spawned copies, enemies outside groups).
    for (const game::ChasingEnemy* enemy : _runtime.FindComponents<game::ChasingEnemy>()) {
        if (enemy->IsDead()) {
            continue;
        }
        SeenEnemy seen = SeeEnemy(enemy->GetGameObject());
        seen.awake = enemy->playerInRange() || dynamic_cast<const game::BossSmall*>(enemy);
        view.threats.push_back(seen);
    }
}

void WorldReader::ReadProps(WorldView& view) const {
    // Only used for the reach test further down; without a navigation mesh that test is skipped
    // and props are kept wherever they lie.
    const auto* navigation = _runtime.Service<engine::NavigationWorld>();
    const engine::GameObject* playerObject = nullptr;
    if (const game::GameManager* gameManager = game::GameManager::Instance()) {
        if (const game::PlayerController* player = gameManager->Player()) {
            playerObject = &player->GetGameObject();
        }
    }
    for (const game::ThrowbableObject* prop : _runtime.FindComponents<game::ThrowbableObject>()) {
        const engine::GameObject& object = prop->GetGameObject();
        if (!prop->CanPickUp() || !prop->IsActiveAndEnabled()) {
            continue;
        }
        // The player takes a body tagged Enemy only as an ordinary enemy; bosses and the
        // minions' group are never carried.
        if (object.CompareTag("Enemy") ? dynamic_cast<const game::EnemyBehavior*>(prop) == nullptr
                                       : dynamic_cast<const game::ChasingEnemy*>(prop) != nullptr) {
            continue;
        }
        if (dynamic_cast<const game::Boss*>(prop) != nullptr ||
            dynamic_cast<const game::BossGroupBehaviour*>(prop) != nullptr) {
            continue;
        }
        // What hangs directly under the player is not lying loose.
        if (playerObject != nullptr && object.Parent() == playerObject) {
            continue;
        }
        if (prop->GetSpeed() > RestingSpeed * RestingSpeed) {
            continue;
        }
        // The centre of the first solid collider stands for the prop, since the object's origin
        // may lie away from its body; the origin is the fallback when there is no solid collider.
        glm::vec3 position = object.Position();
        std::vector<engine::Collider*> colliders;
        object.GetComponentsInChildren<engine::Collider>(colliders);
        for (const engine::Collider* collider : colliders) {
            if (!collider->IsTrigger()) {
                position = collider->Bounds().Center();
                break;
            }
        }
        // HasMesh is asked before Mesh is used. The search reaches 1.2 m sideways and 1.5 + 1.0 =
        // 2.5 m up and down; a prop with no walkable point in that range is left out.
        if (navigation != nullptr && navigation->HasMesh()) {
            const std::optional<glm::vec3> onMesh = navigation->Mesh()->NearestPoint(
                position,
                glm::vec3(ReachableOffMesh, ReachableBelowOrAbove + 1.0f, ReachableOffMesh));
            if (!onMesh) {
                continue;
            }
        }
        // The id is the component's address, while SeeEnemy uses the GameObject's, so ids of props
        // and enemies cannot be compared with each other.
        view.props.push_back({position, prop});
    }
}

}  // namespace app
