#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// Which pairs of bodies (or trigger and body), known by id, touch. Bullet loses a contact
// for a step now and then, so a pair only counts as apart after it has been missing for
// `stepsToSeparate` steps in a row; and a pair that touches stays touching while it is
// merely close (see Keep), so that resting contacts hovering at zero do not flicker. Ordered by id
// so that reports come in the same order on every run.
//
// Every step looks up each touching pair, so the pairs sit in one sorted array that is kept
// from step to step; the pairs that begin in a step wait beside it, where what Touch gave
// out stays put, until EndStep merges them in.
template <class Data>
class PairTracker {
public:
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    explicit PairTracker(int stepsToSeparate) : _stepsToSeparate(stepsToSeparate) {}

    // The pair touches in this step. Returns its data, and whether it just began. The data
    // stays where it is until EndStep.
    Data& Touch(const Key& key, bool& began) {
        if (Entry* entry = Find(key)) {
            entry->touched = true;
            began = false;
            return entry->data;
        }
        Entry& added = _added.emplace_back();
        added.key = key;
        added.touched = true;
        const auto at = std::upper_bound(
            _addedByKey.begin(), _addedByKey.end(), key,
            [](const Key& wanted, const Entry* entry) { return wanted < entry->key; });
        _addedByKey.insert(at, &added);
        began = true;
        return added.data;
    }

    // The pair is close enough to still count as touching, should it touch already.
    void Keep(const Key& key) {
        if (Entry* entry = Find(key)) {
            entry->touched = true;
        }
    }

    // Closes the step: pairs missing for too long are dropped, and given to `ended`.
    template <class Ended>
    void EndStep(Ended&& ended) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _pairs.size(); ++i) {
            Entry& entry = _pairs[i];
            if (entry.touched) {
                entry.touched = false;
                entry.stepsApart = 0;
            } else if (++entry.stepsApart >= _stepsToSeparate) {
                ended(entry.data);
                continue;
            }
            if (kept != i) {
                _pairs[kept] = std::move(entry);
            }
            ++kept;
        }
        _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(kept), _pairs.end());
        for (Entry* added : _addedByKey) {
            added->touched = false;
        }
        MergeAdded();
    }

    // Drops every pair with this side at once (it left the world), giving each to `ended`.
    template <class Ended>
    void Forget(std::uint64_t id, Ended&& ended) {
        MergeAdded();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _pairs.size(); ++i) {
            Entry& entry = _pairs[i];
            if (entry.key.first == id || entry.key.second == id) {
                ended(entry.data);
                continue;
            }
            if (kept != i) {
                _pairs[kept] = std::move(entry);
            }
            ++kept;
        }
        _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(kept), _pairs.end());
    }

    std::size_t Size() const { return _pairs.size() + _added.size(); }

private:
    struct Entry {
        Key key{};
        Data data{};
        int stepsApart = 0;
        bool touched = false;
    };

    static bool KeyBelow(const Entry& entry, const Key& key) { return entry.key < key; }

    Entry* Find(const Key& key) {
        if (auto at = std::lower_bound(_pairs.begin(), _pairs.end(), key, KeyBelow);
            at != _pairs.end() && at->key == key) {
            return &*at;
        }
        if (auto at = std::lower_bound(
                _addedByKey.begin(), _addedByKey.end(), key,
                [](const Entry* entry, const Key& wanted) { return entry->key < wanted; });
            at != _addedByKey.end() && (*at)->key == key) {
            return *at;
        }
        return nullptr;
    }

    void MergeAdded() {
        if (_addedByKey.empty()) {
            return;
        }
        _merged.clear();
        _merged.reserve(_pairs.size() + _addedByKey.size());
        auto old = _pairs.begin();
        for (Entry* added : _addedByKey) {
            for (; old != _pairs.end() && old->key < added->key; ++old) {
                _merged.push_back(std::move(*old));
            }
            _merged.push_back(std::move(*added));
        }
        std::move(old, _pairs.end(), std::back_inserter(_merged));
        _pairs.swap(_merged);
        _merged.clear();
        _addedByKey.clear();
        _added.clear();
    }

    int _stepsToSeparate;
    std::vector<Entry> _pairs;
    // Begun since the last EndStep: kept in a deque so that their data does not move.
    std::deque<Entry> _added;
    std::vector<Entry*> _addedByKey;
    std::vector<Entry> _merged;
};

}  // namespace engine
