/*
 * Checks that bodies, colliders and collision layers written in content files reach the physics
 * world, and that bad names are reported as a ContentError saying where they are. Valid scenes are
 * loaded, simulated for a while and then inspected through components, a raycast or recorded
 * callbacks. Faulty ones are either loaded or only validated, and the error text is searched for
 * the place and the bad name. The layer tests build on the plain physics fixture by also
 * connecting the collision world to the library.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/CollisionMatrixAsset.h"
#include "engine/content/components/PhysicsComponents.h"
#include "engine/physics/CallbackRecorder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"

namespace physicstest {
namespace {

using engine::CollisionMatrix;
using engine::GameObject;
using engine::RigidbodyConstraints;
using nlohmann::json;
using ::testing::HasSubstr;

class PhysicsContentTest : public PhysicsTest {
protected:
    PhysicsContentTest() {
        engine::RegisterPhysicsComponents(_registry);
        _scenes.BuildScenesFrom(_content);
    }

    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content{_runtime, _registry};
};

TEST_F(PhysicsContentTest, SceneFilesDeclareBodiesAndColliders) {
    // Both floor triangles wind so that their normals point up: for 0, 2, 1 the cross product of
    // (20, 0, 20) and (20, 0, 0) is (0, 400, 0). Reversing the indices would turn the floor's face
    // downwards.
    _content.AddScene("Yard", json::parse(R"({ "objects": [
      { "name": "Floor", "components": [
          { "type": "MeshCollider",
            "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
            "triangles": [0, 2, 1, 0, 3, 2] } ] },
      { "name": "Crate", "position": [0, 3, 0], "components": [
          { "type": "Rigidbody", "mass": 2.5, "drag": 0.5, "angularDrag": 0.1,
            "useGravity": true, "isKinematic": false,
            "constraints": ["FreezeRotationX", "FreezeRotationZ", "FreezePositionX"] },
          { "type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0] } ] },
      { "name": "Zone", "position": [5, 0, 0], "components": [
          { "type": "SphereCollider", "isTrigger": true, "radius": 2 } ] },
      { "name": "Post", "position": [-5, 0, 0], "components": [
          { "type": "CapsuleCollider", "radius": 0.3, "height": 3, "center": [0, 1.5, 0] } ] }
    ] })"));

    Scenes(_runtime).LoadSceneImmediately("Yard");
    // Gives the crate, which starts at y 3, time to fall and settle before its height is read.
    RunSeconds(3.0f);

    GameObject* crate = _runtime.FindByName("Crate");
    ASSERT_NE(crate, nullptr);
    const engine::Rigidbody& body = BodyOf(*crate);
    EXPECT_FLOAT_EQ(body.Mass(), 2.5f);
    EXPECT_FLOAT_EQ(body.Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 0.1f);
    // The names in the file's list are combined as flags, and equality also rules out a constraint
    // the file did not ask for.
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeRotationX |
                                      RigidbodyConstraints::FreezeRotationZ |
                                      RigidbodyConstraints::FreezePositionX);
    // The box is 2 high and centred 1 above the object, so its underside is at the object's own
    // position. Resting on the floor at y 0 therefore means a position of y 0, not 1.
    EXPECT_NEAR(crate->Position().y, 0.0f, 0.02f) << "it rests on the mesh floor";
    EXPECT_EQ(crate->GetComponent<engine::BoxCollider>()->Size(), glm::vec3(1, 2, 1));

    const auto* zone = _runtime.FindByName("Zone")->GetComponent<engine::SphereCollider>();
    EXPECT_TRUE(zone->IsTrigger());
    EXPECT_FLOAT_EQ(zone->Radius(), 2.0f);
    const auto* post = _runtime.FindByName("Post")->GetComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(post->Height(), 3.0f);
    // A height of 3 centred at y 1.5 spans 0 to 3, so the height includes the round caps.
    EXPECT_NEAR(post->Bounds().max.y, 3.0f, 1e-4f);
    // The ray runs from y 10 down to y -10 and would also cross the floor at y 0, so hitting Post
    // at y 3 shows that the nearest collider is returned.
    auto onPost = _world.Raycast({-5, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(onPost.has_value());
    EXPECT_EQ(onPost->object->Name(), "Post");
    EXPECT_NEAR(onPost->point.y, 3.0f, 1e-3f);
}

TEST_F(PhysicsContentTest, AnUnknownConstraintIsAContentError) {
    _content.AddScene("Broken", json::parse(R"({ "objects": [
      { "name": "Crate", "components": [
          { "type": "Rigidbody", "constraints": ["FreezePositionW"] } ] } ] })"));

    try {
        Scenes(_runtime).LoadSceneImmediately("Broken");
        FAIL() << "the scene loaded";
    } catch (const engine::ContentError& error) {
        // The message has to give both the field and the rejected value, so that an author can
        // find the entry in the list.
        EXPECT_THAT(error.what(), HasSubstr("constraints"));
        EXPECT_THAT(error.what(), HasSubstr("FreezePositionW"));
    }
}

// The layers file and the colliders' layer names.
class CollisionLayerContentTest : public PhysicsContentTest {
protected:
    // This runs before a test adds its layers file, so the file's contents can only be read after
    // this call.
    CollisionLayerContentTest() { engine::UseContentLayers(_world, _content); }
};

TEST_F(CollisionLayerContentTest, TheLayersFileAndTheCollidersLayersComeFromContent) {
    // Catch lists Player alone. Hero and Crate both overlap the Reach trigger, each 0.5 from its
    // centre with a trigger radius of 1, so the layers alone decide which one is noticed.
    _content.AddAsset("physics", "layers", json::parse(R"({ "meets": { "Catch": ["Player"] } })"));
    _content.AddScene("Yard", json::parse(R"({ "objects": [
      { "name": "Reach", "position": [0, 5, 0], "components": [
          { "type": "SphereCollider", "isTrigger": true, "layer": "Catch", "radius": 1 },
          { "type": "CallbackRecorder" } ] },
      { "name": "Hero", "position": [0, 5, 0.5], "components": [
          { "type": "Rigidbody", "useGravity": false },
          { "type": "SphereCollider", "layer": "Player", "radius": 0.5 } ] },
      { "name": "Crate", "position": [0, 5, -0.5], "components": [
          { "type": "Rigidbody", "useGravity": false },
          { "type": "SphereCollider", "radius": 0.5 } ] } ] })"));
    // The scene already names this type, but registering it now is soon enough because the
    // component is not created until the load below.
    _registry.Register<CallbackRecorder>("CallbackRecorder");

    Scenes(_runtime).LoadSceneImmediately("Yard");
    RunSeconds(0.1f);

    GameObject* reach = _runtime.FindByName("Reach");
    ASSERT_NE(reach, nullptr);
    // ElementsAre demands exactly this one entry: an event from Crate, or a second one from Hero,
    // would fail the test.
    EXPECT_THAT(reach->GetComponent<CallbackRecorder>()->events,
                ::testing::ElementsAre("TriggerEnter:Hero"));
}

// One faulty piece of content and the fragments its error message must contain.
struct BadLayerCase {
    const char* name;
    // Null means that no layers file is added for the case.
    const char* layersFile;
    // Raw JSON text pasted into the scene, so a name carries its own quotes while a bare 3 becomes
    // a number.
    const char* colliderLayer;
    std::vector<std::string> expected;
};

TEST_F(CollisionLayerContentTest, AnUnknownLayerNameIsOneLocatedError) {
    // The first case expects "Catch" in the message without adding a layers file, so the known
    // names must be offered even then. In the last case the list under "Ghost" is empty, which
    // leaves the key as the only thing to reject.
    const BadLayerCase cases[] = {
        {"in a collider", nullptr, "\"Cacth\"", {"Crate", "layer", "Cacth", "Catch"}},
        {"not a name", nullptr, "3", {"Crate", "layer", "3"}},
        {"in the layers file",
         R"({ "meets": { "Catch": ["Playr"] } })",
         "\"Catch\"",
         {"physics/layers.json", "meets.Catch", "Playr"}},
        {"a layer key in the layers file",
         R"({ "meets": { "Ghost": [] } })",
         "\"Catch\"",
         {"physics/layers.json", "Ghost"}},
    };
    for (const BadLayerCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new library for each case keeps one case's layers file and scene from reaching the
        // next.
        engine::ContentLibrary content(_runtime, _registry);
        _scenes.BuildScenesFrom(content);
        if (test.layersFile != nullptr) {
            content.AddAsset("physics", "layers", json::parse(test.layersFile));
        }
        // The fixture connected only its own library to the collision world, so this one is told
        // about the asset kind here.
        content.RegisterAssetKind<CollisionMatrix>();
        content.AddScene("Broken", json::parse(std::string(R"({ "objects": [
          { "name": "Crate", "components": [
              { "type": "BoxCollider", "layer": )") +
                                               test.colliderLayer + " } ] } ] }"));

        try {
            // Validation alone must find the fault; the scene is never loaded. FAIL would leave
            // the whole test, so cases after an accepted one would not run.
            content.ValidateAll();
            FAIL() << "the content passed";
        } catch (const engine::ContentError& error) {
            for (const std::string& part : test.expected) {
                EXPECT_THAT(error.what(), HasSubstr(part));
            }
        }
    }
}

}  // namespace
}  // namespace physicstest
