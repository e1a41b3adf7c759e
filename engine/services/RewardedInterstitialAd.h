#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdsService.h"

namespace engine {

// One loaded rewarded-interstitial advert. Showing it calls back once the reward is
// earned; the dismissal comes after, whether the reward was earned or not.
class RewardedInterstitialAd {
public:
    virtual ~RewardedInterstitialAd() = default;

    virtual void Show(std::function<void(const AdReward&)> onRewardEarned) = 0;

    Event<> OnAdDismissedFullScreenContent;
    Event<std::string> OnAdFailedToPresentFullScreenContent;
    // The value the impression earned the publisher, in micros.
    Event<long long> OnAdPaid;
};

}  // namespace engine
