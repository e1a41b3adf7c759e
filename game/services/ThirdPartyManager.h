#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/RewardReason.h"

namespace game {

// The one place through which the game asks for rewarded videos and reports level
// progress to analytics. Game time stops while a rewarded video is up; the reward is
// granted in the first frame after the video's completion arrives.
class ThirdPartyManager : public engine::Component {
public:
    // The one facade; a later one removes its own object at creation. Never cleared: it
    // reads as empty only once the facade is destroyed.
    static inline engine::Handle<ThirdPartyManager> Instance;

    // A completion has arrived and waits for the next frame.
    bool adComplete = false;
    // The reason of the pending request (RewardReason); None for none.
    std::int32_t adReason = RewardReason::None;

    void ShowRewardedAd(std::int32_t adReason);
    // The advert wrapper's completion: `watched` is false when no video was ready, and the
    // reward is granted all the same.
    void AdsManager_RewaredLoaded(bool watched);

    void AnalyticsLevelStart(const std::string& levelName);
    void AnalyticsLevelCompleted(const std::string& levelName);
    void AnalyticsLevelFailed(const std::string& levelName);

    // The store-review hook, called when level 5 is completed. There is no store to ask
    // here, so it only notes the request in the log.
    void StartReviewCoroutine();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GrantReward(std::int32_t reason);

    std::optional<engine::Event<bool>::SubscriptionId> _completionSubscription;
};

}  // namespace game
