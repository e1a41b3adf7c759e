#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameService.h"

namespace engine {

class RewardedInterstitialAd;
class RewardedVideoAd;

// What an advert load asks for. Nothing is targeted here, so it is empty; it exists so
// that callers build one per load as a real service wants.
struct AdRequest {};

// What the player earned by watching: a type text and an amount.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// The mobile advertising service: rewarded videos and rewarded interstitials, each
// loaded for an ad unit and shown full screen. Notifications arrive on the main thread,
// during the frame.
class AdsService : public FrameService {
public:
    // The advert, or none and the error text.
    using InterstitialLoaded = std::function<void(std::shared_ptr<RewardedInterstitialAd> advert,
                                                  std::optional<std::string> error)>;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& unitId) = 0;
    virtual void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                          InterstitialLoaded onComplete) = 0;
};

}  // namespace engine
