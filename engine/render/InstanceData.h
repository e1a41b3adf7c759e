#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One instance of a batch: where it is and its tint (times the batch's colour). Laid out
// as the GPU reads it, one per instance.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
};

}  // namespace engine
