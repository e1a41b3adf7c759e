#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AdScreen.h"
#include "engine/services/AdsService.h"

namespace engine {

class Runtime;

// The advertising service of this build. Adverts take about a second of unscaled time
// to load; showing one opens the house advert screen, which counts down on the unscaled
// clock (game time is usually stopped under it). Watching to the end earns the reward;
// closing early does not. Every step is written to the trace as `ad`.
class LocalAdsService : public AdsService {
public:
    // Whether adverts are available: they load and play, never fill, fail to load, or
    // load but fail to show.
    enum class Fill { Fill, NoFill, LoadFail, ShowFail };
    // How a shown advert ends when nobody decides: watched to the end, closed at once,
    // or left to the player (or a script) to close.
    enum class Ending { Earn, Close, Manual };
    enum class Format { Video, Interstitial };

    static constexpr double LoadSeconds = 1.0;
    static constexpr double WatchSeconds = 5.0;

    LocalAdsService(Runtime& runtime, Fill fill, Ending ending);
    ~LocalAdsService() override;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& unitId) override;
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  InterstitialLoaded onComplete) override;

    // Finishes due loads and moves the advert on screen along.
    void PollPlatformEvents(Runtime& runtime) override;

    bool IsShowing() const { return _showing.has_value(); }
    // The advert on screen ends now, watched to the end (the reward is earned if it was
    // not yet) or closed. False when no advert is showing.
    bool EndShowing(bool watched);

    // Used by this service's adverts.
    using LoadFinished = std::function<void(std::optional<std::string> error)>;
    void StartLoad(Format format, LoadFinished finish);
    // The error text when the advert cannot be shown; otherwise it is up.
    std::optional<std::string> StartShowing(Format format,
                                            std::function<void(const AdReward&)> onReward,
                                            std::function<void()> onClosed);

private:
    struct PendingLoad {
        Format format;
        double dueTime;
        LoadFinished finish;
    };
    struct Showing {
        Format format;
        double startTime;
        bool earned = false;
        std::function<void(const AdReward&)> onReward;
        std::function<void()> onClosed;
        std::unique_ptr<AdScreen> screen;
    };

    void Emit(Format format, std::string_view action, std::string_view message = {});
    void Earn();
    void Close();

    Runtime& _runtime;
    Fill _fill;
    Ending _ending;
    bool _initialized = false;
    std::vector<PendingLoad> _pendingLoads;
    std::optional<Showing> _showing;
};

}  // namespace engine
