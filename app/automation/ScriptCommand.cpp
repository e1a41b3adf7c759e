/*
 * Gives the written name of a command kind and tells run settings from steps. The parser uses
 * both: IsSetting decides where a line is stored, and KindName supplies the option name for a
 * setting.
 */
#include "app/automation/ScriptCommand.h"

namespace app {

// For settings handed to the command line these words are more than message text: the parser puts
// "--" before them, so AdOutcome becomes "--ad-outcome". Renaming one changes the option that is
// looked up.
std::string_view ScriptCommand::KindName(Kind kind) {
    switch (kind) {
        case Kind::Down:
            return "down";
        case Kind::Move:
            return "move";
        case Kind::Up:
            return "up";
        case Kind::Down2:
            return "down2";
        case Kind::Move2:
            return "move2";
        case Kind::Up2:
            return "up2";
        case Kind::Swipe:
            return "swipe";
        case Kind::Wheel:
            return "wheel";
        case Kind::Press:
            return "press";
        case Kind::AdEarn:
            return "ad earn";
        case Kind::AdClose:
            return "ad close";
        case Kind::Pause:
            return "pause";
        case Kind::Resume:
            return "resume";
        case Kind::Blur:
            return "blur";
        case Kind::Focus:
            return "focus";
        case Kind::Quit:
            return "quit";
        case Kind::Wait:
            return "wait";
        case Kind::Shot:
            return "shot";
        case Kind::Probe:
            return "probe";
        case Kind::Frames:
            return "frames";
        case Kind::Seed:
            return "seed";
        case Kind::Date:
            return "date";
        case Kind::Ads:
            return "ads";
        case Kind::AdOutcome:
            return "ad-outcome";
        case Kind::Mouse:
            return "mouse";
        case Kind::FrameTimes:
            return "frametimes";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

bool ScriptCommand::IsSetting(Kind kind) {
    switch (kind) {
        case Kind::Seed:
        case Kind::Date:
        case Kind::Ads:
        case Kind::AdOutcome:
        case Kind::Mouse:
        case Kind::FrameTimes:
            return true;
        // A new setting kind must be listed above, or the parser will store its line as a step.
        default:
            return false;
    }
}

}  // namespace app
