#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Material;
class Object;
class Time;

// Runs tweens over scaled time, once a frame after the timed routines. A tween whose
// target is destroyed stops without completing. Start values are taken when the tween
// is made.
class TweenManager {
public:
    explicit TweenManager(const Time& time) : _time(time) {}

    // World position.
    Tween& Move(GameObject& target, const glm::vec3& position, float duration);
    // World rotation to the given Euler angles (degrees), turning the short way.
    Tween& Rotate(GameObject& target, const glm::vec3& eulerDegrees, float duration);
    // A named colour property of a shared material.
    Tween& Color(const std::shared_ptr<Material>& material, std::string property,
                 const engine::Color& to, float duration);
    // Any float, read and written through the given functions, alive as long as `owner`.
    Tween& Float(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration);

    void Kill(TweenId id);
    bool IsRunning(TweenId id) const;
    std::size_t RunningCount() const;

    // Frame step 7.
    void Run();

private:
    Tween& Add(float duration, Tween::Apply apply, Tween::IsTargetAlive isTargetAlive);

    const Time& _time;
    std::vector<std::unique_ptr<Tween>> _tweens;
    TweenId _lastId = 0;
};

}  // namespace engine
