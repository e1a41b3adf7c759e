#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace content {

// Writes a score in the form the engine's clip synthesiser reads (see
// engine/content/assets/ScoreReader.h), so procedural sounds and clip files share one format.
class SoundScore {
public:
    explicit SoundScore(double seconds);

    SoundScore& Loop();
    SoundScore& Stereo();
    SoundScore& Peak(float peak);
    SoundScore& Echo(float seconds, float feedback);
    SoundScore& Reverb(float room, float damping);
    // Settings as in the file: { "wave": "saw", "attack": 0.01, ... }.
    SoundScore& Instrument(const std::string& name, nlohmann::json settings);
    SoundScore& Note(const std::string& instrument, double at, double length, float pitch,
                     float velocity = 1.0f);
    SoundScore& Chord(const std::string& instrument, double at, double length,
                      std::initializer_list<float> pitches, float velocity = 1.0f);

    const nlohmann::json& Json() const { return _score; }

private:
    nlohmann::json _score;
};

}  // namespace content
