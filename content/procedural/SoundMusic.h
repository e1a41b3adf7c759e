#pragma once

#include <nlohmann/json.hpp>

namespace content {

// The two music loops, as scores: four bars each, a melody over chords, a soft beat.
class SoundMusic {
public:
    // Unhurried and warm: C major at 100 beats a minute, 9.6 s.
    static nlohmann::json MenuMusic();
    // Driving and bright: A minor at 128 beats a minute, 7.5 s.
    static nlohmann::json RunMusic();
};

}  // namespace content
