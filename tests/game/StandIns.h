#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/cosmetics/DesignManager.h"
#include "game/player/PlayerController.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"

namespace gametest {

// Stand-ins for the parts of the game that the game manager calls and that are built
// elsewhere: each does the least the game flow relies on and remembers the calls.

// Dies as the player will: only while a run is on, ending the level as failed.
class DyingPlayer : public game::PlayerController {
public:
    void DieBoss(glm::vec3 lookAt) override;

    int deaths = 0;
    std::vector<glm::vec3> facedPoints;
};

class RecordingUIManager : public game::UIManager {
public:
    void DisablePlay() override { ++disablePlayCalls; }

    int disablePlayCalls = 0;
};

class RecordingDesignManager : public game::DesignManager {
public:
    void SetNormalColour() override { colours.push_back("normal"); }
    void SetWonColour() override { colours.push_back("won"); }
    void SetFailedColour() override { colours.push_back("failed"); }

    std::vector<std::string> colours;
};

class RecordingAdsManager : public game::AdsManager {
public:
    void ShowRewardedInterstitialAd() override { ++interstitialsShown; }

    int interstitialsShown = 0;
};

}  // namespace gametest
