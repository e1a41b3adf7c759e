#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/services/AdsService.h"

namespace engine {
class RewardedInterstitialAd;
class RewardedVideoAd;
}  // namespace engine

namespace game {

// The wrapper around the advertising service: keeps one rewarded video and one rewarded
// interstitial loaded, shows them on request, and turns the service's notifications into
// the game's reactions (the video's completion event; the interstitial's revive or
// decline).
class AdsManager : public engine::Component {
public:
    // The one wrapper; a later one removes its own object at creation.
    static inline engine::Handle<AdsManager> myAdsManager;
    // A rewarded-video request has ended: true when the reward was earned, false when no
    // video was ready to show.
    static inline engine::Event<bool> RewardedVideoEarnedRewawrd;

    // Ad units, authored in the AdsManager template.
    std::string rewardedVideoUnitId;
    std::string rewardedInterstitialUnitId;

    std::shared_ptr<engine::RewardedVideoAd> rewardedAd;
    // The last interstitial that loaded; kept until the next one loads.
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd;
    // The reward of the interstitial now showing has been earned.
    bool Rewarded = false;

    void DisplayRewardedVideoAd();
    // Shows the rewarded interstitial if one is loaded, and requests the next.
    void ShowRewardedInterstitialAd();

    void CreateAndLoadRewardedAd();
    void RequestRewardedInterstitial();

    // The rewarded video's notifications.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const engine::AdReward& reward);
    void HandleRewardedAdClosed();

    // The rewarded interstitial's.
    void HandleRewardedInterstitialLoaded(std::shared_ptr<engine::RewardedInterstitialAd> advert,
                                          const std::optional<std::string>& error);
    void HandleRewardedInterstitialReward();
    void HandleRewardedInterstitialDismissed();
    // 0.2 s after a dismissal: declines the revive unless the reward was earned.
    engine::Routine Play();

protected:
    void Awake() override;
    void Start() override;

private:
    static constexpr float DismissalCheckSeconds = 0.2f;

    engine::AdsService* Service() const;
};

}  // namespace game
