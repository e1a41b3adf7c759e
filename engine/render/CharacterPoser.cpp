#include "engine/render/CharacterPoser.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {
constexpr float Tau = glm::two_pi<float>();

glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}
glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// An arm or leg: `forward` degrees to the front (negative is back), `outward` degrees away
// from the body; `side` is -1 for left, +1 for right.
glm::quat Limb(float forward, float outward, float side) {
    return AboutZ(outward * side) * AboutX(-forward);
}

float Wave(float phase, float cycles) {
    return std::sin(Tau * phase * cycles);
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float SmoothStep(float from, float to, float value) {
    const float t = Clamp01((value - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// 0 → 1 → 0 over the phase, for one hop.
float Hop(float phase) {
    return std::max(0.0f, std::sin(glm::pi<float>() * Clamp01(phase)));
}

CharacterPose CheerJump(float phase) {
    // Two jumps a loop, arms thrown up, legs tucked in the air.
    const float local = std::fmod(phase * 2.0f, 1.0f);
    const float air = Hop(SmoothStep(0.15f, 0.85f, local));
    CharacterPose pose;
    pose.offset.y = air * 0.45f - (1.0f - air) * 0.04f * Hop(local);
    const float arms = 168.0f + 10.0f * Wave(phase, 4.0f);
    pose.leftArm = Limb(10.0f, arms, -1.0f);
    pose.rightArm = Limb(10.0f, arms, 1.0f);
    pose.leftLeg = Limb(35.0f * air, 8.0f, -1.0f);
    pose.rightLeg = Limb(35.0f * air, 8.0f, 1.0f);
    pose.head = AboutX(-15.0f * air);
    return pose;
}

CharacterPose Spin(float phase) {
    // Two turns a loop with arms out like a top, a small hop each turn.
    CharacterPose pose;
    pose.body = AboutY(720.0f * phase);
    pose.offset.y = 0.08f * Hop(std::fmod(phase * 2.0f, 1.0f));
    pose.leftArm = Limb(0.0f, 85.0f, -1.0f);
    pose.rightArm = Limb(0.0f, 85.0f, 1.0f);
    pose.leftLeg = Limb(0.0f, 6.0f, -1.0f);
    pose.rightLeg = Limb(0.0f, 6.0f, 1.0f);
    pose.head = AboutZ(8.0f * Wave(phase, 2.0f));
    return pose;
}

CharacterPose WaveHand(float phase) {
    // Right hand high and waving side to side, left hand on the hip, leaning into it.
    CharacterPose pose;
    pose.rightArm = Limb(5.0f, 150.0f + 30.0f * Wave(phase, 6.0f), 1.0f);
    pose.leftArm = Limb(-20.0f, 40.0f, -1.0f);
    pose.body = AboutZ(-10.0f - 5.0f * Wave(phase, 3.0f));
    pose.head = AboutZ(10.0f * Wave(phase, 3.0f)) * AboutY(-15.0f);
    pose.leftLeg = Limb(0.0f, 4.0f, -1.0f);
    pose.rightLeg = Limb(0.0f, 4.0f, 1.0f);
    return pose;
}

CharacterPose Dance(float phase) {
    // Hips swing side to side while the arms point up and down in turn.
    const float beat = Wave(phase, 4.0f);
    CharacterPose pose;
    pose.offset.x = 0.08f * beat;
    pose.offset.y = 0.04f * std::abs(beat);
    pose.body = AboutZ(-10.0f * beat);
    pose.rightArm = Limb(30.0f, 90.0f + 60.0f * beat, 1.0f);
    pose.leftArm = Limb(30.0f, 90.0f - 60.0f * beat, -1.0f);
    pose.leftLeg = Limb(0.0f, 10.0f + 10.0f * beat, -1.0f);
    pose.rightLeg = Limb(0.0f, 10.0f - 10.0f * beat, 1.0f);
    pose.head = AboutZ(12.0f * beat);
    return pose;
}

CharacterPose FistPump(float phase) {
    // The right fist punches up from the chest to the sky in front on every beat, knees
    // bouncing with it; the other fist stays clenched at the side.
    const float beat = 0.5f + 0.5f * Wave(phase, 4.0f);
    CharacterPose pose;
    pose.rightArm = Limb(95.0f + 80.0f * beat, 10.0f, 1.0f);
    pose.leftArm = Limb(40.0f, 20.0f, -1.0f);
    pose.offset.y = -0.05f * (1.0f - beat);
    pose.leftLeg = Limb(12.0f * (1.0f - beat), 6.0f, -1.0f);
    pose.rightLeg = Limb(12.0f * (1.0f - beat), 6.0f, 1.0f);
    pose.body = AboutX(-8.0f * beat);
    pose.head = AboutX(-15.0f * beat);
    return pose;
}

CharacterPose Backflip(float phase) {
    // Crouch, spring up turning over backwards, land, hold the landing.
    const float crouch = Hop(SmoothStep(0.0f, 0.2f, phase)) * (phase < 0.2f ? 1.0f : 0.0f) +
                         Hop(SmoothStep(0.6f, 0.8f, phase)) * (phase > 0.6f ? 1.0f : 0.0f);
    const float flight = SmoothStep(0.15f, 0.65f, phase);
    const float air = Hop(flight);
    CharacterPose pose;
    pose.offset.y = air * 0.9f - crouch * 0.12f;
    pose.body = AboutX(-360.0f * flight);
    const float tuck = air * 70.0f + crouch * 25.0f;
    pose.leftLeg = Limb(tuck, 5.0f, -1.0f);
    pose.rightLeg = Limb(tuck, 5.0f, 1.0f);
    // Arms up in the air, up again in triumph after landing, down before the next flip.
    const float arms = phase > 0.65f ? 150.0f * SmoothStep(0.7f, 0.8f, phase) *
                                           (1.0f - SmoothStep(0.9f, 1.0f, phase))
                                     : 120.0f * air;
    pose.leftArm = Limb(30.0f, arms, -1.0f);
    pose.rightArm = Limb(30.0f, arms, 1.0f);
    return pose;
}

CharacterPose Clap(float phase) {
    // Arms reaching out in front at chest height, swinging together for a fast clap and
    // wide apart again, a little hop on each one.
    const float clap = 0.5f + 0.5f * Wave(phase, 8.0f);
    CharacterPose pose;
    pose.leftArm = AboutY(40.0f - 65.0f * clap) * Limb(85.0f, 0.0f, -1.0f);
    pose.rightArm = AboutY(-40.0f + 65.0f * clap) * Limb(85.0f, 0.0f, 1.0f);
    pose.offset.y = 0.05f * clap;
    pose.head = AboutX(-10.0f);
    pose.leftLeg = Limb(0.0f, 5.0f, -1.0f);
    pose.rightLeg = Limb(0.0f, 5.0f, 1.0f);
    return pose;
}

CharacterPose Robot(float phase) {
    // Stiff arms at right angles and the body turning in sharp steps.
    const int step = static_cast<int>(std::floor(phase * 8.0f)) % 4;
    const float turns[4] = {0.0f, 35.0f, 0.0f, -35.0f};
    CharacterPose pose;
    pose.body = AboutY(turns[step]);
    pose.head = AboutY(-turns[step] * 0.8f);
    const bool up = step % 2 == 1;
    pose.leftArm = Limb(up ? 160.0f : 90.0f, 0.0f, -1.0f);
    pose.rightArm = Limb(up ? 90.0f : 160.0f, 0.0f, 1.0f);
    pose.leftLeg = Limb(0.0f, up ? 12.0f : 4.0f, -1.0f);
    pose.rightLeg = Limb(0.0f, up ? 12.0f : 4.0f, 1.0f);
    pose.offset.y = up ? 0.03f : 0.0f;
    return pose;
}

CharacterPose Windmill(float phase) {
    // Both arms whirl in full circles, half a turn apart, while the knees pump.
    const float turn = 720.0f * phase;
    CharacterPose pose;
    pose.leftArm = AboutZ(-12.0f) * AboutX(-turn);
    pose.rightArm = AboutZ(12.0f) * AboutX(-turn - 180.0f);
    pose.offset.y = 0.05f * std::abs(Wave(phase, 4.0f));
    pose.leftLeg = Limb(20.0f * std::max(0.0f, Wave(phase, 2.0f)), 6.0f, -1.0f);
    pose.rightLeg = Limb(20.0f * std::max(0.0f, -Wave(phase, 2.0f)), 6.0f, 1.0f);
    pose.body = AboutX(8.0f);
    return pose;
}
}  // namespace

CharacterPose CharacterPoser::Pose(std::string_view state, float phase, int celebration) {
    phase = Clamp01(phase);
    if (state == "Run") {
        return Run(phase);
    }
    if (state == "Throw") {
        return Throw(phase);
    }
    if (state == "Death") {
        return Death(phase);
    }
    if (state == "Celebrate") {
        return Celebrate(phase, celebration);
    }
    return Idle(phase);
}

CharacterPose CharacterPoser::Idle(float phase) {
    const float breath = Wave(phase, 1.0f);
    CharacterPose pose;
    pose.offset.y = 0.012f * breath;
    pose.leftArm = Limb(3.0f * breath, 8.0f + 2.0f * breath, -1.0f);
    pose.rightArm = Limb(-3.0f * breath, 8.0f + 2.0f * breath, 1.0f);
    pose.leftLeg = Limb(0.0f, 4.0f, -1.0f);
    pose.rightLeg = Limb(0.0f, 4.0f, 1.0f);
    pose.head = AboutX(3.0f * breath);
    return pose;
}

CharacterPose CharacterPoser::Run(float phase) {
    const float stride = Wave(phase, 1.0f);
    CharacterPose pose;
    // Up on each step, twice per cycle, leaning into the run.
    pose.offset.y = 0.07f * std::abs(stride);
    pose.body = AboutX(14.0f) * AboutY(8.0f * stride);
    pose.leftLeg = Limb(45.0f * stride, 3.0f, -1.0f);
    pose.rightLeg = Limb(-45.0f * stride, 3.0f, 1.0f);
    pose.leftArm = Limb(-50.0f * stride, 12.0f, -1.0f);
    pose.rightArm = Limb(50.0f * stride, 12.0f, 1.0f);
    pose.head = AboutX(-10.0f) * AboutY(-6.0f * stride);
    return pose;
}

CharacterPose CharacterPoser::Throw(float phase) {
    // Wind up back and over the shoulder, whip forward, follow through, recover.
    const float windUp = SmoothStep(0.0f, 0.35f, phase);
    const float release = SmoothStep(0.35f, 0.55f, phase);
    const float recover = SmoothStep(0.6f, 1.0f, phase);
    const float reach = (1.0f - recover);
    CharacterPose pose;
    const float rightForward = -150.0f * windUp * (1.0f - release) + 110.0f * release * reach;
    pose.rightArm = Limb(rightForward, 20.0f * windUp * reach, 1.0f);
    pose.leftArm = Limb(60.0f * windUp * reach - 20.0f * release * reach, 20.0f, -1.0f);
    const float twist = (-30.0f * windUp + 55.0f * release) * reach;
    const float lean = (-10.0f * windUp + 25.0f * release) * reach;
    pose.body = AboutY(twist) * AboutX(lean);
    pose.leftLeg = Limb(20.0f * windUp * reach, 5.0f, -1.0f);
    pose.rightLeg = Limb(-15.0f * windUp * reach, 5.0f, 1.0f);
    pose.head = AboutY(-twist * 0.6f);
    return pose;
}

CharacterPose CharacterPoser::Death(float phase) {
    // Knocked back off the feet, lands flat on the back with a small bounce, stays down.
    const float fall = SmoothStep(0.0f, 0.5f, phase);
    const float fallIn = fall * fall;
    const float bounce = Hop(SmoothStep(0.5f, 0.7f, phase)) * 0.08f;
    CharacterPose pose;
    pose.body = AboutX(-88.0f * fallIn);
    // Down from hip height to lying on the back, drifting back a little.
    pose.offset = glm::vec3(0.0f, -0.3f * fallIn + bounce, -0.35f * fall);
    const float flail = SmoothStep(0.0f, 0.3f, phase);
    pose.leftArm = Limb(-30.0f * flail, 80.0f * flail, -1.0f);
    pose.rightArm = Limb(-30.0f * flail, 80.0f * flail, 1.0f);
    pose.leftLeg = Limb(25.0f * flail * (1.0f - fall * 0.6f), 12.0f, -1.0f);
    pose.rightLeg = Limb(10.0f * flail, 18.0f, 1.0f);
    pose.head = AboutX(-20.0f * flail + 15.0f * fall) * AboutY(25.0f * fall);
    return pose;
}

CharacterPose CharacterPoser::Celebrate(float phase, int celebration) {
    switch (std::clamp(celebration, 0, CelebrationCount - 1)) {
        case 0:
            return CheerJump(phase);
        case 1:
            return Spin(phase);
        case 2:
            return WaveHand(phase);
        case 3:
            return Dance(phase);
        case 4:
            return FistPump(phase);
        case 5:
            return Backflip(phase);
        case 6:
            return Clap(phase);
        case 7:
            return Robot(phase);
        default:
            return Windmill(phase);
    }
}

}  // namespace engine
