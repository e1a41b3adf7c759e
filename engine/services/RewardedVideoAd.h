#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdsService.h"

namespace engine {

// One rewarded-video advert of the advertising service, for one ad unit. Made by the
// service; load it, then show it once it is loaded.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<std::string> OnAdFailedToShow;
    Event<AdReward> OnUserEarnedReward;
    Event<> OnAdClosed;
};

}  // namespace engine
