#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The ad-unit identifiers per platform and kind, kept for reference: the adverts use the
// AdsManager's own units. The values are authored in the AdsManager template and
// published to the static fields when this component wakes.
class OrlenbyAdsID : public engine::Component {
public:
    static inline std::string iosTestRewarded;
    static inline std::string iosRealRewarded;
    static inline std::string androidTestRewarded;
    static inline std::string androidRealRewarded;
    static inline std::string androidTestRewardedIntertitial;

    // Authored.
    std::string iosTestRewardedUnit;
    std::string iosRealRewardedUnit;
    std::string androidTestRewardedUnit;
    std::string androidRealRewardedUnit;
    std::string androidTestRewardedIntertitialUnit;

protected:
    void Awake() override;
};

}  // namespace game
