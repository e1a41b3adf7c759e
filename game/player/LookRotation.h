#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

// The rotation that turns local +Z to `forward` and keeps local +Y as close to `up` as
// it can. None for a zero `forward` (callers keep their facing). A `forward` parallel to
// `up` gives the shortest turn from +Z to it, the same every time.
std::optional<glm::quat> LookRotation(glm::vec3 forward, glm::vec3 up);

}  // namespace game
