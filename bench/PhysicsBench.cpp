// One physics step of the stress layout: 300 dynamic boxes and 50 upright capsules on a
// walled floor, every body kept awake as in the thick of a fight.
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Both counts are read as plain indices into the layout's arrays, so the JSON must list at least
// 300 props and 50 enemy slots; a const json array does not check its bounds.
constexpr int BoxCount = 300;
constexpr int CapsuleCount = 50;

glm::vec3 Vector(const nlohmann::json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Places one box with a collider and no Rigidbody, unlike the props and capsules. The layout
// stores half extents, so they are doubled: a half of 10 becomes a size of 20.
void StaticBox(engine::Runtime& runtime, const nlohmann::json& box) {
    engine::GameObject& object = runtime.CreateObject("Static");
    object.SetPosition(Vector(box["pos"]));
    object.AddComponent<engine::BoxCollider>().SetSize(Vector(box["half"]) * 2.0f);
}

// The layout's bodies; false when the file cannot be read.
bool BuildLayout(engine::Runtime& runtime, std::vector<engine::Rigidbody*>& bodies) {
    std::ifstream file(TOSSFALL_BENCH_DATA "/stress-layout.json");
    if (!file) {
        return false;
    }
    // Malformed JSON throws here; only a file that fails to open gives the false return.
    const nlohmann::json layout = nlohmann::json::parse(file);
    StaticBox(runtime, layout["floor"]);
    for (const nlohmann::json& wall : layout["walls"]) {
        StaticBox(runtime, wall);
    }
    for (int i = 0; i < BoxCount; ++i) {
        const nlohmann::json& prop = layout["props"][i];
        engine::GameObject& object = runtime.CreateObject("Prop");
        object.SetPosition(Vector(prop["pos"]));
        engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
        body.SetMass(prop["mass"].get<float>());
        object.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(prop["size"].get<float>()));
        // The pointers are borrowed: the objects are made through the runtime, which must outlive
        // the list.
        bodies.push_back(&body);
    }
    for (int i = 0; i < CapsuleCount; ++i) {
        engine::GameObject& object = runtime.CreateObject("Enemy");
        object.SetPosition(Vector(layout["enemy_slots"][i]));
        engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
        // Rotation is frozen so that the capsules stay upright when boxes push them.
        body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        engine::CapsuleCollider& capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        bodies.push_back(&body);
    }
    return true;
}

void PhysicsStep(benchmark::State& state) {
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::PhysicsWorld world(runtime);
    // The world is declared after the runtime and so is destroyed before it. Both ways out of the
    // function therefore remove the service first.
    runtime.AddService(world);
    std::vector<engine::Rigidbody*> bodies;
    if (!BuildLayout(runtime, bodies)) {
        state.SkipWithError("cannot read stress-layout.json");
        runtime.RemoveService(world);
        return;
    }
    // Let the capsules settle and the contacts form before timing.
    for (int i = 0; i < 25; ++i) {
        world.StepWorld(runtime, engine::Time::FixedDeltaTime);
    }
    for (auto _ : state) {
        // A settled body may fall asleep and make later steps cheaper, so all are woken before
        // each step. The loop sits inside the timed region, so its cost is part of the figure.
        for (engine::Rigidbody* body : bodies) {
            body->WakeUp();
        }
        world.StepWorld(runtime, engine::Time::FixedDeltaTime);
    }
    state.counters["bodies"] = static_cast<double>(bodies.size());
    runtime.RemoveService(world);
}
// The median over repetitions is the figure to read.
BENCHMARK(PhysicsStep)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
