/*
 * Copies the authored ad-unit strings into the static fields, which hold empty strings until this
 * component wakes.
 */
#include "game/services/OrlenbyAdsID.h"

namespace game {

void OrlenbyAdsID::Awake() {
    iosTestRewarded = iosTestRewardedUnit;
    iosRealRewarded = iosRealRewardedUnit;
    androidTestRewarded = androidTestRewardedUnit;
    androidRealRewarded = androidRealRewardedUnit;
    androidTestRewardedIntertitial = androidTestRewardedIntertitialUnit;
}

}  // namespace game
