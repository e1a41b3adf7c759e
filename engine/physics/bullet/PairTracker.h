#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine {

// Which pairs of bodies (or trigger and body), known by id, touch. Bullet loses a contact
// for a step now and then, so a pair only counts as apart after it has been missing for
// `stepsToSeparate` steps in a row; and a pair that touches stays touching while it is
// merely close (see Keep), so that resting contacts hovering at zero do not flicker. Ordered by id
// so that reports come in the same order on every run.
template <class Data>
class PairTracker {
public:
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    explicit PairTracker(int stepsToSeparate) : _stepsToSeparate(stepsToSeparate) {}

    // The pair touches in this step. Returns its data, and whether it just began.
    Data& Touch(const Key& key, bool& began) {
        auto [it, inserted] = _pairs.try_emplace(key);
        it->second.touched = true;
        began = inserted;
        return it->second.data;
    }

    // The pair is close enough to still count as touching, should it touch already.
    void Keep(const Key& key) {
        if (auto found = _pairs.find(key); found != _pairs.end()) {
            found->second.touched = true;
        }
    }

    // Closes the step: pairs missing for too long are dropped, and given to `ended`.
    template <class Ended>
    void EndStep(Ended&& ended) {
        for (auto it = _pairs.begin(); it != _pairs.end();) {
            Entry& entry = it->second;
            if (entry.touched) {
                entry.touched = false;
                entry.stepsApart = 0;
            } else if (++entry.stepsApart >= _stepsToSeparate) {
                ended(entry.data);
                it = _pairs.erase(it);
                continue;
            }
            ++it;
        }
    }

    // Drops every pair with this side at once (it left the world), giving each to `ended`.
    template <class Ended>
    void Forget(std::uint64_t id, Ended&& ended) {
        for (auto it = _pairs.begin(); it != _pairs.end();) {
            if (it->first.first == id || it->first.second == id) {
                ended(it->second.data);
                it = _pairs.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::size_t Size() const { return _pairs.size(); }

private:
    struct Entry {
        Data data{};
        int stepsApart = 0;
        bool touched = false;
    };

    int _stepsToSeparate;
    std::map<Key, Entry> _pairs;
};

}  // namespace engine
