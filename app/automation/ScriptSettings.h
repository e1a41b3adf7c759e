#pragma once

#include <string>
#include <vector>

namespace app {

// What a script says about the run as a whole, wherever its lines stand in the file: a
// recording names everything its replay needs to come out the same.
struct ScriptSettings {
    // The command-line options the setting lines stand for, as arguments ("--seed", "7",
    // ...); an option given on the command line itself wins over its line here.
    std::vector<std::string> arguments;
    // The first finger is a mouse's left button: there is no touch screen, so the wheel
    // zooms and two fingers do not.
    bool mouse = false;
    // The lengths of the run's first frames, in order, for a headless replay of a window.
    std::vector<float> frameSeconds;

    bool operator==(const ScriptSettings&) const = default;
};

}  // namespace app
