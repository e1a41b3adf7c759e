/*
 * Loads the stress level's JSON description into one shared, read-only layout and answers two
 * questions from it: where the player is after a number of steps, and which prop to throw at which
 * enemy. Both answers depend only on the layout and the arguments, so equal inputs give equal
 * runs. The file is read on the first Get, and the enemy slots are doubled before a caller sees
 * them.
 */
#include "bench/StressLayout.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace bench {

namespace {
glm::vec3 Vec(const nlohmann::json& value) {
    return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

StressLayout::Box ReadBox(const nlohmann::json& box) {
    // A box without pos or half makes at throw and stops the load; the yaw may be left out and is
    // then 0.
    return {Vec(box.at("pos")), Vec(box.at("half")), box.value("yaw_deg", 0.0f)};
}

StressLayout Read() {
    std::ifstream file(TOSSFALL_BENCH_DATA "/stress-layout.json");
    if (!file) {
        throw std::runtime_error("cannot open " TOSSFALL_BENCH_DATA "/stress-layout.json");
    }
    // Malformed JSON throws here, and a missing key or a wrong type throws below, so apart from
    // the yaw the header's defaults never stand in for a value the file lacks.
    const nlohmann::json json = nlohmann::json::parse(file);
    StressLayout layout;
    layout.floor = ReadBox(json.at("floor"));
    for (const auto& wall : json.at("walls")) {
        layout.walls.push_back(ReadBox(wall));
    }
    for (const auto& obstacle : json.at("obstacles")) {
        layout.obstacles.push_back(ReadBox(obstacle));
    }
    for (const auto& prop : json.at("props")) {
        layout.props.push_back(
            {Vec(prop.at("pos")), prop.at("size").get<float>(), prop.at("mass").get<float>()});
    }
    for (const auto& slot : json.at("enemy_slots")) {
        layout.enemySlots.push_back(Vec(slot));
    }
    layout.groups = json.at("enemy").at("groups").get<int>();
    // The file stops at 400; the rows past it are its slots again, turned half a group's
    // angle about the centre so that they stand between the groups (enemy i + 400 keeps
    // the group of enemy i).
    const float halfGroup = static_cast<float>(M_PI) / static_cast<float>(layout.groups);
    // With 20 groups the turn is 9 degrees, half of the 18 between neighbouring groups. The group
    // is kept because 400 % 20 is 0.
    const float c = std::cos(halfGroup);
    const float s = std::sin(halfGroup);
    // Taken before the loop, which appends to the same vector: testing size() there would never
    // end.
    const std::size_t given = layout.enemySlots.size();
    for (std::size_t i = 0; i < given; ++i) {
        const glm::vec3 slot = layout.enemySlots[i];
        layout.enemySlots.emplace_back(c * slot.x - s * slot.z, slot.y, s * slot.x + c * slot.z);
    }
    layout.capsuleRadius = json.at("capsule").at("radius").get<float>();
    layout.capsuleCylinderHeight = json.at("capsule").at("height").get<float>();
    layout.enemySpeed = json.at("enemy").at("speed").get<float>();
    layout.circleRadius = json.at("player").at("circle_radius").get<float>();
    layout.playerSpeed = json.at("player").at("speed").get<float>();
    layout.startAngle = json.at("player").at("start_angle").get<float>();
    layout.throwEveryTicks = json.at("throw").at("every_ticks").get<int>();
    layout.throwImpulse = json.at("throw").at("impulse").get<float>();
    layout.pickRadius = json.at("throw").at("pick_radius").get<float>();
    layout.gravity = json.at("gravity").get<float>();
    layout.physicsFps = json.at("physics_fps").get<int>();
    const nlohmann::json& navmesh = json.at("navmesh");
    layout.navmesh.agentRadius = navmesh.at("agent_radius").get<float>();
    layout.navmesh.agentHeight = navmesh.at("agent_height").get<float>();
    layout.navmesh.cellSize = navmesh.at("cell_size").get<float>();
    layout.navmesh.cellHeight = navmesh.at("cell_height").get<float>();
    layout.navmesh.maxClimb = navmesh.at("agent_max_climb").get<float>();
    layout.navmesh.maxSlopeDegrees = navmesh.at("agent_max_slope").get<float>();
    return layout;
}
}  // namespace

const StressLayout& StressLayout::Get() {
    // The first caller pays for the read and concurrent first callers wait for it. If Read throws,
    // nothing is kept and the next call tries again.
    static const StressLayout layout = Read();
    return layout;
}

glm::vec3 StressLayout::PlayerAt(int steps) const {
    // At 12 m/s on a 15 m circle the player turns 0.8 radians a second, so 50 steps at 50 per
    // second add 0.8. Working from the step count, not a running sum, keeps rounding errors from
    // building up.
    const float angle = startAngle + playerSpeed / circleRadius * static_cast<float>(steps) /
                                         static_cast<float>(physicsFps);
    return {circleRadius * std::cos(angle), 0.0f, circleRadius * std::sin(angle)};
}

ThrowChoice ChooseThrow(const StressLayout& layout, const glm::vec3& player,
                        const std::vector<glm::vec3>& props,
                        const std::vector<glm::vec3>& liveEnemyCentres) {
    ThrowChoice choice;
    // Both searches compare squared distances, which keeps the order without roots. Starting at
    // the squared radius makes it the limit: for 8 m that is 64, and a prop 6 m off in x and 5 m
    // in z gives 61 and qualifies.
    float nearestProp = layout.pickRadius * layout.pickRadius;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const float dx = props[i].x - player.x;
        const float dz = props[i].z - player.z;
        const float distance = dx * dx + dz * dz;
        // A prop exactly at the radius counts, and on a tie the later prop wins; among enemies the
        // earlier one does.
        if (distance <= nearestProp) {
            nearestProp = distance;
            choice.prop = static_cast<int>(i);
        }
    }
    if (choice.prop < 0) {
        return choice;
    }
    const glm::vec3 from = props[static_cast<std::size_t>(choice.prop)];
    float nearestEnemy = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < liveEnemyCentres.size(); ++i) {
        // Measured from the chosen prop, not the player, and with height included.
        const glm::vec3 offset = liveEnemyCentres[i] - from;
        const float distance = glm::dot(offset, offset);
        if (distance < nearestEnemy) {
            nearestEnemy = distance;
            choice.enemy = static_cast<int>(i);
        }
    }
    // Without a live enemy the prop is dropped too, so either both indices are set or neither is.
    if (choice.enemy < 0) {
        choice.prop = -1;
    }
    return choice;
}

}  // namespace bench
