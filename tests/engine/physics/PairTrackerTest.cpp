/*
 * Checks how a table of touching pairs decides when a pair begins and ends, with one int per pair
 * as its data. Touch hands out that data and reports through its flag whether the pair is new;
 * EndStep closes a step and passes the data of pairs that have run out to a callback. The
 * constructor's number is the count of missed steps at which a pair ends: 1 ends it on the first
 * miss, 2 on the second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/bullet/PairTracker.h"

namespace physicstest {
namespace {

using Tracker = engine::PairTracker<int>;

TEST(PairTracker, PairsEndInTheOrderOfTheirIdsWhateverOrderTheyBegan) {
    Tracker tracker(1);
    bool began = false;
    for (std::uint64_t second : {9u, 3u, 7u, 1u, 5u}) {
        tracker.Touch({2, second}, began) = static_cast<int>(second);
        EXPECT_TRUE(began);
    }
    tracker.EndStep([](int&) { ADD_FAILURE() << "nothing ends while it touches"; });
    EXPECT_EQ(tracker.Size(), 5u);

    std::vector<int> ended;
    tracker.EndStep([&ended](int& data) { ended.push_back(data); });
    EXPECT_EQ(ended, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(tracker.Size(), 0u);
}

TEST(PairTracker, APairBegunInAStepKeepsItsDataWhileMoreBegin) {
    Tracker tracker(2);
    bool began = false;
    tracker.Touch({1, 2}, began) = 12;
    tracker.EndStep([](int&) {});

    // The reference is held across 190 more insertions, so storage that moves its elements as it
    // grows would leave it dangling.
    int& first = tracker.Touch({1, 5}, began);
    first = 15;
    for (std::uint64_t second = 10; second < 200; ++second) {
        tracker.Touch({1, second}, began) = static_cast<int>(second);
    }
    EXPECT_EQ(first, 15) << "later pairs must not move an earlier one's data";
    EXPECT_EQ(tracker.Touch({1, 5}, began), 15);
    EXPECT_FALSE(began) << "a second touch in the same step is no new pair";
    EXPECT_EQ(tracker.Touch({1, 2}, began), 12);
    EXPECT_FALSE(began);
    tracker.EndStep([](int&) {});
    EXPECT_EQ(tracker.Touch({1, 150}, began), 150);
    EXPECT_FALSE(began);
}

TEST(PairTracker, APairMissingForAStepIsKeptAndOneKeptCloseNeverEnds) {
    Tracker tracker(2);
    bool began = false;
    tracker.Touch({1, 2}, began) = 12;
    tracker.Touch({1, 3}, began) = 13;
    tracker.EndStep([](int&) {});

    std::vector<int> ended;
    for (int step = 0; step < 4; ++step) {
        // Keep holds off the end without a touch: {1, 3} outlives four steps, while {1, 2} is
        // reported at the second and not again.
        tracker.Keep({1, 3});
        tracker.EndStep([&ended](int& data) { ended.push_back(data); });
    }
    EXPECT_EQ(ended, (std::vector<int>{12})) << "missing twice ends it; kept close does not";

    tracker.Touch({1, 2}, began);
    EXPECT_TRUE(began) << "touching again after it ended is a new beginning";
}

TEST(PairTracker, ForgettingOneSideEndsEachOfItsPairsOnce) {
    Tracker tracker(3);
    bool began = false;
    tracker.Touch({1, 4}, began) = 14;
    tracker.Touch({4, 9}, began) = 49;
    tracker.Touch({2, 3}, began) = 23;
    tracker.EndStep([](int&) {});
    tracker.Touch({0, 4}, began) = 4;

    std::vector<int> ended;
    // Id 4 is matched on either side: second in {0, 4} and {1, 4}, first in {4, 9}. Only {2, 3}
    // stays.
    tracker.Forget(4, [&ended](int& data) { ended.push_back(data); });
    EXPECT_EQ(ended, (std::vector<int>{4, 14, 49}));
    EXPECT_EQ(tracker.Size(), 1u);
}

}  // namespace
}  // namespace physicstest
