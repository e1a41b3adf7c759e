#pragma once

namespace engine {
class Runtime;
}

namespace app {

// The enemies of the running level: ordinary enemies and the boss's minions alike, hidden
// ones (minions before the boss falls) left out.
struct LiveEnemies {
    int alive = 0;
    int dead = 0;

    static LiveEnemies Count(const engine::Runtime& runtime);
};

}  // namespace app
