#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class ParticleShape { Cube, Coin, Quad };

// A short burst of small pieces thrown up from the object, tumbling, falling and fading
// (coins from a chest, dust from a hit). Plays when enabled, or on Play(). Pieces live in
// the world: moving the object afterwards does not drag them along.
class ParticleBurst : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::quat rotation;
        glm::vec3 spinAxis;
        float spinSpeed;  // radians per second
        float age;
        float lifetime;
        float size;
    };

    int count = 14;
    // Launch speed, m/s, each piece 70–100 % of it.
    float speed = 4.5f;
    // Seconds each piece lives, ±20 %.
    float lifetime = 0.9f;
    Color color{1.0f, 0.82f, 0.2f, 1.0f};
    // Downward acceleration, m/s².
    float gravity = 9.81f;
    // Edge length of a piece, metres.
    float size = 0.16f;
    // Widest angle from straight up, degrees.
    float spread = 40.0f;
    bool playOnEnable = true;
    ParticleShape shape = ParticleShape::Cube;

    // Starts a new burst from where the object is now; pieces still flying are dropped.
    void Play();
    void Stop() { _particles.clear(); }
    bool IsPlaying() const { return !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Placement and colour of one piece now, fading out towards the end of its life.
    glm::mat4 ParticleTransform(const Particle& particle) const;
    Color ParticleColor(const Particle& particle) const;

    void OnEnable() override;
    void Update() override;

    // Moves the pieces on; Update calls it with the frame's scaled time.
    void Advance(float deltaSeconds);

private:
    std::vector<Particle> _particles;
    std::uint32_t _plays = 0;
};

}  // namespace engine
