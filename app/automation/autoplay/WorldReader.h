#pragma once

#include "app/automation/autoplay/WorldView.h"

namespace engine {
class Runtime;
}

namespace app {

// Looks at the running game the way the built-in player needs it: where the player and
// the enemies stand, which enemies still count, and which loose objects lie ready to be
// picked up. It only reads; acting is left to the finger and the presses.
class WorldReader {
public:
    explicit WorldReader(const engine::Runtime& runtime) : _runtime(runtime) {}

    WorldView Read() const;

private:
    void ReadPlayer(WorldView& view) const;
    void ReadEnemies(WorldView& view) const;
    void ReadProps(WorldView& view) const;

    const engine::Runtime& _runtime;
};

}  // namespace app
