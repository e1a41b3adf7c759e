#pragma once

#include <string>
#include <vector>

namespace engine {
class SpriteLibrary;
struct SpriteImage;
}  // namespace engine

namespace content {

// The UI's icons, painted from vector shapes: white glyphs that an image's colour tints
// (arrows, home, retry, next, check, lock, advert, sound on and off, play, pause,
// close), and the gold coin and star in their own colours. Each is painted the first
// time a screen shows it.
class IconSet {
public:
    // Pixels per side.
    static constexpr int Size = 192;

    static void AddTo(engine::SpriteLibrary& sprites);
    // Coin, Star, Lock, Advert, SoundOn, SoundOff, ArrowLeft, ArrowRight, Home, Retry,
    // Next, Check, Play, Pause, Close.
    static std::vector<std::string> Names();
    // None (an empty image) for a name not in the set.
    static engine::SpriteImage Paint(const std::string& name);
};

}  // namespace content
