/*
 * Runs the small level components inside a simulated world: the kill zone, the rotation lock and
 * the car lock. The kill zone tests drop objects past the edge of the floor into the trigger box
 * from AddPit and check the result before and after the delayed removal. Objects that are due to
 * disappear are watched through an engine::Handle, which tests false once its object is gone. The
 * other two tests add a component to a prop and let frames run before looking at its effect.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyManager.h"
#include "game/player/CarLocked.h"
#include "game/player/FreezeRotation.h"
#include "game/player/KillZone.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"
#include "tests/game/player/PlayerWorld.h"

namespace gametest {
namespace {

// A pit below the floor's edge: a trigger box 10 m under the world.
void AddPit(PlayerWorld& world) {
    engine::GameObject& pit = world.Runtime().CreateObject("Kill Zone");
    // Centred at -12 and 2 m high, the box spans -13 to -11, so a fall from the floor's level
    // covers 11 m before it enters.
    pit.SetPosition({0.0f, -12.0f, 0.0f});
    engine::BoxCollider& volume = pit.AddComponent<engine::BoxCollider>();
    volume.size = {200.0f, 2.0f, 200.0f};
    volume.isTrigger = true;
    pit.AddComponent<game::KillZone>();
}

TEST(LevelBehavioursTest, AKillZoneRemovesWhatFallsInTwoSecondsLater) {
    PlayerWorld world;
    AddPit(world);
    // The floor is 60 wide around the origin and ends at 30, so x = 40 is clear of it and the prop
    // falls freely.
    engine::Handle<engine::GameObject> prop(world.AddProp("Tyre", {40.0f, 0.0f, 0.0f}));
    // Falling 11 m takes about 1.5 s; the removal follows 2 s after entry.
    world.RunSeconds(2.5f);
    ASSERT_TRUE(prop);
    EXPECT_LT(prop->Position().y, -10.0f);
    // Entry at about 1.5 s plus the 2 s delay puts the removal near 3.5 s; the two checks at 2.5 s
    // and 4 s lie on either side of it.
    world.RunSeconds(1.5f);
    EXPECT_FALSE(prop);
}

TEST(LevelBehavioursTest, AKillZoneNeverTouchesThePlayer) {
    PlayerWorld world;
    AddPit(world);
    world.StartRun();
    world.PlayerObject().SetPosition({40.0f, 0.0f, 0.0f});
    // Five seconds outlast both the fall and the removal delay, so a player who was going to be
    // removed would be gone by now.
    world.RunSeconds(5.0f);
    // Player() dereferences this pointer, so it has to be checked before the lines below use it.
    ASSERT_NE(world.Game().Player(), nullptr);
    EXPECT_FALSE(world.Player().IsDead());
    EXPECT_LT(world.PlayerObject().Position().y, -10.0f);
}

TEST(LevelBehavioursTest, AFallenEnemyCountsAsKilledOnlyWhereTheCountIsKept) {
    struct Case {
        bool withEnemyManager;
        bool alreadyDead;
        int deaths;
    };
    // Only a living enemy in a world with an EnemyManager raises the death event. Without the
    // manager even the dead flag stays unset, while the object is removed in all three cases.
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.withEnemyManager << c.alreadyDead);
        PlayerWorld world;
        AddPit(world);
        if (c.withEnemyManager) {
            world.Runtime().CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
        }
        engine::GameObject& enemy = world.Content().FindTemplate("Enemy")->Instantiate(
            glm::vec3(40.0f, -10.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        engine::Handle<engine::GameObject> removed(enemy);
        game::EnemyBehavior& behaviour = *enemy.GetComponent<game::EnemyBehavior>();
        world.RunFrames(1);
        if (c.alreadyDead) {
            behaviour.SetIsDead(true);
        }
        // Subscribing comes after SetIsDead, so a death that the setup itself reports is not
        // counted.
        int deaths = 0;
        behaviour.OnEnemyDeath.Subscribe(world.Player(), [&] { ++deaths; });

        // Just above the pit (enemies fall slowly, with their drag): in within a second.
        world.RunSeconds(1.0f);
        EXPECT_EQ(deaths, c.deaths);
        // The behaviour can still be read here because the object stays for two seconds after it
        // enters the pit.
        EXPECT_EQ(behaviour.IsDead(), c.withEnemyManager || c.alreadyDead);
        world.RunSeconds(2.0f);
        EXPECT_FALSE(removed);
    }
}

TEST(LevelBehavioursTest, FreezeRotationHoldsOneRotationWhateverHitsIt) {
    PlayerWorld world;
    engine::GameObject& sign = world.AddProp("Sign", {5.0f, 2.0f, 5.0f});
    sign.SetEulerAngles({0.0f, 30.0f, 0.0f});
    sign.AddComponent<game::FreezeRotation>();
    // The component takes up the rotation to hold during this frame, so the sign has to be turned
    // before it.
    world.RunFrames(1);
    const glm::quat held = sign.Rotation();
    EXPECT_NEAR(world.Runtime().FindByName("Sign")->GetComponent<game::FreezeRotation>()->angle.y,
                30.0f, 1e-3f);

    // Knocked over: a spin and a push, and the next frame it is back.
    engine::Rigidbody& body = *sign.GetComponent<engine::Rigidbody>();
    body.SetAngularVelocity({6.0f, 0.0f, 4.0f});
    world.RunFrames(10);
    // A quaternion and its negation are the same rotation, hence the absolute value: a dot product
    // of 1 or -1 means no change.
    EXPECT_NEAR(std::abs(glm::dot(sign.Rotation(), held)), 1.0f, 1e-4f);
}

TEST(LevelBehavioursTest, CarLockedShowsTheLockAndSwitchesTheThrowableOff) {
    PlayerWorld world;
    engine::GameObject& car = world.AddProp("Car", {5.0f, 0.5f, 5.0f}, 120.0f, 1.5f);
    engine::GameObject& lock = world.Runtime().CreateObject("Lock");
    engine::Image& image = lock.AddComponent<engine::Image>();
    // The image starts disabled so that finding it enabled later proves the component did it.
    image.SetEnabled(false);
    game::CarLocked& locked = car.AddComponent<game::CarLocked>();
    locked.LockedUI = engine::Handle<engine::Image>(image);
    locked.throwbable =
        engine::Handle<game::ThrowbableObject>(car.GetComponent<game::ThrowbableObject>());
    world.RunFrames(1);
    EXPECT_TRUE(image.Enabled());
    EXPECT_FALSE(car.GetComponent<game::ThrowbableObject>()->Enabled());
    // Only the component's enabled state is switched; CanPickUp still answers true.
    EXPECT_TRUE(car.GetComponent<game::ThrowbableObject>()->CanPickUp());
}

}  // namespace
}  // namespace gametest
