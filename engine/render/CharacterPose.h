#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Joint rotations of a character rig, and the whole body's move and turn about the hips.
// Offsets are in rig units (a rig of height H has units of H / 1.5 m), so one pose fits
// characters of any size.
struct CharacterPose {
    glm::vec3 offset{0.0f};
    glm::quat body{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat head{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat leftArm{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rightArm{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat leftLeg{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rightLeg{1.0f, 0.0f, 0.0f, 0.0f};

    // From a (t = 0) to b (t = 1).
    static CharacterPose Blend(const CharacterPose& a, const CharacterPose& b, float t) {
        CharacterPose mixed;
        mixed.offset = a.offset + (b.offset - a.offset) * t;
        mixed.body = glm::slerp(a.body, b.body, t);
        mixed.head = glm::slerp(a.head, b.head, t);
        mixed.leftArm = glm::slerp(a.leftArm, b.leftArm, t);
        mixed.rightArm = glm::slerp(a.rightArm, b.rightArm, t);
        mixed.leftLeg = glm::slerp(a.leftLeg, b.leftLeg, t);
        mixed.rightLeg = glm::slerp(a.rightLeg, b.rightLeg, t);
        return mixed;
    }
};

}  // namespace engine
