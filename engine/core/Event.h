#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// An event that calls its listeners synchronously, in subscription order. A listener
// subscribed with an owner is skipped once the owner has been destroyed, so nobody has
// to unsubscribe on destruction. Listeners added or removed during a raise take effect
// from the next raise; a listener may raise the event again, and that inner raise
// completes before the outer one goes on.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using SubscriptionId = std::uint64_t;

    SubscriptionId Subscribe(Listener listener) { return Add(nullptr, std::move(listener)); }
    SubscriptionId Subscribe(const Object& owner, Listener listener) {
        return Add(owner.Life(), std::move(listener));
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto it = _subscriptions.begin(); it != _subscriptions.end(); ++it) {
            if (it->id == id) {
                _subscriptions.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        if (_subscriptions.empty()) {
            return;
        }
        // A copy, so that listeners may subscribe, unsubscribe or raise while we iterate.
        const std::vector<Subscription> snapshot = _subscriptions;
        for (const Subscription& subscription : snapshot) {
            if (subscription.HasOwner() && subscription.owner->target == nullptr) {
                continue;
            }
            subscription.listener(args...);
        }
    }

    std::size_t ListenerCount() const { return _subscriptions.size(); }

private:
    struct Subscription {
        SubscriptionId id;
        std::shared_ptr<LifeToken> owner;
        Listener listener;
        bool HasOwner() const { return owner != nullptr; }
    };

    SubscriptionId Add(std::shared_ptr<LifeToken> owner, Listener listener) {
        // Forget listeners whose owner is gone, so long-lived events do not grow.
        _subscriptions.erase(std::remove_if(_subscriptions.begin(), _subscriptions.end(),
                                            [](const Subscription& s) {
                                                return s.HasOwner() && s.owner->target == nullptr;
                                            }),
                             _subscriptions.end());
        const SubscriptionId id = ++_lastId;
        _subscriptions.push_back(Subscription{id, std::move(owner), std::move(listener)});
        return id;
    }

    std::vector<Subscription> _subscriptions;
    SubscriptionId _lastId = 0;
};

}  // namespace engine
