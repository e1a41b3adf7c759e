#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentLibrary;
}

namespace content {

// The game's synthesised clips, offered to the content under their names, so that
// scene and template files can say { "clip": "CoinChime" }. Each is played into samples
// the first time something names it (or when the content is validated).
class SoundLibrary {
public:
    // Registers the clip kind with the content, then every clip below. Call before
    // the content is scanned or used.
    static void AddTo(engine::ContentLibrary& content);

    // MenuMusic, RunMusic, CollisionThud, CoinChime, WinFanfare, FailSting, ButtonTap.
    static std::vector<std::string> Names();
};

}  // namespace content
