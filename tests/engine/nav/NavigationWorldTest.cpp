#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/nav/NavigationTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {
namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::NavMeshAgent;
using engine::Rigidbody;
using engine::Scene;

GameObject& AddBox(Scene& scene, const std::string& name, const glm::vec3& position,
                   const glm::vec3& size) {
    GameObject& object = scene.CreateObject(name);
    object.SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize(size);
    return object;
}

// Levels made of colliders, with physics running: the navigation bakes them on load.
class NavigationWorldTest : public NavigationTest {
protected:
    NavigationWorldTest() {
        _runtime.AddService(_physics);
        Scenes(_runtime).RegisterScene("Arena", [](Scene& scene) {
            AddBox(scene, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
            AddBox(scene, "Crate", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
            AddBox(scene, "Zone", {5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f})
                .GetComponent<BoxCollider>()
                ->SetTrigger(true);
            AddBox(scene, "Ball", {-5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f})
                .AddComponent<Rigidbody>();
            AddBox(scene, "Lift", {0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 2.0f})
                .AddComponent<Rigidbody>()
                .SetKinematic(true);
            AddBox(scene, "Hidden", {0.0f, 1.0f, -5.0f}, {2.0f, 2.0f, 2.0f}).SetActive(false);
            GameObject& guard = scene.CreateObject("Guard");
            guard.SetPosition({-8.0f, 0.0f, -8.0f});
            guard.AddComponent<NavMeshAgent>();
        });
        // A second floor east of the arena, loaded on top of it.
        Scenes(_runtime).RegisterScene("Annex", [](Scene& scene) {
            AddBox(scene, "AnnexFloor", {30.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        });
    }
    ~NavigationWorldTest() override { _runtime.RemoveService(_physics); }

    // How far the mesh is from a point on the floor, seen from above; -1 without a mesh.
    float OffMesh(const glm::vec3& point) const {
        const std::optional<glm::vec3> nearest = _world.NearestPoint(point);
        return nearest ? HorizontalDistance(*nearest, point) : -1.0f;
    }

    // Like the navigation world: removed and destroyed before the runtime.
    engine::PhysicsWorld _physics{_runtime};
};

TEST_F(NavigationWorldTest, LoadingALevelBakesItsStaticSolidCollidersOnly) {
    Scenes(_runtime).LoadSceneImmediately("Arena");
    ASSERT_TRUE(_world.HasMesh());
    struct Spot {
        const char* what;
        glm::vec3 at;
        bool open;
    };
    for (const Spot& spot : {Spot{"static crate", {0.0f, 0.0f, 0.0f}, false},
                             Spot{"trigger zone", {5.0f, 0.0f, 0.0f}, true},
                             Spot{"dynamic body", {-5.0f, 0.0f, 0.0f}, true},
                             Spot{"kinematic body", {0.0f, 0.0f, 5.0f}, true},
                             Spot{"inactive object", {0.0f, 0.0f, -5.0f}, true}}) {
        const float off = OffMesh(spot.at);
        if (spot.open) {
            EXPECT_LT(off, 0.05f) << spot.what;
        } else {
            // The crate's 1 m half width and the agent's radius.
            EXPECT_NEAR(off, 1.5f, 0.3f) << spot.what;
        }
    }
    // The level's own agent was made before the bake and stands on the mesh at once.
    NavMeshAgent* guard = _runtime.FindByName("Guard")->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(guard->IsOnNavMesh());
    EXPECT_TRUE(guard->SetDestination({8.0f, 0.0f, 8.0f}));
}

TEST_F(NavigationWorldTest, LoadsAndUnloadsRebakeWhatIsLoaded) {
    Scenes(_runtime).LoadSceneImmediately("Arena");
    NavMeshAgent* guard = _runtime.FindByName("Guard")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(guard->SetDestination({8.0f, 0.0f, 8.0f}));
    EXPECT_GT(OffMesh({30.0f, 0.0f, 0.0f}), 10.0f);

    Scenes(_runtime).LoadSceneAsync("Annex");
    RunFrames(2);
    EXPECT_LT(OffMesh({30.0f, 0.0f, 0.0f}), 0.05f);
    EXPECT_LT(OffMesh({-8.0f, 0.0f, 8.0f}), 0.05f);
    // The rebake kept the guard on its way.
    EXPECT_TRUE(guard->IsOnNavMesh());
    EXPECT_TRUE(guard->HasPath());
    EXPECT_TRUE(RunUntil([&] { return !guard->HasPath(); }, 10.0f));
    EXPECT_LT(HorizontalDistance(guard->GetGameObject().Position(), {8.0f, 0.0f, 8.0f}), 0.1f);

    Scenes(_runtime).UnloadSceneAsync("Arena");
    RunFrames(2);
    ASSERT_TRUE(_world.HasMesh());
    EXPECT_GT(OffMesh({-8.0f, 0.0f, 0.0f}), 10.0f);

    Scenes(_runtime).UnloadSceneAsync("Annex");
    RunFrames(2);
    EXPECT_FALSE(_world.HasMesh());
    EXPECT_TRUE(_logged.empty()) << _logged.front();
}

// A body standing on the arena floor with an agent: a 1 × 2 × 1 box whose centre is 1 m
// up, floating a hair above the floor without gravity so that nothing but the agent and
// the test changes its velocity.
class NavMeshAgentBodyTest : public NavigationWorldTest {
protected:
    NavMeshAgentBodyTest() {
        Scenes(_runtime).LoadSceneImmediately("Arena");
        GameObject& runner = _runtime.CreateObject("Runner");
        runner.SetPosition({-8.0f, 1.05f, 8.0f});
        _body = &runner.AddComponent<Rigidbody>();
        _body->SetUseGravity(false);
        runner.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 1.0f});
        _agent = &runner.AddComponent<NavMeshAgent>();
        _agent->baseOffset = 1.05f;
        RunFrames(1);
    }

    Rigidbody* _body = nullptr;
    NavMeshAgent* _agent = nullptr;
};

TEST_F(NavMeshAgentBodyTest, AMovingAgentGivesItsVelocityToTheBodyAndStopsIt) {
    ASSERT_TRUE(_agent->SetDestination({8.0f, 0.0f, 8.0f}));
    RunSeconds(1.0f);
    const glm::vec3 velocity = _body->Velocity();
    EXPECT_NEAR(velocity.x, _agent->Velocity().x, 0.05f);
    EXPECT_NEAR(velocity.z, _agent->Velocity().z, 0.05f);
    EXPECT_GT(velocity.x, 0.8f * _agent->Speed());
    EXPECT_NEAR(_agent->GetGameObject().Position().y, 1.05f, 1e-3f);

    _agent->SetStopped(true);
    RunFrames(1);
    EXPECT_LT(glm::length(_body->Velocity()), 1e-3f);

    _agent->SetStopped(false);
    EXPECT_TRUE(RunUntil([&] { return !_agent->HasPath(); }, 10.0f));
    EXPECT_LT(HorizontalDistance(_agent->GetGameObject().Position(), {8.0f, 0.0f, 8.0f}), 0.15f);
    EXPECT_LT(glm::length(_body->Velocity()), 1e-3f);
}

TEST_F(NavMeshAgentBodyTest, AnIdleAgentGoesWhereverPhysicsTakesTheBody) {
    // The player's way: the body runs by its velocity, the agent never gets a destination.
    _body->SetVelocity({3.0f, 0.0f, 0.0f});
    RunSeconds(2.0f);
    const glm::vec3 reached = _agent->GetGameObject().Position();
    EXPECT_NEAR(reached.x, -2.0f, 0.2f);
    EXPECT_NEAR(_body->Velocity().x, 3.0f, 1e-3f);

    // The agent came along: a path measured from it starts where the body is.
    _agent->SetStopped(true);
    ASSERT_TRUE(_agent->SetDestination({-2.0f, 0.0f, 2.0f}));
    EXPECT_NEAR(_agent->RemainingDistance(), glm::distance(reached.z, 2.0f), 0.3f);
}

TEST_F(NavMeshAgentBodyTest, ADisabledAgentLeavesTheBodyToPhysics) {
    ASSERT_TRUE(_agent->SetDestination({8.0f, 0.0f, 8.0f}));
    RunSeconds(0.5f);
    _agent->SetEnabled(false);
    _body->SetVelocity({0.0f, 0.0f, -2.0f});
    const glm::vec3 from = _agent->GetGameObject().Position();
    RunSeconds(1.0f);
    EXPECT_NEAR(_body->Velocity().z, -2.0f, 1e-3f);
    EXPECT_NEAR(_agent->GetGameObject().Position().z, from.z - 2.0f, 0.1f);
    EXPECT_NEAR(_agent->GetGameObject().Position().x, from.x, 0.1f);
}

}  // namespace
}  // namespace enginetest
