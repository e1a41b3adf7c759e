/*
 * Turns the stress layout into a scene for the real game, starts a run on it and then advances it
 * by one fixed time step per frame. Start must succeed before RunFrame is used, as it loads the
 * level, takes over the player and collects handles to the props and enemies. From then on a
 * driver component calls OnPhysicsStep to move the player and throw props, and a service placed
 * after the physics world calls OnWorldStepped to count catches. Both hooks write to the same
 * StressGame, whose counters the query methods and the benchmark read.
 */
#include "bench/StressGame.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"

namespace bench {

// Runs the layout's per-step rules after the game's own physics-step hooks.
class StressDriver : public engine::Component {
public:
    // FixedUpdate uses this without a null check, so Start sets it in the same statement that adds
    // the component, before a physics step can run.
    StressGame* stress = nullptr;
    void FixedUpdate() override { stress->OnPhysicsStep(); }
};

// Runs after the physics world's step and its trigger callbacks, before the enemies' Update
// would act on a catch.
class StressCatches : public engine::FrameService {
public:
    explicit StressCatches(StressGame& stress) : _stress(stress) {}
    void StepWorld(engine::Runtime& /*runtime*/, float /*fixedDeltaTime*/) override {
        _stress.OnWorldStepped();
    }

private:
    // A borrowed reference: the StressGame owns this service and unregisters it in its destructor.
    StressGame& _stress;
};

namespace {
using nlohmann::json;

json Vec(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

// Builds a scene object with a BoxCollider and no Rigidbody. The yaw goes in the middle of the
// three rotation angles, and the half extents are doubled because the collider takes a full size.
json StaticBox(const std::string& name, const StressLayout::Box& box) {
    return {{"name", name},
            {"position", Vec(box.position)},
            {"rotation", {0.0f, box.yawDegrees, 0.0f}},
            {"components",
             json::array({{{"type", "BoxCollider"}, {"size", Vec(box.halfExtents * 2.0f)}}})}};
}

// The shipped enemy with the layout's capsule and speed; its origin stays at its feet.
json StressEnemyTemplate(const StressLayout& layout, bool catchVolume) {
    std::ifstream file(ContentFolder() / "templates" / "Enemy.json");
    // A missing or malformed template throws here rather than being reported through Start's error
    // string.
    json enemy = json::parse(file);
    // A reference into the document, so the edits below end up in the returned template.
    json& components = enemy.at("components");
    if (!catchVolume) {
        // Drops each component marked as a trigger, whatever its type. One without the field
        // counts as solid and stays.
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [](const json& component) {
                                            return component.value("isTrigger", false);
                                        }),
                         components.end());
    }
    const float height = layout.CapsuleTotalHeight();
    // The origin is at the feet, so the capsule's centre sits half its height above it: a height
    // of 2 gives a centre at y = 1.
    const json centre = {0.0f, 0.5f * height, 0.0f};
    for (json& component : components) {
        const std::string type = component.at("type").get<std::string>();
        if (type == "CapsuleCollider") {
            // The catch volume keeps its margin round the body.
            const float margin = component.value("isTrigger", false) ? 0.2f : 0.0f;
            component["center"] = centre;
            // With a capsule radius of 0.5 and a height of 2, the catch volume gets 0.7 and 2.2.
            // The centre is shared, so the extra height is split into 0.1 above and 0.1 below.
            component["radius"] = layout.capsuleRadius + margin;
            component["height"] = height + margin;
        } else if (type == "NavMeshAgent") {
            // The agent takes the same radius and height as the solid capsule, so that navigation
            // and physics agree on the enemy's size.
            component["speed"] = layout.enemySpeed;
            component["radius"] = layout.capsuleRadius;
            component["height"] = height;
        }
    }
    return enemy;
}

// Writes the whole level as scene JSON. It indexes enemySlots directly with each enemy's number,
// so the caller must first check that there are enough slots, as Start does.
json StressLevel(const StressLayout& layout, int enemyCount) {
    json objects = json::array();
    objects.push_back(StaticBox("Ground", layout.floor));
    for (std::size_t i = 0; i < layout.walls.size(); ++i) {
        objects.push_back(StaticBox(fmt::format("Wall{}", i), layout.walls[i]));
    }
    for (std::size_t i = 0; i < layout.obstacles.size(); ++i) {
        objects.push_back(StaticBox(fmt::format("Obstacle{}", i), layout.obstacles[i]));
    }
    for (std::size_t i = 0; i < layout.props.size(); ++i) {
        const StressLayout::Prop& prop = layout.props[i];
        // The name must begin with "Prop": Start picks its throwable objects by that prefix.
        objects.push_back(
            {{"name", fmt::format("Prop{}", i)},
             {"position", Vec(prop.position)},
             {"components",
              json::array({{{"type", "Rigidbody"}, {"mass", prop.mass}},
                           {{"type", "BoxCollider"}, {"size", {prop.size, prop.size, prop.size}}},
                           {{"type", "ThrowbableObject"}}})}});
    }
    std::vector<json> members(static_cast<std::size_t>(layout.groups), json::array());
    // Layout slots give the middle of the capsule while the template's origin is at the feet.
    // Taking off half the height brings a slot at y = 1 down to y = 0 for a capsule 2 high.
    const glm::vec3 feet(0.0f, 0.5f * layout.CapsuleTotalHeight(), 0.0f);
    for (int i = 0; i < enemyCount; ++i) {
        const std::string id = fmt::format("Enemy{}", i);
        objects.push_back(
            {{"template", "StressEnemy"},
             {"name", id},
             {"id", id},
             {"position", Vec(layout.enemySlots[static_cast<std::size_t>(i)] - feet)}});
        // Deals the enemies out in turn, so with 4 groups enemies 0, 4 and 8 share group 0. The
        // groups refer to them by id, which must match the "id" written above. With fewer enemies
        // than groups, some groups stay empty.
        members[static_cast<std::size_t>(i % layout.groups)].push_back({{"object", id}});
    }
    for (std::size_t group = 0; group < members.size(); ++group) {
        objects.push_back({{"name", fmt::format("EnemyGroup{}", group)},
                           {"components", json::array({{{"type", "EnemyGroupBehavior"},
                                                        {"_enemies", members[group]}}})}});
    }
    return {{"objects", objects}};
}
}  // namespace

StressGame::StressGame(int enemyCount, bool catchVolumes)
    : _enemyCount(enemyCount), _catchVolumes(catchVolumes) {}

// The counter is registered late in Start, so it is null when Start failed early or never ran.
// Otherwise it must leave the runtime before the members are destroyed, or the runtime would keep
// a service that no longer exists.
StressGame::~StressGame() {
    if (_catchCounter) {
        Runtime().RemoveService(*_catchCounter);
    }
}

bool StressGame::Start() {
    const StressLayout& layout = StressLayout::Get();
    // Refused here because StressLevel would otherwise read past the end of the slots.
    if (_enemyCount > static_cast<int>(layout.enemySlots.size())) {
        _error = "more enemies than the layout has slots";
        return false;
    }
    engine::NavMeshSettings settings;
    settings.agentRadius = layout.navmesh.agentRadius;
    settings.agentHeight = layout.navmesh.agentHeight;
    settings.cellSize = layout.navmesh.cellSize;
    settings.cellHeight = layout.navmesh.cellHeight;
    settings.maxClimb = layout.navmesh.maxClimb;
    settings.maxSlopeDegrees = layout.navmesh.maxSlopeDegrees;
    // The navigation settings, enemy template and scene are all in place before the game boots and
    // the level loads, as loading draws on them.
    _game.Platform().Navigation().SetSettings(settings);
    _game.Platform().Content().AddTemplate("StressEnemy",
                                           StressEnemyTemplate(layout, _catchVolumes));
    _game.Platform().Content().AddScene(LevelName, StressLevel(layout, _enemyCount));
    if (!_game.BootToMainMenu()) {
        _error = "the game did not reach the main menu";
        return false;
    }

    game::GameManager& gameManager = *_game.Game();
    // Names the state to enter once the level is in, so it is set before the load is asked for.
    gameManager._nextGameState = game::GameState::RUNGAME;
    if (!gameManager.LoadLevel(LevelName, false)) {
        _error = "the stress level did not load";
        return false;
    }
    // Loading goes on over several frames, so the game is run until it is in the run and no scene
    // work is pending. The limit of 600 frames, ten seconds of game time, stops a failed load from
    // hanging the benchmark.
    for (int frame = 0; frame < 600; ++frame) {
        _game.RunFrame(1.0f / 60.0f);
        if (gameManager.CurrentGameState() == game::GameState::RUNGAME &&
            !Scenes(Runtime()).HasPendingOperations()) {
            break;
        }
    }
    game::PlayerController* player = gameManager.Player();
    // The loop may also have ended by running out of frames, so the state is tested again, along
    // with the player that the rest of Start depends on.
    if (gameManager.CurrentGameState() != game::GameState::RUNGAME || player == nullptr) {
        _error = "the run did not start";
        return false;
    }

    // Moved along its circle by the driver as a kinematic body: its capsule (the layout's
    // size) pushes props and enters catch volumes, and it keeps to its circle because it
    // does not meet the enemies' bodies.
    engine::GameObject& playerObject = player->GetGameObject();
    // Kept as a handle rather than a pointer, so that OnPhysicsStep can find out that the player
    // has gone and skip its work.
    _player = engine::Handle<engine::GameObject>(&playerObject);
    if (auto* body = playerObject.GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(true);
    }
    for (auto* capsule : playerObject.GetComponents<engine::CapsuleCollider>()) {
        capsule->SetCenter(glm::vec3(0.0f, 0.5f * layout.CapsuleTotalHeight(), 0.0f));
        capsule->SetRadius(layout.capsuleRadius);
        capsule->SetHeight(layout.CapsuleTotalHeight());
    }
    engine::CollisionMatrix layers;
    // The pair of Player and Catch is listed from both sides. Each mask is a set of layer bits,
    // and a layer left out of it is one the player passes through.
    layers.MeetOnly(engine::CollisionLayer::Catch,
                    engine::CollisionMatrix::BitOf(engine::CollisionLayer::Player));
    layers.MeetOnly(engine::CollisionLayer::Player,
                    engine::CollisionMatrix::BitOf(engine::CollisionLayer::Default) |
                        engine::CollisionMatrix::BitOf(engine::CollisionLayer::Player) |
                        engine::CollisionMatrix::BitOf(engine::CollisionLayer::Catch));
    _game.Platform().Physics().SetLayers(layers);
    // Step 0 of the circle; the driver's first counted step moves the player on to PlayerAt(1).
    playerObject.SetPosition(layout.PlayerAt(0));
    _catchCounter = std::make_unique<StressCatches>(*this);
    Runtime().AddServiceAfter(*_catchCounter, _game.Platform().Physics());

    for (auto* group : Runtime().FindComponents<game::EnemyGroupBehavior>()) {
        // The groups in this level have no collider of their own, so no physics contact would tell
        // them of the player. The call stands in for the player walking into their trigger.
        group->OnTriggerEnter(playerObject);
    }
    for (auto* throwable : Runtime().FindComponents<game::ThrowbableObject>()) {
        // Keeps only the level's own props, leaving out throwable objects with other names.
        if (throwable->GetGameObject().Name().rfind("Prop", 0) == 0) {
            _props.emplace_back(throwable);
        }
    }
    for (auto* enemy : Runtime().FindComponents<game::EnemyBehavior>()) {
        _enemies.emplace_back(enemy);
    }
    Runtime().CreateObject("StressDriver").AddComponent<StressDriver>().stress = this;
    // The driver's first step is on the next frame, after its Start.
    _game.RunFrame(engine::Time::FixedDeltaTime);
    // Cleared together after the extra frame, so that the ratio of steps to frames starts even.
    _steps = 0;
    _frames = 0;
    return true;
}

void StressGame::RunFrame() {
    // Passing exactly the fixed step as the frame time is what gives one physics step per frame; a
    // longer or shorter frame would break that ratio.
    _game.RunFrame(engine::Time::FixedDeltaTime);
    ++_frames;
}

int StressGame::LiveEnemies() const {
    int live = 0;
    for (const auto& enemy : _enemies) {
        // The handle is tested before it is used, so an enemy whose object has been destroyed
        // counts as not live.
        live += enemy && !enemy->IsDead() ? 1 : 0;
    }
    return live;
}

bool StressGame::RunIsOn() const {
    const game::GameManager* gameManager = _game.Game();
    return gameManager && gameManager->CurrentGameState() == game::GameState::RUNGAME;
}

int StressGame::MovingEnemies() const {
    // An enemy counts as moving above half its set speed, which leaves out those that are merely
    // jostled. At a speed of 3 the threshold is 1.5.
    const float fast = 0.5f * StressLayout::Get().enemySpeed;
    int moving = 0;
    for (const auto& enemy : _enemies) {
        if (const game::EnemyBehavior* behavior = enemy.Get(); behavior && !behavior->IsDead()) {
            const engine::Rigidbody* body =
                behavior->GetGameObject().GetComponent<engine::Rigidbody>();
            const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
            // Only horizontal speed is measured, so falling does not count. An enemy without a
            // Rigidbody is taken to be at rest.
            moving += glm::length(glm::vec2(velocity.x, velocity.z)) > fast ? 1 : 0;
        }
    }
    return moving;
}

int StressGame::AwakeBodies() const {
    // Starts from the props and adds the enemies. Unlike LiveEnemies it does not ask whether an
    // enemy is dead, so a dead one with an awake, non-kinematic body is still included.
    int awake = AwakeProps();
    for (const auto& enemy : _enemies) {
        if (const game::EnemyBehavior* behavior = enemy.Get()) {
            const engine::Rigidbody* body =
                behavior->GetGameObject().GetComponent<engine::Rigidbody>();
            awake += body && !body->IsKinematic() && !body->IsSleeping() ? 1 : 0;
        }
    }
    return awake;
}

int StressGame::AwakeProps() const {
    int awake = 0;
    for (const auto& prop : _props) {
        if (const game::ThrowbableObject* throwable = prop.Get()) {
            const engine::Rigidbody* body =
                throwable->GetGameObject().GetComponent<engine::Rigidbody>();
            awake += body && !body->IsSleeping() ? 1 : 0;
        }
    }
    return awake;
}

void StressGame::OnWorldStepped() {
    game::GameManager* gameManager = _game.Game();
    if (gameManager != nullptr && gameManager->kiiled) {
        // Clearing the flag lets the run go on and readies it for the next step. Being a single
        // flag, it makes several catches within one step count as one.
        gameManager->kiiled = false;
        ++_catches;
    }
}

void StressGame::OnPhysicsStep() {
    const StressLayout& layout = StressLayout::Get();
    // Counted before the player is looked up, so steps are still recorded when the player is gone.
    ++_steps;
    engine::GameObject* player = _player.Get();
    if (player == nullptr) {
        return;
    }
    player->SetPosition(layout.PlayerAt(_steps));
    // With a value of 50, throws are tried on steps 50, 100 and so on. The value must not be zero.
    if (_steps % layout.throwEveryTicks != 0) {
        return;
    }
    std::vector<glm::vec3> props;
    // Filled side by side with the positions, so that one index fits both. Destroyed props are
    // skipped in both, which means the index does not match _props.
    std::vector<game::ThrowbableObject*> propObjects;
    for (const auto& prop : _props) {
        if (game::ThrowbableObject* throwable = prop.Get()) {
            props.push_back(throwable->GetGameObject().Position());
            propObjects.push_back(throwable);
        }
    }
    std::vector<glm::vec3> enemies;
    const glm::vec3 centre(0.0f, 0.5f * layout.CapsuleTotalHeight(), 0.0f);
    for (const auto& enemy : _enemies) {
        if (game::EnemyBehavior* behavior = enemy.Get(); behavior && !behavior->IsDead()) {
            // Aims at the middle of the capsule, not at the feet where the enemy's position lies.
            enemies.push_back(behavior->GetGameObject().Position() + centre);
        }
    }
    const ThrowChoice choice = ChooseThrow(layout, player->Position(), props, enemies);
    // A negative prop means that there is nothing to throw on this step. Otherwise both indices
    // refer to the lists built above, not to the member lists.
    if (choice.prop < 0) {
        return;
    }
    game::ThrowbableObject& thrown = *propObjects[static_cast<std::size_t>(choice.prop)];
    const glm::vec3 direction = glm::normalize(enemies[static_cast<std::size_t>(choice.enemy)] -
                                               props[static_cast<std::size_t>(choice.prop)]);
    // A plain impulse, not the game's throw: a thrown prop would kill the enemy it hits and
    // the agents walking at the end would no longer match the other runs.
    auto* body = thrown.GetGameObject().GetComponent<engine::Rigidbody>();
    // A prop at rest may be asleep, so it is woken before the impulse is applied.
    body->WakeUp();
    body->AddForce(direction * layout.throwImpulse, engine::ForceMode::Impulse);
    ++_throws;
}

}  // namespace bench
