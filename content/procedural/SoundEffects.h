#pragma once

#include <nlohmann/json.hpp>

namespace content {

// The short sounds of the game, as scores.
class SoundEffects {
public:
    // A thrown object hitting something: a low body, with a knock and a puff of dust that
    // carry on small phone speakers.
    static nlohmann::json CollisionThud();
    // The classic two-note coin, with a bell on the second.
    static nlohmann::json CoinChime();
    // A level completed: a brass pickup into a big C major chord with timpani and sparkle.
    static nlohmann::json WinFanfare();
    // A level failed: a muted horn sliding down four semitones.
    static nlohmann::json FailSting();
    // A UI button: a tiny bright tick.
    static nlohmann::json ButtonTap();
};

}  // namespace content
