#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

// The wrapper around the advertising service. Only the rewarded interstitial that the
// revive countdown shows is named so far.
class AdsManager : public engine::Component {
public:
    // The one wrapper; a later one removes its own object at creation.
    static inline engine::Handle<AdsManager> myAdsManager;

    // Shows the rewarded interstitial if one is loaded. Does nothing until the adverts
    // exist; virtual so that a stand-in can take its place.
    virtual void ShowRewardedInterstitialAd() {}

protected:
    void Awake() override;
};

}  // namespace game
