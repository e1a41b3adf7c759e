#include "app/automation/autoplay/FightPlan.h"

#include <limits>

#include <glm/geometric.hpp>

#include "app/automation/autoplay/KeepClear.h"
#include "app/automation/autoplay/ThrowPredictor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace app {

namespace {

constexpr double LookAgainEvery = 0.5;
// A prop not picked up after this long is left alone for a while.
constexpr double FetchGiveUpAfter = 8.0;
constexpr double RuledOutFor = 10.0;
// Within this distance the last stretch to a prop is run straight at it.
constexpr float StraightAtProp = 1.8f;
// A prop next to an enemy costs as much as this much more walking.
constexpr float NearChasingCost = 12.0f;
constexpr float NearStandingCost = 6.0f;
constexpr float ChosenBonus = 2.0f;
constexpr float EyeHeight = 1.5f;
// Gaps (metres between the player and an enemy's reach) that call for backing off.
constexpr float TooCloseEmptyHanded = 1.5f;
constexpr float KeepAwayWhenIdle = 6.0f;
constexpr float ArmsLength = 0.8f;
// The least gap left after the frame's run that turns the player to throw.
constexpr float TurnMargin = 0.5f;
// The turn, the throw and the finger's touch down again before the next run.
constexpr float FramesStoodAfterThrow = 3.0f;
// Chasers run at most this fast (m/s); a prop they reach within this many seconds of the
// player is contested, and worth a long detour to avoid.
constexpr float ChaserSpeed = 3.6f;
constexpr float ContestMargin = 0.6f;
constexpr float ContestedCost = 25.0f;
constexpr float AmongStanding = 4.5f;
constexpr float AmongStandingCost = 15.0f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

glm::vec3 Ground(glm::vec2 v) {
    return {v.x, 0.0f, v.y};
}

template <class Seen>
const Seen* FindById(const std::vector<Seen>& all, const void* id) {
    for (const Seen& seen : all) {
        if (seen.id == id) {
            return &seen;
        }
    }
    return nullptr;
}

}  // namespace

void FightPlan::Reset() {
    _route.Forget();
    _escape.Forget();
    _prop = nullptr;
    _target = nullptr;
    _propChosenAt = -1e9;
    _targetChosenAt = -1e9;
    _ruledOutUntil.clear();
    _wasCarrying = false;
}

FingerIntent FightPlan::Decide(const WorldView& view, double now) {
    if (view.carrying != _wasCarrying) {
        _wasCarrying = view.carrying;
        _route.Forget();
        _fetchingSince = now;
        _prop = nullptr;
    }
    if (view.carrying) {
        return Carry(view, now);
    }
    return Fetch(view, now);
}

FingerIntent FightPlan::Run(const WorldView& view, glm::vec2 direction, const void* ignore,
                            bool wallsBlock) const {
    return FingerIntent::Hold(
        _route.KeepOnFloor(view.playerFeet, KeepClear::Bend(view, direction, ignore), wallsBlock));
}

const SeenProp* FightPlan::ChooseProp(const WorldView& view, double now) {
    const SeenProp* chosen = FindById(view.props, _prop);
    if (chosen != nullptr && now - _propChosenAt < LookAgainEvery) {
        return chosen;
    }
    const SeenProp* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const SeenProp& prop : view.props) {
        if (auto ruledOut = _ruledOutUntil.find(prop.id);
            ruledOut != _ruledOutUntil.end() && now < ruledOut->second) {
            continue;
        }
        const std::optional<float> walk =
            _route.WalkingDistance(view.playerFeet, prop.position, StraightAtProp);
        if (!walk) {
            continue;
        }
        float cost = *walk;
        for (const SeenEnemy& enemy : view.threats) {
            const float apart = glm::length(Flat(enemy.feet - prop.position)) - enemy.catchRadius;
            const float berth = enemy.awake ? 3.0f : 1.2f;
            if (apart < berth) {
                cost +=
                    (enemy.awake ? NearChasingCost : NearStandingCost) * (berth - apart) / berth;
            }
            // A chaser that gets there about as soon as the player makes it a trap; so does
            // a prop among enemies still standing, whose group wakes as the player comes.
            if (enemy.awake ? apart / ChaserSpeed < *walk / view.runSpeed + ContestMargin
                            : apart < AmongStanding) {
                cost += enemy.awake ? ContestedCost : AmongStandingCost;
            }
        }
        if (prop.id == _prop) {
            cost -= ChosenBonus;
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = &prop;
        }
    }
    if (best != nullptr && best->id != _prop) {
        _fetchingSince = now;
        _route.Forget();
    }
    _prop = best ? best->id : nullptr;
    _propChosenAt = now;
    return best;
}

const SeenEnemy* FightPlan::ChooseTarget(const WorldView& view, double now) {
    const SeenEnemy* chosen = FindById(view.targets, _target);
    if (chosen != nullptr && now - _targetChosenAt < LookAgainEvery) {
        return chosen;
    }
    const SeenEnemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const SeenEnemy& enemy : view.targets) {
        const float distance =
            _route.WalkingDistance(view.playerFeet, enemy.feet, 2.5f)
                .value_or(glm::length(Flat(enemy.feet - view.playerFeet)) + 50.0f) -
            (enemy.id == _target ? ChosenBonus : 0.0f);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &enemy;
        }
    }
    if (best != nullptr && best->id != _target) {
        _route.Forget();
    }
    _target = best ? best->id : nullptr;
    _targetChosenAt = now;
    return best;
}

const SeenEnemy* FightPlan::ClosestChaser(const WorldView& view, float within) const {
    const SeenEnemy* closest = nullptr;
    float closestGap = within;
    for (const SeenEnemy& enemy : view.threats) {
        const float gap = KeepClear::Gap(view, enemy);
        if (enemy.awake && gap < closestGap) {
            closestGap = gap;
            closest = &enemy;
        }
    }
    return closest;
}

FingerIntent FightPlan::Fetch(const WorldView& view, double now) {
    // Empty-handed with a chaser at the heels: get clear first, fetch afterwards.
    if (const SeenEnemy* chaser = ClosestChaser(view, TooCloseEmptyHanded)) {
        return Retreat(view, chaser->feet, now);
    }
    const SeenProp* prop = ChooseProp(view, now);
    if (prop == nullptr) {
        // Nothing to pick up: keep away from whoever chases, and wait for something to fall.
        if (const SeenEnemy* chaser = ClosestChaser(view, KeepAwayWhenIdle)) {
            return Retreat(view, chaser->feet, now);
        }
        _route.Forget();
        return FingerIntent::Lift();
    }
    if (now - _fetchingSince > FetchGiveUpAfter) {
        _ruledOutUntil[prop->id] = now + RuledOutFor;
        _prop = nullptr;
        _fetchingSince = now;
        _route.Forget();
    }
    const glm::vec2 toProp = Flat(prop->position - view.playerFeet);
    if (glm::length(toProp) < StraightAtProp) {
        // Run through it: a pickup needs the player running into it, close to a wall too.
        return Run(view, glm::normalize(toProp), nullptr, false);
    }
    const std::optional<glm::vec2> way = _route.Steer(view.playerFeet, prop->position, now);
    return Run(view, way.value_or(glm::normalize(toProp)));
}

bool FightPlan::ThrowNowHits(const WorldView& view) const {
    for (const SeenEnemy& enemy : view.targets) {
        if (ThrowPredictor::PredictWithMargin(view, view.playerFacing, enemy) ==
            ThrowPredictor::Verdict::Hits) {
            return true;
        }
    }
    return false;
}

bool FightPlan::CanSee(const WorldView& view, const SeenEnemy& target) {
    const glm::vec3 eye = view.playerFeet + glm::vec3(0.0f, EyeHeight, 0.0f);
    const glm::vec3 body = target.feet + glm::vec3(0.0f, 0.5f * target.height, 0.0f);
    const glm::vec3 toBody = body - eye;
    const float distance = glm::length(toBody);
    if (distance < 1e-3f) {
        return true;
    }
    const std::optional<engine::RaycastHit> hit = _physics.Raycast(eye, toBody, distance);
    // Only the level's fixed geometry blocks the view; bodies are knocked over.
    return !hit || hit->collider == nullptr || !hit->collider->IsStatic();
}

FingerIntent FightPlan::Carry(const WorldView& view, double now) {
    const SeenEnemy* target = ChooseTarget(view, now);
    if (target == nullptr) {
        return FingerIntent::Lift();
    }
    const bool sees = CanSee(view, *target);
    if (sees && ThrowNowHits(view)) {
        return FingerIntent::Lift();
    }
    const glm::vec2 toTarget = Flat(target->feet - view.playerFeet);
    if (glm::length(toTarget) < 1e-3f) {
        return Retreat(view, target->feet, now);
    }
    const glm::vec2 bearing = glm::normalize(toTarget);
    if (!sees) {
        const std::optional<glm::vec2> way = _route.Steer(view.playerFeet, target->feet, now);
        return Run(view, way.value_or(bearing), target->id);
    }
    switch (ThrowPredictor::PredictWithMargin(view, Ground(bearing), *target)) {
        case ThrowPredictor::Verdict::Hits: {
            // Face it now; the throw follows on the next frame, once the player has turned.
            // Turning runs a frame toward it, and after the throw the player stands while
            // the finger touches down again: on long frames the target may close in meanwhile.
            WorldView turned = view;
            turned.playerFeet += Ground(bearing) * view.runSpeed * view.lookAhead;
            SeenEnemy closer = *target;
            closer.feet += target->velocity * (FramesStoodAfterThrow * view.lookAhead);
            if (view.lookAhead > 0.0f && KeepClear::Gap(turned, closer) < TurnMargin) {
                return Retreat(view, target->feet, now);
            }
            return FingerIntent::Hold(bearing);
        }
        case ThrowPredictor::Verdict::FliesOver:
            return Retreat(view, target->feet, now);
        case ThrowPredictor::Verdict::LandsShort:
        case ThrowPredictor::Verdict::MissesAside:
            break;
    }
    const std::optional<glm::vec2> way = _route.Steer(view.playerFeet, target->feet, now);
    return Run(view, way.value_or(bearing), target->id);
}

FingerIntent FightPlan::Retreat(const WorldView& view, const glm::vec3& from, double now) {
    glm::vec2 away = Flat(view.playerFeet - from);
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec2(0.0f, -1.0f);
    const std::optional<glm::vec3> goal = _escape.Find(view, _route, from, now);
    if (!goal) {
        return Run(view, away);
    }
    // The place is already clear of the chasers; only one at arm's length bends the way.
    const std::optional<glm::vec2> way = _route.Steer(view.playerFeet, *goal, now);
    const SeenEnemy* closest = ClosestChaser(view, ArmsLength);
    if (closest == nullptr) {
        return FingerIntent::Hold(_route.KeepOnFloor(view.playerFeet, way.value_or(away)));
    }
    return Run(view, way.value_or(away));
}

}  // namespace app
