/*
 * Turns each kind of animation into the same three parts: a duration, a function that applies
 * eased progress, and a check that the target still exists. The creating methods read the start
 * value once and hand these parts to Add. Run then advances the unfinished tweens by the frame's
 * delta, calls completions and erases what has finished. Tweens are only marked as finished until
 * that erase, which lets callbacks add or kill tweens while the loop is running.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Holds the life token weakly, so a tween does not keep its target alive. The target counts as
// gone when the token has expired or when the token's target pointer is null.
Tween::IsTargetAlive WhileAlive(const Object& target) {
    std::weak_ptr<LifeToken> life = target.Life();
    return [life] {
        const auto token = life.lock();
        return token && token->target != nullptr;
    };
}
}  // namespace

bool Tween::Advance(float deltaSeconds) {
    _elapsed += deltaSeconds;
    // A duration of zero or less completes on the first step. With 0.5 seconds and steps of 0.2,
    // progress is 0.4, 0.8 and 1.2; the last is applied as 1 and ends the tween.
    const float progress = _duration > 0.0f ? _elapsed / _duration : 1.0f;
    _apply(Evaluate(_ease, progress));
    return progress >= 1.0f;
}

Tween& TweenManager::Add(float duration, Tween::Apply apply, Tween::IsTargetAlive isTargetAlive) {
    // Ids start at 1, so 0 names no tween. Each tween has its own allocation, which keeps the
    // returned reference valid when the vector grows, until the tween is erased.
    _tweens.push_back(
        std::make_unique<Tween>(++_lastId, duration, std::move(apply), std::move(isTargetAlive)));
    return *_tweens.back();
}

Tween& TweenManager::Move(GameObject& target, const glm::vec3& position, float duration) {
    const glm::vec3 from = target.Position();
    // The raw pointer is used only after Run has found the target alive in the same pass.
    GameObject* object = &target;
    return Add(
        duration,
        [object, from, position](float t) { object->SetPosition(from + (position - from) * t); },
        WhileAlive(target));
}

Tween& TweenManager::Rotate(GameObject& target, const glm::vec3& eulerDegrees, float duration) {
    const glm::quat from = target.Rotation();
    const glm::vec3 radians = glm::radians(eulerDegrees);
    // Same convention as GameObject::SetEulerAngles: yaw, then pitch, then roll.
    const glm::quat to = glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    GameObject* object = &target;
    // slerp takes the shorter arc between the two orientations.
    return Add(
        duration,
        [object, from, to](float t) {
            object->SetRotation(glm::normalize(glm::slerp(from, to, t)));
        },
        WhileAlive(target));
}

Tween& TweenManager::Color(std::weak_ptr<const void> owner, std::function<engine::Color()> get,
                           std::function<void(const engine::Color&)> set, const engine::Color& to,
                           float duration) {
    const engine::Color from = get();
    // The owner is watched through a weak pointer, so the tween itself does not prolong the life
    // of the asset.
    return Add(
        duration,
        [set = std::move(set), from, to](float t) { set(engine::Color::Lerp(from, to, t)); },
        [owner = std::move(owner)] { return !owner.expired(); });
}

Tween& TweenManager::Float(const Object& owner, std::function<float()> get,
                           std::function<void(float)> set, float to, float duration) {
    const float from = get();
    return Add(
        duration, [set = std::move(set), from, to](float t) { set(from + (to - from) * t); },
        WhileAlive(owner));
}

void TweenManager::Kill(TweenId id) {
    for (auto& tween : _tweens) {
        if (tween->_id == id) {
            // Only marked, not erased, because Run may be walking the vector by index when a
            // callback calls this. A tween marked before its turn is skipped and does not
            // complete.
            tween->_finished = true;
        }
    }
}

bool TweenManager::IsRunning(TweenId id) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [id](const auto& t) { return t->_id == id && !t->_finished; });
}

std::size_t TweenManager::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return !t->_finished; }));
}

TweenManager& Tweens(const Runtime& runtime) {
    return runtime.RequiredService<TweenManager>("tween manager");
}

void TweenManager::Animate(Runtime& /*runtime*/) {
    Run();
}

void TweenManager::Run() {
    const float delta = _time.DeltaTime();
    // Tweens made by a completion callback start moving next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *_tweens[i];
        if (tween._finished) {
            continue;
        }
        // Checked before Advance, since the apply functions may write through a pointer to the
        // target.
        if (!tween._isTargetAlive()) {
            tween._finished = true;
            continue;
        }
        if (tween.Advance(delta)) {
            // Set before the callback, so IsRunning is already false for this tween inside its own
            // completion.
            tween._finished = true;
            if (tween._onComplete) {
                tween._onComplete();
            }
        }
    }
    // Done after the loop so that indices stay stable. Tweens added by callbacks lie beyond count
    // and stay unless they were killed meanwhile.
    _tweens.erase(
        std::remove_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->_finished; }),
        _tweens.end());
}

}  // namespace engine
