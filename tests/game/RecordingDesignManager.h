#pragma once

#include <string>
#include <vector>

#include "game/cosmetics/DesignManager.h"

namespace gametest {

// The design manager with its sky colours recorded instead of tweened, so that a test
// sees every outcome the game manager announces, in order, not just the last one.
class RecordingDesignManager : public game::DesignManager {
public:
    void SetNormalColour() override { colours.push_back("normal"); }
    void SetWonColour() override { colours.push_back("won"); }
    void SetFailedColour() override { colours.push_back("failed"); }

    std::vector<std::string> colours;
};

}  // namespace gametest
