/*
 * Loads a small yard from scene JSON and checks that the NavMeshAgent in it has the values the
 * file gave and stands on the navigation mesh. The fixture adds a physics world to the runtime,
 * and the test registers both the physics and the navigation components, since the floor is a
 * BoxCollider and the agent needs that floor baked.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/components/NavigationComponents.h"
#include "engine/content/components/PhysicsComponents.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationTest.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {
namespace {

using engine::NavMeshAgent;

// Physics running, so that the navigation bakes the colliders a scene file declares.
class NavigationContentTest : public NavigationTest {
protected:
    NavigationContentTest() { _runtime.AddService(_physics); }
    // This body runs before _physics is destroyed, so the runtime lets go of the service while it
    // is still alive.
    ~NavigationContentTest() override { _runtime.RemoveService(_physics); }

    // Like the navigation world: removed and destroyed before the runtime.
    engine::PhysicsWorld _physics{_runtime};
};

TEST_F(NavigationContentTest, ContentFilesSetTheAgentsFields) {
    engine::ComponentRegistry registry;
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterNavigationComponents(registry);
    engine::ContentLibrary content(_runtime, registry);
    _scenes.BuildScenesFrom(content);
    // The floor is 1 thick and centred at y -0.5, so its top is at y 0. The hound's position is at
    // y 1 with a baseOffset of 1, which puts its foot at 1 - 1 = 0, on that surface.
    content.AddScene("Yard", nlohmann::json::parse(R"({ "objects": [
      { "name": "Floor", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "Hound", "position": [0, 1, 0], "components": [
          { "type": "NavMeshAgent", "speed": 6, "acceleration": 20, "angularSpeed": 360,
            "stoppingDistance": 1.5, "radius": 0.4, "height": 1.2, "baseOffset": 1 } ] }
    ] })"));
    Scenes(_runtime).LoadSceneImmediately("Yard");
    const NavMeshAgent* hound = _runtime.FindByName("Hound")->GetComponent<NavMeshAgent>();
    ASSERT_NE(hound, nullptr);
    EXPECT_FLOAT_EQ(hound->Speed(), 6.0f);
    EXPECT_FLOAT_EQ(hound->Acceleration(), 20.0f);
    EXPECT_FLOAT_EQ(hound->AngularSpeed(), 360.0f);
    EXPECT_FLOAT_EQ(hound->StoppingDistance(), 1.5f);
    EXPECT_FLOAT_EQ(hound->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(hound->Height(), 1.2f);
    EXPECT_FLOAT_EQ(hound->baseOffset, 1.0f);
    EXPECT_TRUE(hound->IsOnNavMesh());
}

}  // namespace
}  // namespace enginetest
