/*
 * Simulates a burst of pieces on the CPU. Play() replaces the current pieces with new ones, and
 * Update() passes the frame time to Advance(), which ages, moves and finally drops them.
 * ParticleTransform() and ParticleColor() turn a piece's state into a matrix and a colour, both
 * through Fade(), so shrinking and fading stay in step.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The last part of a piece's life in which it fades and shrinks away.
constexpr float FadeFraction = 0.35f;

float Fade(const ParticleBurst::Particle& particle) {
    const float remaining = 1.0f - particle.age / std::max(particle.lifetime, 1e-4f);
    return std::clamp(remaining / FadeFraction, 0.0f, 1.0f);
}

glm::vec3 ShapeScale(ParticleShape shape) {
    switch (shape) {
        case ParticleShape::Coin:
            // The cylinder is 2 m tall: a coin is a thin disc of it.
            return {1.0f, 0.06f, 1.0f};
        case ParticleShape::Quad:
            return {1.0f, 1.0f, 0.08f};
        case ParticleShape::Cube:
            break;
    }
    return glm::vec3(1.0f);
}
}  // namespace

void ParticleBurst::Play() {
    _particles.clear();
    // Seeded per burst, so runs are repeatable and bursts still differ from each other.
    std::minstd_rand random(0x7055u + 977u * ++_plays + static_cast<std::uint32_t>(count));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Copied once per burst, so pieces in flight do not follow the object if it moves.
    const glm::vec3 origin = GetGameObject().Position();
    const float spreadRadians = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    const int pieces = std::clamp(count, 0, 2000);
    _particles.reserve(static_cast<std::size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        // Even around the circle, random in tilt: a ring of pieces that looks full.
        const float around = glm::two_pi<float>() * (i + unit(random) * 0.8f) / std::max(pieces, 1);
        // Tilt is measured from straight up, and the square root pushes it towards the rim: with
        // spread 90, a draw of 0.25 gives 45 degrees, not 22.5.
        const float tilt = spreadRadians * std::sqrt(unit(random));
        const glm::vec3 direction(std::sin(tilt) * std::sin(around), std::cos(tilt),
                                  std::sin(tilt) * std::cos(around));
        Particle particle;
        particle.position = origin;
        particle.velocity = direction * speed * (0.7f + 0.3f * unit(random));
        particle.rotation =
            glm::angleAxis(glm::two_pi<float>() * unit(random),
                           glm::normalize(glm::vec3(unit(random), 1.0f, unit(random))));
        // The small z offset keeps the vector from being zero when all three draws are 0.5, which
        // normalize could not handle.
        particle.spinAxis = glm::normalize(
            glm::vec3(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f) +
            glm::vec3(0.0f, 0.0f, 1e-3f));
        particle.spinSpeed = 4.0f + 8.0f * unit(random);
        particle.age = 0.0f;
        particle.lifetime = std::max(lifetime, 0.01f) * (0.8f + 0.4f * unit(random));
        particle.size = size * (0.8f + 0.4f * unit(random));
        _particles.push_back(particle);
    }
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleBurst::Update() {
    Advance(GetTime().DeltaTime());
}

void ParticleBurst::Advance(float deltaSeconds) {
    for (Particle& particle : _particles) {
        particle.age += deltaSeconds;
        // Velocity changes before position uses it: from rest with gravity 10 and a step of 0.1,
        // the piece already falls 0.1 in this step.
        particle.velocity.y -= gravity * deltaSeconds;
        particle.position += particle.velocity * deltaSeconds;
        // Normalised each step so that rounding errors do not build up and distort the rotation.
        particle.rotation =
            glm::normalize(glm::angleAxis(particle.spinSpeed * deltaSeconds, particle.spinAxis) *
                           particle.rotation);
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
}

glm::mat4 ParticleBurst::ParticleTransform(const Particle& particle) const {
    // Shrinking as it fades reads well even where blending is hard to see.
    const float scale = particle.size * (0.35f + 0.65f * Fade(particle));
    glm::mat4 transform = glm::translate(glm::mat4(1.0f), particle.position);
    transform *= glm::mat4_cast(particle.rotation);
    // Scale applies first, then rotation, then translation, so a coin's thin axis turns with the
    // piece.
    return glm::scale(transform, ShapeScale(shape) * scale);
}

Color ParticleBurst::ParticleColor(const Particle& particle) const {
    Color faded = color;
    faded.a *= Fade(particle);
    return faded;
}

}  // namespace engine
