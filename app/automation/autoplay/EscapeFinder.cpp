#include "app/automation/autoplay/EscapeFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/nav/NavigationWorld.h"

namespace app {

namespace {

constexpr int Directions = 16;
constexpr float Stride = 7.0f;
// A way much longer than the stride goes round something: too slow to escape by.
constexpr float LongestWay = 12.0f;
constexpr double KeepChoiceFor = 0.4;
// A place closer than this to the last choice counts as the same one.
constexpr float SamePlace = 2.0f;
constexpr float StayBonus = 1.0f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

float EscapeFinder::Danger(const WorldView& view, const glm::vec3& from,
                           const glm::vec3& at) const {
    float nearest = FlatDistance(at, from);
    for (const SeenEnemy& enemy : view.threats) {
        if (enemy.awake) {
            nearest = std::min(nearest, FlatDistance(at, enemy.feet) - enemy.catchRadius);
        }
    }
    return -nearest;
}

std::optional<glm::vec3> EscapeFinder::Find(const WorldView& view, const RoutePlanner& route,
                                            const glm::vec3& from, double now) {
    if (_chosen && now - _chosenAt < KeepChoiceFor) {
        return _chosen;
    }
    std::optional<glm::vec3> best;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < Directions; ++i) {
        const float angle = glm::radians(360.0f * static_cast<float>(i) / Directions);
        const glm::vec3 wanted =
            view.playerFeet + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * Stride;
        const std::optional<glm::vec3> place = _navigation.NearestPoint(wanted);
        if (!place || FlatDistance(*place, view.playerFeet) < 0.5f * Stride) {
            continue;
        }
        const std::optional<float> walk = route.WalkingDistance(view.playerFeet, *place, 0.5f);
        if (!walk || *walk > LongestWay) {
            continue;
        }
        // The way there must not lead past an enemy: its halfway point counts too.
        const glm::vec3 halfway = (view.playerFeet + *place) * 0.5f;
        float score = Danger(view, from, *place) + 0.5f * Danger(view, from, halfway);
        if (_chosen && FlatDistance(*place, *_chosen) < SamePlace) {
            score -= StayBonus;
        }
        if (score < bestScore) {
            bestScore = score;
            best = place;
        }
    }
    _chosen = best;
    _chosenAt = now;
    return best;
}

}  // namespace app
