/*
 * Keeps adverts loaded ahead of time and turns their callbacks into game reactions. A rewarded
 * video is loaded again each time it closes, and its outcome goes out through a static event. A
 * rewarded interstitial is tied to the revive: an earned reward resumes the run, and a dismissal
 * without one declines the offer after a short wait. Rewarded links those two callbacks, so it is
 * cleared before a show and read after the dismissal.
 */
#include "game/services/AdsManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/RewardedInterstitialAd.h"
#include "engine/services/RewardedVideoAd.h"
#include "game/core/BootScene.h"
#include "game/core/GameManager.h"
#include "game/ui/PreEndGameUI.h"

namespace game {

void AdsManager::Awake() {
    // The first instance keeps its place. A later one returns before it could overwrite the handle
    // or be kept across level loads.
    if (myAdsManager) {
        // Silently: a level may carry its own copy for running on its own.
        SetEnabled(false);
        GetRuntime().Destroy(GetGameObject());
        return;
    }
    myAdsManager = engine::Handle<AdsManager>(this);
    KeepAcrossLevelLoads(GetGameObject());
}

void AdsManager::Start() {
    // The interstitial first: the revive may need it before the service is up.
    RequestRewardedInterstitial();
    if (engine::AdsService* service = Service()) {
        service->Initialize([] {});
    }
    CreateAndLoadRewardedAd();
}

engine::AdsService* AdsManager::Service() const {
    return GetRuntime().Service<engine::AdsService>();
}

void AdsManager::CreateAndLoadRewardedAd() {
    engine::AdsService* service = Service();
    if (service == nullptr) {
        GetRuntime().GetLog().Warning("AdsManager: there is no advertising service");
        return;
    }
    // Each load makes a new advert object and subscribes to it afresh, replacing the previous one.
    rewardedAd = service->CreateRewardedVideo(rewardedVideoUnitId);
    rewardedAd->OnAdLoaded.Subscribe(*this, [this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnAdFailedToLoad.Subscribe(
        *this, [this](std::string message) { HandleRewardedAdFailedToLoad(message); });
    rewardedAd->OnAdOpening.Subscribe(*this, [this] { HandleRewardedAdOpening(); });
    rewardedAd->OnAdFailedToShow.Subscribe(
        *this, [this](std::string message) { HandleRewardedAdFailedToShow(message); });
    rewardedAd->OnUserEarnedReward.Subscribe(
        *this, [this](engine::AdReward reward) { HandleUserEarnedReward(reward); });
    rewardedAd->OnAdClosed.Subscribe(*this, [this] { HandleRewardedAdClosed(); });
    // Loading starts only after the subscriptions, so that no notification can arrive before its
    // handler is attached.
    rewardedAd->LoadAd(engine::AdRequest{});
}

void AdsManager::DisplayRewardedVideoAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    if (RewardedVideoEarnedRewawrd.ListenerCount() > 0) {
        // Tells the listeners at once that no reward will come, so a caller is not left waiting
        // for a video that was not ready.
        RewardedVideoEarnedRewawrd.Raise(false);
    }
}

void AdsManager::HandleRewardedAdLoaded() {
    GetRuntime().GetLog().Info("HandleRewardedAdLoaded event received");
}

void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    GetRuntime().GetLog().Info("HandleRewardedAdFailedToLoad event received with message: " +
                               message);
    // The same reset follows a failed show, an earned reward and a close, so a game held at zero
    // time scale for the video runs on again.
    GetTime().SetTimeScale(1.0f);
}

void AdsManager::HandleRewardedAdOpening() {
    GetRuntime().GetLog().Info("HandleRewardedAdOpening event received");
}

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    GetRuntime().GetLog().Info("HandleRewardedAdFailedToShow event received with message: " +
                               message);
    GetTime().SetTimeScale(1.0f);
}

void AdsManager::HandleUserEarnedReward(const engine::AdReward& reward) {
    GetRuntime().GetLog().Info(fmt::format("HandleRewardedAdRewarded event received for {} {}",
                                           reward.amount, reward.type));
    // Raised when the reward is earned, without waiting for the video to close.
    if (RewardedVideoEarnedRewawrd.ListenerCount() > 0) {
        RewardedVideoEarnedRewawrd.Raise(true);
    }
    GetTime().SetTimeScale(1.0f);
}

void AdsManager::HandleRewardedAdClosed() {
    GetRuntime().GetLog().Info("HandleRewardedAdClosed event received");
    // The closed video has been used, so the next one is requested straight away.
    CreateAndLoadRewardedAd();
    GetTime().SetTimeScale(1.0f);
}

void AdsManager::RequestRewardedInterstitial() {
    engine::AdsService* service = Service();
    if (service == nullptr) {
        return;
    }
    // The answer comes later, when this component may be gone. The callback therefore holds a
    // handle and checks it instead of capturing this.
    service->LoadRewardedInterstitial(rewardedInterstitialUnitId, engine::AdRequest{},
                                      [self = engine::Handle<AdsManager>(this)](
                                          std::shared_ptr<engine::RewardedInterstitialAd> advert,
                                          std::optional<std::string> error) {
                                          if (AdsManager* ads = self.Get()) {
                                              ads->HandleRewardedInterstitialLoaded(
                                                  std::move(advert), error);
                                          }
                                      });
}

void AdsManager::HandleRewardedInterstitialLoaded(
    std::shared_ptr<engine::RewardedInterstitialAd> advert,
    const std::optional<std::string>& error) {
    // A failed load leaves the earlier interstitial, if there is one, in place and does not ask
    // again.
    if (error || advert == nullptr) {
        return;
    }
    rewardedInterstitialAd = std::move(advert);
    rewardedInterstitialAd->OnAdDismissedFullScreenContent.Subscribe(
        *this, [this] { HandleRewardedInterstitialDismissed(); });
    rewardedInterstitialAd->OnAdFailedToPresentFullScreenContent.Subscribe(*this,
                                                                           [](std::string) {});
    rewardedInterstitialAd->OnAdPaid.Subscribe(*this, [](long long) {});
}

void AdsManager::ShowRewardedInterstitialAd() {
    // Cleared before the show, so that a reward from an earlier advert cannot count for this one.
    Rewarded = false;
    if (!rewardedInterstitialAd) {
        return;
    }
    // Kept alive through the show: the next load may replace our reference meanwhile.
    std::shared_ptr<engine::RewardedInterstitialAd> advert = rewardedInterstitialAd;
    advert->Show([self = engine::Handle<AdsManager>(this)](const engine::AdReward&) {
        if (AdsManager* ads = self.Get()) {
            ads->HandleRewardedInterstitialReward();
        }
    });
    // Requested right after the show starts, so the next revive offer can have an advert ready.
    RequestRewardedInterstitial();
}

void AdsManager::HandleRewardedInterstitialReward() {
    // Set first, because Play reads it to decide whether the revive is to be declined.
    Rewarded = true;
    if (GameManager* game = GameManager::Instance()) {
        game->_Revivedpos = true;
        // The target state has to be set before UpdateState.
        game->_nextGameState = GameState::RUNGAME;
        game->UpdateState();
    }
}

void AdsManager::HandleRewardedInterstitialDismissed() {
    StartRoutine(Play());
}

engine::Routine AdsManager::Play() {
    // The wait gives a reward reported just after the dismissal time to arrive. One that comes 0.1
    // s later still sets Rewarded before the check at 0.2 s, and nothing is declined.
    return engine::Routine().Wait(DismissalCheckSeconds).Then([this] {
        if (Rewarded) {
            return;
        }
        PreEndGameUI* revive = PreEndGameUI::instance.Get();
        // Falls back to a search when the screen has not registered itself as the instance.
        if (revive == nullptr) {
            revive = GetRuntime().FindComponent<PreEndGameUI>(true);
        }
        if (revive == nullptr) {
            GetRuntime().GetLog().Error(
                "AdsManager: the revive advert ended without reward and there is no revive "
                "screen to decline it");
            return;
        }
        // Declines through the revive screen's own handler, so the game takes the same path as
        // that handler's other callers.
        revive->RewardInter_button();
    });
}

}  // namespace game
