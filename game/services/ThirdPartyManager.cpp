/*
 * Carries a rewarded-video request from the caller to the reward, and passes level results on to
 * analytics. ShowRewardedAd stores the reason and stops game time, the AdsManager event raises
 * adComplete, and Update then restarts time and grants the reward. The completion handler itself
 * only sets the flag, so rewards are handed out from Update alone.
 */
#include "game/services/ThirdPartyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/BootScene.h"
#include "game/cosmetics/DesignManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"

namespace game {

void ThirdPartyManager::Awake() {
    if (Instance) {
        // Silently: a level may carry its own copy for running on its own.
        SetEnabled(false);
        GetRuntime().Destroy(GetGameObject());
        return;
    }
    Instance = engine::Handle<ThirdPartyManager>(this);
    KeepAcrossLevelLoads(GetGameObject());
}

void ThirdPartyManager::Start() {
    // The stored id doubles as the guard against subscribing twice, which would call the handler
    // twice for each completion.
    if (!_completionSubscription) {
        _completionSubscription = AdsManager::RewardedVideoEarnedRewawrd.Subscribe(
            *this, [this](bool watched) { AdsManager_RewaredLoaded(watched); });
    }
}

void ThirdPartyManager::OnDestroy() {
    // The subscribed lambda captures this, so it must be gone before the component is. A duplicate
    // that never reached Start has no id and skips this.
    if (_completionSubscription) {
        AdsManager::RewardedVideoEarnedRewawrd.Unsubscribe(*_completionSubscription);
        _completionSubscription.reset();
    }
}

void ThirdPartyManager::ShowRewardedAd(std::int32_t reason) {
    // Stored before the advert is requested, because the completion carries no reason of its own.
    // There is one slot: a second request before the grant replaces the first reason.
    adReason = reason;
    if (GetRuntime().IsEditor()) {
        // No adverts in the authoring tool: the request completes at once.
        adComplete = true;
        return;
    }
    GetTime().SetTimeScale(0.0f);
    if (AdsManager* ads = AdsManager::myAdsManager.Get()) {
        ads->DisplayRewardedVideoAd();
    } else {
        // Without the wrapper nothing would ever restart game time.
        GetRuntime().GetLog().Warning(
            "ThirdPartyManager: there is no AdsManager; the rewarded video completes at once");
        AdsManager_RewaredLoaded(false);
    }
}

void ThirdPartyManager::AdsManager_RewaredLoaded(bool /*watched*/) {
    adComplete = true;
}

void ThirdPartyManager::Update() {
    if (!adComplete) {
        return;
    }
    // Undoes the stop made in ShowRewardedAd, so this relies on Update still being called while
    // the time scale is zero.
    GetTime().SetTimeScale(1.0f);
    // Lowered before the grant so that one completion pays out once.
    adComplete = false;
    GrantReward(adReason);
    adReason = RewardReason::None;
}

// Any other reason, None included, grants nothing. The level reward panel is closed even when
// there is no design manager to unlock an item.
void ThirdPartyManager::GrantReward(std::int32_t reason) {
    if (reason == RewardReason::LevelReward) {
        if (DesignManager* design = DesignManager::Instance()) {
            design->UnlockLevelRewardedItem();
        }
        if (UIManager* ui = UIManager::Instance()) {
            ui->CloseLevelRewardPanel();
        }
    } else if (reason == RewardReason::Celebration) {
        if (DesignManager* design = DesignManager::Instance()) {
            design->UnlockAnimation();
        }
    }
}

void ThirdPartyManager::AnalyticsLevelStart(const std::string& levelName) {
    if (AnalyticsManager* analytics = AnalyticsManager::myAnalyticsManager.Get()) {
        analytics->LevelStart(levelName);
    }
}

void ThirdPartyManager::AnalyticsLevelCompleted(const std::string& levelName) {
    if (AnalyticsManager* analytics = AnalyticsManager::myAnalyticsManager.Get()) {
        analytics->LevelComplete(levelName);
    }
}

void ThirdPartyManager::AnalyticsLevelFailed(const std::string& levelName) {
    if (AnalyticsManager* analytics = AnalyticsManager::myAnalyticsManager.Get()) {
        analytics->LevelOver(levelName);
    }
}

void ThirdPartyManager::StartReviewCoroutine() {
    GetRuntime().GetLog().Info("ThirdPartyManager: store review requested");
}

}  // namespace game
