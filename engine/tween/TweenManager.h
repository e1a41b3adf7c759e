#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/FrameService.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Object;
class Runtime;
class Time;

// Runs tweens over scaled time, once a frame after the timed routines. A tween whose
// target is destroyed stops without completing. Start values are taken when the tween
// is made. The host registers it as a frame service; components reach it through
// Tweens(runtime).
class TweenManager : public FrameService {
public:
    explicit TweenManager(const Time& time) : _time(time) {}

    // World position.
    Tween& Move(GameObject& target, const glm::vec3& position, float duration);
    // World rotation to the given Euler angles (degrees), turning the short way.
    Tween& Rotate(GameObject& target, const glm::vec3& eulerDegrees, float duration);
    // Any colour, read and written through the given functions, alive as long as `owner`
    // (a shared asset such as a material: the tween stops when the last user lets go).
    Tween& Color(std::weak_ptr<const void> owner, std::function<engine::Color()> get,
                 std::function<void(const engine::Color&)> set, const engine::Color& to,
                 float duration);
    // Any float, read and written through the given functions, alive as long as `owner`.
    Tween& Float(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration);

    void Kill(TweenId id);
    bool IsRunning(TweenId id) const;
    std::size_t RunningCount() const;

    // Frame step 7.
    void Animate(Runtime& runtime) override;
    void Run();

private:
    Tween& Add(float duration, Tween::Apply apply, Tween::IsTargetAlive isTargetAlive);

    const Time& _time;
    std::vector<std::unique_ptr<Tween>> _tweens;
    TweenId _lastId = 0;
};

// The run's tween manager.
TweenManager& Tweens(const Runtime& runtime);

}  // namespace engine
