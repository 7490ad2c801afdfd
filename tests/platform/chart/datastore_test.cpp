// The chart's data store: groups made on first use; a group's summaries,
// shared times and dropped front.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/chart/datagroup.h"

TEST(ChartDataStore, AGroupStaysInPlaceWhileLaterGroupsAreMade)
{
    // A series holds its time group while its value group is made.
    ChartDataStore store;
    ChartDataGroup& times = store.group(0);
    store.group(1);
    store.group(50);
    times.append(1.0, false);
    EXPECT_EQ(&store.group(0), &times);
    EXPECT_EQ(store.group(0).size(), 1u);
    EXPECT_EQ(store.groupCount(), 51u);
}

namespace {

// What summarize must give for items [first, last), read item by item.
RangeSummary::Result scanned(const ChartDataGroup& g, std::size_t first, std::size_t last)
{
    RangeSummary::Result r;
    for (std::size_t i = first; i < last; ++i) {
        r.flags |= static_cast<std::uint8_t>((g.isNull(i) ? ChartDataGroup::NullFlag : 0) |
                                             (g.isDigital(i) ? ChartDataGroup::DigitalFlag : 0));
        if (g.isNull(i)) continue;
        r.min = r.hasValue ? std::min(r.min, g.value(i)) : g.value(i);
        r.max = r.hasValue ? std::max(r.max, g.value(i)) : g.value(i);
        r.hasValue = true;
    }
    return r;
}

// Compares summaries of ranges of every scale, chunk boundaries (4096)
// included, with reading every item.
void expectSummariesRight(const ChartDataGroup& g, std::mt19937& random, const char* step)
{
    SCOPED_TRACE(step);
    const std::size_t n = g.size();
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, n}, {1, n}, {0, n - 1}, {4095, 4097}, {n - 1, n}};
    for (int k = 0; k < 40; ++k) {
        std::uniform_int_distribution<std::size_t> at(0, n);
        auto a = at(random), b = at(random);
        ranges.emplace_back(std::min(a, b), std::max(a, b));
    }
    for (const auto& [first, last] : ranges) {
        if (last > n || first > last) continue;
        const auto got = g.summarize(first, last);
        const auto want = scanned(g, first, last);
        ASSERT_EQ(got.flags, want.flags) << first << ".." << last;
        EXPECT_EQ(g.flagsIn(first, last), want.flags) << first << ".." << last;
        ASSERT_EQ(got.hasValue, want.hasValue) << first << ".." << last;
        if (want.hasValue) {
            EXPECT_EQ(got.min, want.min) << first << ".." << last;
            EXPECT_EQ(got.max, want.max) << first << ".." << last;
        }
    }
}

}  // namespace

TEST(ChartDataGroup, SummariesFollowAppendsGapsAndDroppedFronts)
{
    // Values appended in blocks and one by one, summarised in between, then
    // the first missing sample (flags kept item by item from then on), then
    // the front dropped past whole chunks, as a live series goes.
    std::mt19937 random(5);
    std::normal_distribution<double> step(0.0, 1.0);
    ChartDataGroup g;
    double v = 0;
    auto appendBlock = [&](std::size_t n) {
        std::vector<double> block(n);
        for (double& x : block) x = v += step(random);
        g.append(block, ChartDataGroup::flagsOf(false, false));
    };
    appendBlock(5000);
    expectSummariesRight(g, random, "one block");
    for (int i = 0; i < 3000; ++i) g.append(v += step(random), false);
    appendBlock(9000);
    expectSummariesRight(g, random, "appended after a summary");
    g.append(0.0, true);
    for (int i = 0; i < 100; ++i) g.append(v += step(random), i % 7 == 0);
    appendBlock(300);
    expectSummariesRight(g, random, "with missing samples");
    const std::size_t before = g.size();
    const std::size_t capacity = g.capacity();
    g.popFront(10000);
    EXPECT_EQ(g.size(), before - 10000);
    EXPECT_LT(g.capacity(), capacity) << "chunks before the front are freed";
    expectSummariesRight(g, random, "front dropped");
    appendBlock(5000);
    expectSummariesRight(g, random, "appended after the front was dropped");
}

TEST(ChartDataGroup, ItemsAtARangesEndsCountWhereTheWholeBlocksBetweenLackThem)
{
    // Items 0..255 are 0.0; one item is changed, and items [60, 200) are
    // summarised: whole blocks of 64 from 64 to 192, partial ones at either end.
    struct Case {
        const char* what;
        std::size_t at;
        double value;
        bool null;
    };
    const Case cases[] = {
        {"a missing item in the first partial block", 62, 0.0, true},
        {"a missing item in the last partial block", 195, 0.0, true},
        {"the largest value in the last partial block", 195, 5.0, false},
        {"the smallest value in the first partial block", 61, -5.0, false},
        {"a larger value in the first block, before the range", 10, 9.0, false},
        {"a missing item in the last block, after the range", 230, 0.0, true},
        {"a smaller value inside the whole blocks", 100, -3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartDataGroup g;
        for (std::size_t i = 0; i < 256; ++i) g.append(i == c.at ? c.value : 0.0, i == c.at && c.null);
        const auto got = g.summarize(60, 200);
        const auto want = scanned(g, 60, 200);
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.min, want.min);
        EXPECT_EQ(got.max, want.max);
    }
}

TEST(ChartDataGroup, FollowersHoldEqualValuesOnceAndPartWhereTheyDiffer)
{
    ChartDataStore store;
    ChartDataGroup& leader = store.group(0);
    ChartDataGroup& follower = store.group(2);
    std::vector<double> times(6000);
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i);
    follower.follow(leader);
    leader.append(times, ChartDataGroup::flagsOf(false, false));
    follower.append(times, ChartDataGroup::flagsOf(false, true));  // its own flags
    EXPECT_EQ(follower.capacity(), leader.capacity()) << "one storage";
    EXPECT_TRUE(follower.nonDecreasing());
    EXPECT_TRUE(follower.isDigital(10));
    EXPECT_FALSE(leader.isDigital(10));

    // The leader goes back in time; the follower, not there yet, stays in order.
    leader.append(std::vector<double>{6000.0, 1.0}, ChartDataGroup::flagsOf(false, false));
    EXPECT_FALSE(leader.nonDecreasing());
    EXPECT_TRUE(follower.nonDecreasing());
    // The follower takes the same first value, then parts with a value of its own.
    follower.append(std::vector<double>{6000.0, 6001.0}, ChartDataGroup::flagsOf(false, true));
    EXPECT_TRUE(follower.nonDecreasing());
    EXPECT_FALSE(leader.nonDecreasing());
    ASSERT_EQ(leader.size(), 6002u);
    ASSERT_EQ(follower.size(), 6002u);
    EXPECT_EQ(leader.value(6001), 1.0);
    EXPECT_EQ(follower.value(6001), 6001.0);
    EXPECT_EQ(follower.value(4095), 4095.0);
    // Later appends of the leader do not reach the parted follower.
    leader.append(7.0, false);
    EXPECT_EQ(follower.size(), 6002u);
    follower.append(8.0, false);
    EXPECT_EQ(leader.value(6002), 7.0);
    EXPECT_EQ(follower.value(6002), 8.0);
}

TEST(ChartDataGroup, SharedLiveSeriesStopGrowing)
{
    // Two series taking the same times for a long time, each keeping its
    // last 5000: their storage stops growing once old chunks can be freed.
    ChartDataGroup a, b;
    b.follow(a);
    std::size_t capacityEarly = 0;
    for (int i = 0; i < 200000; ++i) {
        a.append(i, false);
        b.append(i, false);
        if (a.size() > 5000) a.popFront();
        if (b.size() > 5000) b.popFront();
        if (i == 50000) capacityEarly = a.capacity() + b.capacity();
    }
    EXPECT_LE(a.capacity() + b.capacity(), capacityEarly);
    EXPECT_EQ(a.value(0), 195000.0);
    EXPECT_EQ(b.value(4999), 199999.0);
    EXPECT_TRUE(a.nonDecreasing());
    EXPECT_TRUE(b.nonDecreasing());
}
