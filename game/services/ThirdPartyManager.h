#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

// The one place through which the game reports level progress to analytics (and, with
// the adverts, asks for rewarded videos).
class ThirdPartyManager : public engine::Component {
public:
    // The one facade; a later one removes its own object at creation. Never cleared: it
    // reads as empty only once the facade is destroyed.
    static inline engine::Handle<ThirdPartyManager> Instance;

    void AnalyticsLevelStart(const std::string& levelName);
    void AnalyticsLevelCompleted(const std::string& levelName);
    void AnalyticsLevelFailed(const std::string& levelName);

    // The store-review hook, called when level 5 is completed. There is no store to ask
    // here, so it only notes the request in the log.
    void StartReviewCoroutine();

protected:
    void Awake() override;
};

}  // namespace game
