#include "app/automation/autoplay/ThrowPredictor.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace app {

namespace {

// The physics step of the game.
constexpr float StepSeconds = 0.02f;
constexpr float LongestFlight = 3.0f;
// Bodies are rounder than boxes: a little less reach than the box's half size.
constexpr float ReachAllowance = 0.05f;
// How much nearer or farther the enemy may really be than it looks for a throw to count.
// Real flights fall a little short of the plain ballistic one (contacts at release, the
// solver's damping), so the far side gets more.
constexpr float NearMargin = 0.4f;
constexpr float FarMargin = 0.9f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

}  // namespace

ThrowPredictor::Verdict ThrowPredictor::Predict(const WorldView& view, const glm::vec3& facing,
                                                const SeenEnemy& target) {
    if (!view.carriedBounds) {
        return Verdict::LandsShort;
    }
    const glm::vec3 half = view.carriedBounds->Size() * 0.5f;
    glm::vec3 centre = view.carriedBounds->Center();
    glm::vec3 velocity =
        (facing * view.throwOffset.x + glm::vec3(0.0f, -view.throwOffset.y, 0.0f)) *
        view.throwForce;
    const float reach = target.radius + std::min(half.x, half.z) - ReachAllowance;
    const float floor = std::min(view.playerFeet.y, target.feet.y) - 0.05f;
    const glm::vec2 start = Flat(centre);
    const glm::vec2 along = glm::normalize(Flat(facing));
    float closestAside = 1e9f;
    for (float t = 0.0f; t < LongestFlight; t += StepSeconds) {
        const glm::vec3 feet = target.feet + target.velocity * t;
        const glm::vec2 offset = Flat(feet) - Flat(centre);
        const bool besideBody = glm::length(offset) < reach;
        const bool atBodyHeight =
            centre.y - half.y < feet.y + target.height && centre.y + half.y > feet.y;
        if (besideBody && atBodyHeight) {
            return Verdict::Hits;
        }
        const float aside = std::abs(offset.x * along.y - offset.y * along.x);
        closestAside = std::min(closestAside, aside);
        if (centre.y - half.y <= floor) {
            const float flown = glm::dot(Flat(centre) - start, along);
            const float toTarget = glm::dot(Flat(feet) - start, along);
            if (closestAside > reach && flown > toTarget) {
                return Verdict::MissesAside;
            }
            return flown < toTarget ? Verdict::LandsShort : Verdict::FliesOver;
        }
        centre += velocity * StepSeconds;
        velocity.y += view.gravity * StepSeconds;
        velocity /= 1.0f + view.carriedDrag * StepSeconds;
    }
    return Verdict::FliesOver;
}

ThrowPredictor::Verdict ThrowPredictor::PredictWithMargin(const WorldView& view,
                                                          const glm::vec3& facing,
                                                          const SeenEnemy& target) {
    const Verdict nominal = Predict(view, facing, target);
    if (nominal != Verdict::Hits) {
        return nominal;
    }
    SeenEnemy farther = target;
    farther.feet += facing * FarMargin;
    SeenEnemy nearer = target;
    nearer.feet -= facing * NearMargin;
    const bool landsShort = Predict(view, facing, farther) == Verdict::LandsShort;
    const bool fliesOver = Predict(view, facing, nearer) == Verdict::FliesOver;
    if (landsShort && !fliesOver) {
        return Verdict::LandsShort;
    }
    if (fliesOver && !landsShort) {
        return Verdict::FliesOver;
    }
    return Verdict::Hits;
}

}  // namespace app
