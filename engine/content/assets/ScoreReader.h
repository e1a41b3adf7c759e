#pragma once

#include <nlohmann/json.hpp>

#include "engine/audio/SynthScore.h"

namespace engine {

class ContentContext;

// Reads a score from its file form; every mistake is a ContentError naming the field:
//   { "seconds": 2.4, "loop": true, "stereo": true, "peak": 0.8,
//     "echo": { "seconds": 0.3, "feedback": 0.35 }, "reverb": { "room": 0.7, "damping": 0.4 },
//     "instruments": { "bell": { "wave": "sine", "decay": 0.8, "sustain": 0, "fmRatio": 3.5,
//                                "fmIndex": 2, "fmDecay": 0.3, "reverb": 0.4 } },
//     "notes": [ { "instrument": "bell", "at": 0, "for": 0.25, "pitch": 76, "velocity": 0.8 } ] }
// Instrument fields are those of SynthScore::Instrument ("echo" and "reverb" are its
// sends); waves are sine, triangle, saw, square and noise.
class ScoreReader {
public:
    static SynthScore Read(const nlohmann::json& file, ContentContext& context);
};

}  // namespace engine
