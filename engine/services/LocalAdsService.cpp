/*
 * Simulates a full-screen advert provider on the unscaled clock, with outcomes fixed by the fill
 * and ending given at construction. The advert objects hold only their own load and show flags and
 * hand the work to the service, which keeps a queue of pending loads and at most one advert on
 * screen. PollPlatformEvents drives both: it finishes due loads, then updates the countdown, pays
 * the reward or closes. Results travel back through callbacks, from which the adverts raise their
 * events. Adverts keep a plain reference to the service, so it must outlive them.
 */
#include "engine/services/LocalAdsService.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/services/RewardedInterstitialAd.h"
#include "engine/services/RewardedVideoAd.h"

namespace engine {

namespace {

const AdReward HouseReward{"Reward", 1.0};
constexpr long long HouseImpressionMicros = 1000;

std::string_view FormatName(LocalAdsService::Format format) {
    return format == LocalAdsService::Format::Video ? "video" : "interstitial";
}

// A rewarded video of the local service: loads once, shows once.
class LocalRewardedVideoAd : public RewardedVideoAd,
                             public std::enable_shared_from_this<LocalRewardedVideoAd> {
public:
    explicit LocalRewardedVideoAd(LocalAdsService& service) : _service(service) {}

    void LoadAd(const AdRequest& /*request*/) override {
        if (_loading || _loaded) {
            return;
        }
        _loading = true;
        // Only a weak reference goes into the queue, so an advert released while loading is not
        // kept alive and its result is dropped. weak_from_this needs the object to be owned by a
        // shared_ptr, as CreateRewardedVideo makes it.
        _service.StartLoad(LocalAdsService::Format::Video,
                           [weak = weak_from_this()](std::optional<std::string> error) {
                               if (auto self = weak.lock()) {
                                   self->FinishLoad(std::move(error));
                               }
                           });
    }

    bool IsLoaded() const override { return _loaded; }

    void Show() override {
        if (!_loaded) {
            OnAdFailedToShow.Raise("The advert is not loaded");
            return;
        }
        // Spent before the attempt, so even a failed show needs a new LoadAd, and a handler of the
        // events below can call it at once.
        _loaded = false;
        // The screen keeps the advert alive until it closes, whoever else lets go.
        std::shared_ptr<LocalRewardedVideoAd> self = shared_from_this();
        std::optional<std::string> error = _service.StartShowing(
            LocalAdsService::Format::Video,
            [self](const AdReward& reward) { self->OnUserEarnedReward.Raise(reward); },
            [self] { self->OnAdClosed.Raise(); });
        if (error) {
            OnAdFailedToShow.Raise(*error);
            return;
        }
        OnAdOpening.Raise();
    }

private:
    void FinishLoad(std::optional<std::string> error) {
        // Cleared before the events, so an OnAdFailedToLoad handler may call LoadAd again.
        _loading = false;
        if (error) {
            OnAdFailedToLoad.Raise(*error);
            return;
        }
        _loaded = true;
        OnAdLoaded.Raise();
    }

    LocalAdsService& _service;
    bool _loading = false;
    bool _loaded = false;
};

// A loaded rewarded interstitial of the local service: shows once.
class LocalRewardedInterstitialAd
    : public RewardedInterstitialAd,
      public std::enable_shared_from_this<LocalRewardedInterstitialAd> {
public:
    explicit LocalRewardedInterstitialAd(LocalAdsService& service) : _service(service) {}

    void Show(std::function<void(const AdReward&)> onRewardEarned) override {
        if (_shown) {
            OnAdFailedToPresentFullScreenContent.Raise("The advert was shown already");
            return;
        }
        // Stays set even if StartShowing fails: this advert cannot be tried again, and a new one
        // must be loaded.
        _shown = true;
        // The screen keeps the advert alive until it is dismissed, whoever else lets go.
        std::optional<std::string> error =
            _service.StartShowing(LocalAdsService::Format::Interstitial, std::move(onRewardEarned),
                                  [self = shared_from_this()] {
                                      // Raised after an early close too; only the reward depends
                                      // on watching.
                                      self->OnAdPaid.Raise(HouseImpressionMicros);
                                      self->OnAdDismissedFullScreenContent.Raise();
                                  });
        if (error) {
            OnAdFailedToPresentFullScreenContent.Raise(*error);
        }
    }

private:
    LocalAdsService& _service;
    bool _shown = false;
};

}  // namespace

LocalAdsService::LocalAdsService(Runtime& runtime, Fill fill, Ending ending)
    : _runtime(runtime), _fill(fill), _ending(ending) {}

LocalAdsService::~LocalAdsService() = default;

// Completes before returning, unlike a load, which is answered from a later poll.
void LocalAdsService::Initialize(std::function<void()> onComplete) {
    _initialized = true;
    if (onComplete) {
        onComplete();
    }
}

std::shared_ptr<RewardedVideoAd> LocalAdsService::CreateRewardedVideo(
    const std::string& /*unitId*/) {
    return std::make_shared<LocalRewardedVideoAd>(*this);
}

void LocalAdsService::LoadRewardedInterstitial(const std::string& /*unitId*/,
                                               const AdRequest& /*request*/,
                                               InterstitialLoaded onComplete) {
    // Unlike a video, an interstitial has no object until its load succeeds; the callback receives
    // either the advert or the error.
    StartLoad(Format::Interstitial,
              [this, onComplete = std::move(onComplete)](std::optional<std::string> error) {
                  if (error) {
                      onComplete(nullptr, std::move(error));
                      return;
                  }
                  onComplete(std::make_shared<LocalRewardedInterstitialAd>(*this), std::nullopt);
              });
}

void LocalAdsService::StartLoad(Format format, LoadFinished finish) {
    Emit(format, "load");
    _pendingLoads.push_back(
        PendingLoad{format, _runtime.GetTime().UnscaledNow() + LoadSeconds, std::move(finish)});
}

std::optional<std::string> LocalAdsService::StartShowing(
    Format format, std::function<void(const AdReward&)> onReward, std::function<void()> onClosed) {
    if (_fill == Fill::ShowFail) {
        Emit(format, "showfail", "The advert could not be shown");
        return "The advert could not be shown";
    }
    if (_showing) {
        Emit(format, "showfail", "Another advert is on screen");
        return "Another advert is on screen";
    }
    Emit(format, "show");
    _showing = Showing{
        format, _runtime.GetTime().UnscaledNow(), false, std::move(onReward), std::move(onClosed),
        nullptr};
    // The close button ends the advert as unwatched, though a reward earned before the click stays
    // paid.
    _showing->screen = std::make_unique<AdScreen>(_runtime, [this] { EndShowing(false); });
    _showing->screen->ShowSecondsLeft(static_cast<float>(WatchSeconds));
    return std::nullopt;
}

void LocalAdsService::PollPlatformEvents(Runtime& runtime) {
    const double now = runtime.GetTime().UnscaledNow();
    // Finishing a load may start another (a closed video loads the next), so the due ones
    // are taken out first.
    std::vector<PendingLoad> due;
    // A load started at 9.0 is due at 10.0. If its callback starts another during that poll, the
    // new one is due at 11.0 and joins _pendingLoads, not the list being walked below.
    for (auto it = _pendingLoads.begin(); it != _pendingLoads.end();) {
        if (it->dueTime <= now) {
            due.push_back(std::move(*it));
            it = _pendingLoads.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& load : due) {
        switch (_fill) {
            case Fill::NoFill:
                Emit(load.format, "loadfail", "No fill");
                load.finish("No fill");
                break;
            case Fill::LoadFail:
                Emit(load.format, "loadfail", "Network error");
                load.finish("Network error");
                break;
            case Fill::Fill:
            // ShowFail loads normally; the failure comes later, in StartShowing.
            case Fill::ShowFail:
                Emit(load.format, "loaded");
                load.finish(std::nullopt);
                break;
        }
    }

    if (!_showing) {
        return;
    }
    // An advert put up by a load callback above is closed within this same poll.
    if (_ending == Ending::Close) {
        Close();
        return;
    }
    // Shown at 20.0 and polled at 23.5, the advert has 1.5 seconds left; from 25.0 on the reward
    // is due.
    const double left = WatchSeconds - (now - _showing->startTime);
    if (left > 0.0) {
        _showing->screen->ShowSecondsLeft(static_cast<float>(left));
        return;
    }
    // Under Manual the advert stays up, so later polls come here again; the earned flag makes the
    // repeats do nothing.
    Earn();
    if (_ending == Ending::Earn) {
        Close();
    }
}

bool LocalAdsService::EndShowing(bool watched) {
    if (!_showing) {
        return false;
    }
    if (watched) {
        Earn();
    }
    Close();
    return true;
}

void LocalAdsService::Earn() {
    if (!_showing || _showing->earned) {
        return;
    }
    // Set before the callback, so a nested EndShowing(true) closes the advert without paying
    // twice.
    _showing->earned = true;
    _showing->screen->ShowRewardEarned();
    Emit(_showing->format, "reward");
    if (_showing->onReward) {
        // A copy: the reward may end up closing this very advert.
        std::function<void(const AdReward&)> onReward = _showing->onReward;
        onReward(HouseReward);
    }
}

void LocalAdsService::Close() {
    if (!_showing) {
        return;
    }
    // Moved out and cleared before onClosed runs, so that StartShowing accepts a new advert from
    // inside it. The local keeps the callback, and through it the advert, alive until this
    // returns.
    Showing closing = std::move(*_showing);
    _showing.reset();
    closing.screen.reset();
    Emit(closing.format, "close");
    if (closing.onClosed) {
        closing.onClosed();
    }
}

void LocalAdsService::Emit(Format format, std::string_view action, std::string_view message) {
    Trace::Fields fields = {{"format", FormatName(format)}, {"action", action}};
    if (!message.empty()) {
        fields["message"] = message;
    }
    _runtime.GetTrace().Emit("ad", fields);
}

}  // namespace engine
