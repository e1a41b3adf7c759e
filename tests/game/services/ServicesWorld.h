#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/services/LocalAdsService.h"
#include "game/core/GameState.h"
#include "tests/support/TempDirectory.h"

namespace game {
class AdsManager;
class DesignManager;
class GameManager;
class ThirdPartyManager;
}  // namespace game

namespace gametest {

// The local advertising service, noting which of its operations the game called, in order.
class RecordingAdsService : public engine::LocalAdsService {
public:
    using LocalAdsService::LocalAdsService;

    void Initialize(std::function<void()> onComplete) override {
        calls.push_back("initialise");
        LocalAdsService::Initialize(std::move(onComplete));
    }
    std::shared_ptr<engine::RewardedVideoAd> CreateRewardedVideo(
        const std::string& unitId) override {
        calls.push_back("create video");
        return LocalAdsService::CreateRewardedVideo(unitId);
    }
    void LoadRewardedInterstitial(const std::string& unitId, const engine::AdRequest& request,
                                  InterstitialLoaded onComplete) override {
        calls.push_back("load interstitial");
        LocalAdsService::LoadRewardedInterstitial(unitId, request, std::move(onComplete));
    }

    std::vector<std::string> calls;
};

// The shipped boot scene and levels on a headless platform, with the local advertising
// service and the daily-reward calendar set up as the app sets them up.
class ServicesWorld {
public:
    struct Setup {
        engine::LocalAdsService::Fill fill = engine::LocalAdsService::Fill::Fill;
        engine::LocalAdsService::Ending ending = engine::LocalAdsService::Ending::Earn;
        bool editor = false;
    };

    explicit ServicesWorld(Setup setup);
    ~ServicesWorld();

    // Loads the boot scene and runs until the main menu is up and both adverts loaded.
    void Boot();
    // Level 1 for play, then the revive offer.
    void ReachReviveOffer();
    void RunFrames(int count);
    void RunSeconds(double seconds);

    engine::Runtime& Runtime() { return _platform.GetRuntime(); }
    RecordingAdsService& AdsService() { return _ads; }
    engine::DailyRewardCalendar& Calendar() { return _calendar; }
    game::GameManager& Game();
    game::AdsManager& Ads();
    game::ThirdPartyManager& Services();
    game::DesignManager& Design();

    // The trace so far, one object per line.
    std::vector<nlohmann::json> Trace();
    std::vector<std::string> log;
    struct StateChange {
        game::GameState current;
        game::GameState previous;
    };
    std::vector<StateChange> states;

private:
    testsupport::TempDirectory _data;
    engine::Platform _platform{engine::Platform::Output::Headless};
    RecordingAdsService _ads;
    engine::DailyRewardCalendar _calendar;
    engine::Object _recorderLife;
};

}  // namespace gametest
