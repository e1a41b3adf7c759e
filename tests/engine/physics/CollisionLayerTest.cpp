/*
 * Sends balls and boxes against triggers and the ground while a collision matrix decides which
 * layers notice each other. A test gives the matrix to the world, puts colliders on layers, runs
 * frames and reads the recorded callbacks. The table test builds a separate runtime and world for
 * each row, while the others share the fixture's world. The last fixture takes the matrix from
 * content instead of setting it directly, to show what happens when that content is broken.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CallbackRecorder.h"
#include "PhysicsTest.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/CollisionMatrixAsset.h"
#include "engine/content/components/PhysicsComponents.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"

namespace physicstest {
namespace {

using engine::CollisionLayer;
using engine::CollisionMatrix;
using engine::GameObject;
using engine::Rigidbody;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The game's own rule: a catch volume notices the player and nothing else.
CollisionMatrix CatchMeetsOnlyThePlayer() {
    CollisionMatrix matrix;
    // The second argument is a set of layer bits. Restricting one side is enough: nothing is set
    // for Enemy, yet the cases below expect Catch and Enemy not to meet. Pairs without Catch are
    // left as they were, so Default still meets Enemy.
    matrix.MeetOnly(CollisionLayer::Catch, CollisionMatrix::BitOf(CollisionLayer::Player));
    return matrix;
}

// Adds a moving ball to the shared physics fixture, for tests that need a body at a known place at
// a known time.
class CollisionLayerTest : public PhysicsTest {
protected:
    // A ball on `layer` that flies through the point at x, y = 5 without gravity.
    Rigidbody& FlyingBall(const std::string& name, float x, CollisionLayer layer) {
        GameObject& ball = _runtime.CreateObject(name);
        // Starting 3 m short at 6 m/s, the ball's centre reaches x after 0.5 s. Tests that stop
        // partway rely on this timing.
        ball.SetPosition({x - 3.0f, 5.0f, 0.0f});
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        ball.AddComponent<engine::SphereCollider>().SetLayer(layer);
        body.SetUseGravity(false);
        body.SetVelocity({6.0f, 0.0f, 0.0f});
        return body;
    }
};

// One row of the trigger table. Without `useMatrix` the world keeps its default, in which Catch
// meets Default too. `triggerOnBody` chooses between a trigger on a kinematic body and a static
// one, and `entered` stands for both the enter and the exit.
struct TriggerCase {
    const char* name;
    bool useMatrix;
    bool triggerOnBody;
    CollisionLayer triggerLayer;
    CollisionLayer ballLayer;
    bool entered;
};

TEST_F(CollisionLayerTest, ATriggerHearsOnlyOfLayersItMeets) {
    const TriggerCase cases[] = {
        {"catch on a body, player", true, true, CollisionLayer::Catch, CollisionLayer::Player,
         true},
        {"catch on a body, enemy", true, true, CollisionLayer::Catch, CollisionLayer::Enemy, false},
        {"catch on a body, prop", true, true, CollisionLayer::Catch, CollisionLayer::Default,
         false},
        {"static catch, player", true, false, CollisionLayer::Catch, CollisionLayer::Player, true},
        {"static catch, enemy", true, false, CollisionLayer::Catch, CollisionLayer::Enemy, false},
        {"zone, enemy", true, false, CollisionLayer::Default, CollisionLayer::Enemy, true},
        {"no matrix: catch, prop", false, true, CollisionLayer::Catch, CollisionLayer::Default,
         true},
    };
    for (const TriggerCase& test : cases) {
        SCOPED_TRACE(test.name);
        // These locals replace the fixture's runtime and world for one row, so no pair or object
        // carries over. The world and the scenes are declared after the runtime they refer to and
        // are therefore destroyed before it.
        engine::Runtime runtime;
        engine::SceneManager scenes(runtime);
        engine::PhysicsWorld world(runtime);
        runtime.AddService(world);
        if (test.useMatrix) {
            world.SetLayers(CatchMeetsOnlyThePlayer());
        }
        GameObject& volume = runtime.CreateObject("Volume");
        volume.SetPosition({0.0f, 5.0f, 0.0f});
        if (test.triggerOnBody) {
            // Kinematic, so that gravity does not pull the volume out of the ball's path.
            volume.AddComponent<Rigidbody>().SetKinematic(true);
        }
        auto& shape = volume.AddComponent<engine::SphereCollider>();
        shape.SetTrigger(true);
        shape.SetLayer(test.triggerLayer);
        CallbackRecorder& log = volume.AddComponent<CallbackRecorder>();
        GameObject& ball = runtime.CreateObject("Ball");
        ball.SetPosition({-3.0f, 5.0f, 0.0f});
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        ball.AddComponent<engine::SphereCollider>().SetLayer(test.ballLayer);
        body.SetUseGravity(false);
        body.SetVelocity({6.0f, 0.0f, 0.0f});

        // Two spheres of radius 0.5 touch from x = -1 to x = 1. The ball covers the 4 m from -3 to
        // 1 in about 0.67 s, and the frames must last longer than that for the exit to be seen.
        for (int frame = 0; frame < 60; ++frame) {
            runtime.RunFrame(FrameSeconds);
        }

        EXPECT_EQ(log.Count("TriggerEnter:Ball"), test.entered ? 1 : 0);
        EXPECT_EQ(log.Count("TriggerExit:Ball"), test.entered ? 1 : 0);
        // The objects go while the world is still registered. The world is then taken off the
        // runtime, since it is destroyed first and the runtime must not keep a service that is
        // gone.
        scenes.UnloadAll();
        runtime.RemoveService(world);
    }
}

// Both boxes drop 0.5 m to the ground, and only the layer differs. Enemy is limited to Player
// here, so that box ignores the ground.
TEST_F(CollisionLayerTest, SolidBodiesOnLayersThatDoNotMeetPassThroughEachOther) {
    CollisionMatrix matrix;
    matrix.MeetOnly(CollisionLayer::Enemy, CollisionMatrix::BitOf(CollisionLayer::Player));
    _world.SetLayers(matrix);
    CallbackRecorder& ground = Ground().AddComponent<CallbackRecorder>();
    GameObject& lands = Box("Lands", {-2.0f, 1.0f, 0.0f});
    GameObject& fallsThrough = Box("FallsThrough", {2.0f, 1.0f, 0.0f});
    fallsThrough.GetComponent<engine::BoxCollider>()->SetLayer(CollisionLayer::Enemy);

    RunSeconds(1.0f);

    EXPECT_NEAR(lands.Position().y, 0.5f, 0.05f);
    // One second of free fall is about 4.9 m, from y = 1 to roughly -3.9, well below the limit.
    EXPECT_LT(fallsThrough.Position().y, -2.0f);
    EXPECT_EQ(ground.Count("Collision:Lands"), 1);
    EXPECT_EQ(ground.Count("Collision:FallsThrough"), 0);
    // Rays still see every body, whatever its layer.
    EXPECT_TRUE(_world.Raycast({2.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f).has_value());
}

// The ball touches the 2 m volume from x = -1.5 to x = 1.5, that is from 0.25 s to 0.75 s. The
// layer changes at 0.4 s, with the ball already inside at x = -0.6, so the enter must come from
// the changed layer and not from crossing the edge.
TEST_F(CollisionLayerTest, ALayerChangedInPlayTakesEffectAtTheNextStep) {
    _world.SetLayers(CatchMeetsOnlyThePlayer());
    GameObject& volume = StaticBox("Volume", {0.0f, 5.0f, 0.0f}, glm::vec3(2.0f));
    auto& shape = *volume.GetComponent<engine::BoxCollider>();
    shape.SetTrigger(true);
    shape.SetLayer(CollisionLayer::Catch);
    CallbackRecorder& log = volume.AddComponent<CallbackRecorder>();
    FlyingBall("Ball", 0.0f, CollisionLayer::Default);

    RunSeconds(0.4f);
    EXPECT_THAT(log.events, IsEmpty());
    shape.SetLayer(CollisionLayer::Default);
    // Ends at 0.6 s with the ball at x = 0.6, still inside.
    RunSeconds(0.2f);

    EXPECT_EQ(log.Count("TriggerEnter:Ball"), 1);
}

// Connects the fixture's world to a content library. `_registry` must stay declared before
// `_content`, which is constructed with a reference to it.
class CollisionLayerContentTest : public CollisionLayerTest {
protected:
    CollisionLayerContentTest() {
        engine::RegisterPhysicsComponents(_registry);
        // Runs before a test adds its layers asset, so the matrix has to be picked up later than
        // this call.
        engine::UseContentLayers(_world, _content);
        _scenes.BuildScenesFrom(_content);
    }

    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
};

TEST_F(CollisionLayerContentTest, ABrokenLayersFileInPlayIsLoggedAndEverythingMeets) {
    // Had this file been accepted, Catch would meet only the player and the Default ball would
    // pass unnoticed. The enter event below therefore shows that the whole file was dropped in
    // favour of a matrix where everything meets.
    _content.AddAsset("physics", "layers", json::parse(R"({ "meets": { "Catch": "Player" } })"));
    GameObject& volume = StaticBox("Volume", {0.0f, 5.0f, 0.0f}, glm::vec3(2.0f));
    auto& shape = *volume.GetComponent<engine::BoxCollider>();
    shape.SetTrigger(true);
    shape.SetLayer(CollisionLayer::Catch);
    CallbackRecorder& log = volume.AddComponent<CallbackRecorder>();
    FlyingBall("Ball", 0.0f, CollisionLayer::Default);

    RunSeconds(0.6f);

    EXPECT_EQ(log.Count("TriggerEnter:Ball"), 1);
    // Exactly one line may name the file, although many steps run with the broken content in
    // place.
    ASSERT_EQ(std::count_if(_logLines.begin(), _logLines.end(),
                            [](const std::string& line) {
                                return line.find("layers.json") != std::string::npos;
                            }),
              1);
}

}  // namespace
}  // namespace physicstest
