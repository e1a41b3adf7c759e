/*
 * Registers the four service components by name and binds the authored fields of two of them to
 * member pointers. It sets up the types only and creates no component itself.
 */
#include "game/services/ServicesComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrlenbyAdsID.h"
#include "game/services/ThirdPartyManager.h"

namespace game {

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<ThirdPartyManager>("ThirdPartyManager");
    registry.Register<AnalyticsManager>("AnalyticsManager");
    registry.Register<AdsManager>("AdsManager")
        .Field("rewardedVideoUnitId", &AdsManager::rewardedVideoUnitId)
        .Field("rewardedInterstitialUnitId", &AdsManager::rewardedInterstitialUnitId);
    // The field names match the static strings, but the pointers go to the Unit members, since a
    // static cannot be bound through a member pointer; Awake copies the values across.
    registry.Register<OrlenbyAdsID>("OrlenbyAdsID")
        .Field("iosTestRewarded", &OrlenbyAdsID::iosTestRewardedUnit)
        .Field("iosRealRewarded", &OrlenbyAdsID::iosRealRewardedUnit)
        .Field("androidTestRewarded", &OrlenbyAdsID::androidTestRewardedUnit)
        .Field("androidRealRewarded", &OrlenbyAdsID::androidRealRewardedUnit)
        .Field("androidTestRewardedIntertitial", &OrlenbyAdsID::androidTestRewardedIntertitialUnit);
}

}  // namespace game
