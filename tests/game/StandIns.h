#pragma once

#include <string>
#include <vector>

#include "game/cosmetics/DesignManager.h"

namespace gametest {

// Stand-ins for the parts of the game that the game manager calls and that are built
// elsewhere: each does the least the game flow relies on and remembers the calls.

class RecordingDesignManager : public game::DesignManager {
public:
    void SetNormalColour() override { colours.push_back("normal"); }
    void SetWonColour() override { colours.push_back("won"); }
    void SetFailedColour() override { colours.push_back("failed"); }

    std::vector<std::string> colours;
};

}  // namespace gametest
