#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class Runtime;
class Text;

// The full-screen house advert the local advertising service shows: a poster, a
// countdown to the reward and a close button (`AdCloseButton`). It draws above every
// game canvas and lives in the permanent scene; destroying this destroys the screen.
class AdScreen {
public:
    AdScreen(Runtime& runtime, std::function<void()> onClose);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    static constexpr int SortOrder = 1000;

    void ShowSecondsLeft(float seconds);
    void ShowRewardEarned();

private:
    Runtime& _runtime;
    // Owns the close button's subscription: a click after we are gone reaches nobody.
    Object _life;
    Handle<GameObject> _root;
    Handle<Text> _countdown;
};

}  // namespace engine
