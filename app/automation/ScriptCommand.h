#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// One script command. Which fields mean something depends on the kind; the rest stay zero
// or empty, so commands compare equal by value.
struct ScriptCommand {
    enum class Kind {
        Down,
        Move,
        Up,
        Down2,
        Move2,
        Up2,
        Swipe,
        Wheel,
        Press,
        AdEarn,
        AdClose,
        Pause,
        Resume,
        Blur,
        Focus,
        Quit,
        Wait,
        Shot,
        Probe,
        Frames,
        // Settings of the whole run rather than steps of it; see ScriptSettings.
        Seed,
        Date,
        Ads,
        AdOutcome,
        Mouse,
        FrameTimes,
    };

    static constexpr double kDefaultWaitSeconds = 60.0;

    Kind kind = Kind::Probe;
    // Reference-resolution pixels, origin bottom-left: down, move, down2, move2, and the
    // start of a swipe.
    double x = 0.0;
    double y = 0.0;
    // End of a swipe.
    double toX = 0.0;
    double toY = 0.0;
    // Unscaled seconds: the length of a swipe, the most a wait may take.
    double seconds = 0.0;
    // The wheel axis value.
    double wheel = 0.0;
    // press: the scene object name; wait: the state word; shot: the file; a setting: its
    // value as written.
    std::string text;
    // frames: how many frames the line takes.
    int frames = 0;
    // frametimes: the lengths of frames, in unscaled seconds.
    std::vector<float> frameSeconds;

    bool operator==(const ScriptCommand&) const = default;

    // The command as written in a script ("down", "ad earn", ...), for messages.
    static std::string_view KindName(Kind kind);
    // Whether the kind sets up the run instead of doing something in it.
    static bool IsSetting(Kind kind);
};

}  // namespace app
