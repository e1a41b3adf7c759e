// Navigation on the largest level (bench/stress-layout.json): baking its mesh, and one
// crowd update with 100 and with 500 agents chasing the player round its circle.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavigationWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

// Parsed once, on the first call, and shared by reference afterwards. A missing file or malformed
// JSON throws.
const nlohmann::json& Layout() {
    static const nlohmann::json layout = [] {
        std::ifstream file(TOSSFALL_BENCH_DATA "/stress-layout.json");
        if (!file) {
            throw std::runtime_error("cannot open " TOSSFALL_BENCH_DATA "/stress-layout.json");
        }
        return nlohmann::json::parse(file);
    }();
    return layout;
}

// Reads the first three elements as x, y and z; at() throws if one is missing.
glm::vec3 Vec(const nlohmann::json& value) {
    return glm::vec3(value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>());
}

// Floor, walls and obstacles as boxes, as the level's static colliders would give them.
engine::NavGeometry LevelGeometry() {
    const nlohmann::json& layout = Layout();
    engine::NavGeometry geometry;
    geometry.AddBox(Vec(layout.at("floor").at("pos")), Vec(layout.at("floor").at("half")));
    for (const auto& wall : layout.at("walls")) {
        geometry.AddBox(Vec(wall.at("pos")), Vec(wall.at("half")));
    }
    for (const auto& obstacle : layout.at("obstacles")) {
        // The angle is optional and given in degrees, while angleAxis wants radians. Without it
        // the box stays aligned to the axes, like the floor and walls.
        const float yaw = glm::radians(obstacle.value("yaw_deg", 0.0f));
        geometry.AddBox(Vec(obstacle.at("pos")), Vec(obstacle.at("half")),
                        glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    return geometry;
}

// Every value is required: a key missing from the layout throws instead of leaving a default in
// place.
engine::NavMeshSettings LayoutSettings() {
    const nlohmann::json& navmesh = Layout().at("navmesh");
    engine::NavMeshSettings settings;
    settings.agentRadius = navmesh.at("agent_radius").get<float>();
    settings.agentHeight = navmesh.at("agent_height").get<float>();
    settings.cellSize = navmesh.at("cell_size").get<float>();
    settings.cellHeight = navmesh.at("cell_height").get<float>();
    settings.maxClimb = navmesh.at("agent_max_climb").get<float>();
    settings.maxSlopeDegrees = navmesh.at("agent_max_slope").get<float>();
    return settings;
}

// Takes its own copy because nth_element reorders the samples. An even count gives the upper of
// the two middle values: 4, 1, 3, 2 yields 3, not 2.5.
double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

void BakeLargestLevel(benchmark::State& state) {
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::NavigationWorld world(runtime, LayoutSettings());
    // Built once outside the loop, so the samples hold the bake alone and not the reading of the
    // layout.
    const engine::NavGeometry geometry = LevelGeometry();
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool baked = world.Bake(geometry);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!baked) {
            state.SkipWithError("the level did not bake");
            break;
        }
    }
    state.counters["median_ms"] = Median(milliseconds);
    // The mesh is only asked for its polygons if there is one; after a failed bake the count can
    // be 0.
    state.counters["polygons"] = world.HasMesh() ? world.Mesh()->PolygonCount() : 0;
}
BENCHMARK(BakeLargestLevel)->Unit(benchmark::kMillisecond);

// One frame's crowd update, every enemy re-aimed at the player first as the game does
// each physics step; 10 s of play after a second's warm-up, so that the enemies are on
// the move and bunching up behind the player.
void CrowdUpdate(benchmark::State& state) {
    const nlohmann::json& layout = Layout();
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    engine::NavigationWorld world(runtime, LayoutSettings());
    runtime.AddService(world);
    if (!world.Bake(LevelGeometry())) {
        state.SkipWithError("the level did not bake");
        return;
    }
    const nlohmann::json& slots = layout.at("enemy_slots");
    const float capsuleRadius = layout.at("capsule").at("radius").get<float>();
    const float capsuleHalfHeight = 0.5f * layout.at("capsule").at("height").get<float>();
    const auto agentCount = static_cast<std::size_t>(state.range(0));
    std::vector<engine::NavMeshAgent*> agents;
    for (std::size_t i = 0; i < agentCount; ++i) {
        // More enemies than slots: the rest start a little beside the first ones.
        glm::vec3 position = Vec(slots.at(i % slots.size()));
        // Integer division gives the row. With 40 slots, agent 85 takes slot 5 in row 2 and is
        // shifted by 2.4 along z.
        position.z += 1.2f * static_cast<float>(i / slots.size());
        engine::GameObject& enemy = runtime.CreateObject("Enemy");
        enemy.SetPosition(position);
        engine::NavMeshAgent& agent = enemy.AddComponent<engine::NavMeshAgent>();
        agent.speed = layout.at("enemy").at("speed").get<float>();
        agent.radius = capsuleRadius;
        // Distance from the capsule's centre to its lowest point: half the cylinder plus one cap.
        // A radius of 0.5 and a height of 1 give 1.
        agent.baseOffset = capsuleRadius + capsuleHalfHeight;
        agents.push_back(&agent);
    }

    const float circleRadius = layout.at("player").at("circle_radius").get<float>();
    // Speed along the circle divided by its radius gives radians per second, so 6 over 12 is 0.5.
    const float angularSpeed = layout.at("player").at("speed").get<float>() / circleRadius;
    constexpr float Frame = 1.0f / 60.0f;
    float angle = layout.at("player").at("start_angle").get<float>();
    // Moves the player on by one frame and sends every agent to the new spot. The angle is
    // captured by reference, so the measured frames carry on from where the warm-up stopped.
    const auto chase = [&] {
        angle += angularSpeed * Frame;
        const glm::vec3 player(circleRadius * std::cos(angle), 0.0f,
                               circleRadius * std::sin(angle));
        for (engine::NavMeshAgent* agent : agents) {
            agent->SetDestination(player);
        }
    };
    // Sixty frames of a sixtieth of a second make up the warm-up; none of them is timed.
    for (int frame = 0; frame < 60; ++frame) {
        chase();
        world.UpdateAgents(Frame);
    }

    std::vector<double> updates;
    std::vector<double> retargets;
    // The clock is read between aiming and updating, so the two costs are kept apart. Only the
    // update becomes the iteration's time; aiming shows up in its own counter.
    for (auto _ : state) {
        const auto start = Clock::now();
        chase();
        const auto aimed = Clock::now();
        world.UpdateAgents(Frame);
        const auto done = Clock::now();
        // The library expects seconds here, while the samples kept for the medians are in
        // milliseconds.
        state.SetIterationTime(std::chrono::duration<double>(done - aimed).count());
        updates.push_back(std::chrono::duration<double, std::milli>(done - aimed).count());
        retargets.push_back(std::chrono::duration<double, std::milli>(aimed - start).count());
    }
    // A median is barely moved by a few slow frames, unlike the mean the library reports.
    state.counters["median_ms"] = Median(updates);
    state.counters["retarget_median_ms"] = Median(retargets);
    state.counters["agents"] = static_cast<double>(agentCount);
}
// The fixed 600 iterations make both agent counts cover the same stretch of the chase; otherwise
// the library would choose a count by speed. Manual time makes it use the value set in the loop.
BENCHMARK(CrowdUpdate)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
