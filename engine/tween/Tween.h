#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

using TweenId = std::uint64_t;

// One running tween. The reference handed out on creation is for setting it up in the
// same statement (ease, completion); keep the id to stop it later.
class Tween {
public:
    using Apply = std::function<void(float easedProgress)>;
    using IsTargetAlive = std::function<bool()>;

    Tween(TweenId id, float duration, Apply apply, IsTargetAlive isTargetAlive)
        : _id(id),
          _duration(duration),
          _apply(std::move(apply)),
          _isTargetAlive(std::move(isTargetAlive)) {}

    Tween& SetEase(Ease ease) {
        _ease = ease;
        return *this;
    }
    Tween& OnComplete(std::function<void()> onComplete) {
        _onComplete = std::move(onComplete);
        return *this;
    }

    TweenId Id() const { return _id; }
    bool IsFinished() const { return _finished; }

private:
    friend class TweenManager;

    // Returns true when the tween has just reached its end.
    bool Advance(float deltaSeconds);

    TweenId _id;
    float _duration;
    float _elapsed = 0.0f;
    Ease _ease = Ease::OutQuad;
    Apply _apply;
    IsTargetAlive _isTargetAlive;
    std::function<void()> _onComplete;
    bool _finished = false;
};

}  // namespace engine
