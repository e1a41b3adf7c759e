/*
 * Builds a score as one JSON object, through calls that return the builder so they can be chained.
 * The constructor lays down the length, an empty instrument table and an empty note list; the
 * other calls fill these or add optional settings. Nothing is checked here: times, ranges and
 * instrument names go in as given.
 */
#include "content/procedural/SoundScore.h"

namespace content {

SoundScore::SoundScore(double seconds)
    : _score{{"seconds", seconds},
             {"instruments", nlohmann::json::object()},
             {"notes", nlohmann::json::array()}} {}

SoundScore& SoundScore::Loop() {
    _score["loop"] = true;
    return *this;
}

SoundScore& SoundScore::Stereo() {
    _score["stereo"] = true;
    return *this;
}

SoundScore& SoundScore::Peak(float peak) {
    _score["peak"] = peak;
    return *this;
}

SoundScore& SoundScore::Echo(float seconds, float feedback) {
    _score["echo"] = {{"seconds", seconds}, {"feedback", feedback}};
    return *this;
}

SoundScore& SoundScore::Reverb(float room, float damping) {
    _score["reverb"] = {{"room", room}, {"damping", damping}};
    return *this;
}

SoundScore& SoundScore::Instrument(const std::string& name, nlohmann::json settings) {
    // Instruments are keyed by name, so defining a name again replaces its settings for all its
    // notes, earlier ones included.
    _score["instruments"][name] = std::move(settings);
    return *this;
}

SoundScore& SoundScore::Note(const std::string& instrument, double at, double length, float pitch,
                             float velocity) {
    _score["notes"].push_back({{"instrument", instrument},
                               {"at", at},
                               {"for", length},
                               {"pitch", pitch},
                               {"velocity", velocity}});
    return *this;
}

SoundScore& SoundScore::Chord(const std::string& instrument, double at, double length,
                              std::initializer_list<float> pitches, float velocity) {
    // A chord is stored as separate notes that share start, length and velocity; an empty list
    // adds none.
    for (float pitch : pitches) {
        Note(instrument, at, length, pitch, velocity);
    }
    return *this;
}

}  // namespace content
