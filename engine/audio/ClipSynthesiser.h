#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SynthScore.h"

namespace engine {

class AudioClip;

// Plays a score into samples, offline: the same score always gives the same samples.
// Band-limited oscillators, an envelope that never starts or stops with a jump, a
// resonant filter per note, then the room (SynthRoom) and normalising to the peak.
class ClipSynthesiser {
public:
    // A clip of the score's length, played the first time its samples are needed.
    static std::shared_ptr<AudioClip> Make(const std::string& name, const SynthScore& score);
    // Interleaved samples, score.seconds long.
    static std::vector<float> Synthesise(const SynthScore& score);
};

}  // namespace engine
