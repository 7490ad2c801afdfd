#pragma once
// Summaries of a list of values in blocks of 64, blocks of 64 blocks and so
// on, so that the smallest and largest value and the union of the item flags
// of any range come out of a few dozen steps, however long the range is.
// Drawing uses it to reduce dense series per pixel column without reading
// every sample at every paint.
//
// The summary follows the list: `extend` takes in the items appended since
// the last call, `forgetBefore` lets go of the blocks before the list's front.
// Positions are those of the list's chunks, whose boundaries are block
// boundaries, so a block's items lie together. Each level is a deque: it
// grows and shrinks at its ends without moving what it holds, so no append
// relocates a whole level.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "platform/chart/chunkedlist.h"

class RangeSummary {
public:
    struct Result {
        // Without hasValue +infinity and -infinity, so merging needs no test.
        double min = std::numeric_limits<double>::infinity();
        double max = -std::numeric_limits<double>::infinity();
        std::uint8_t flags = 0;  // union of the flags of all items
        bool hasValue = false;   // an item without the skip flag exists
    };
    // The items summarised: values and their flags, or one set of flags for all.
    struct Items {
        const ChunkedList<double>& values;
        const ChunkedList<std::uint8_t>* flags;  // null: every item carries uniformFlags
        std::uint8_t uniformFlags = 0;
    };

    // `skipFlag`: items with this flag count for the flags only, not for minimum and maximum.
    explicit RangeSummary(std::uint8_t skipFlag) : skipFlag_(skipFlag) {}

    // Empties the summary; the next items taken in start at position `origin`.
    void reset(std::uint64_t origin = 0);
    // Takes in the items from the summarised end up to position `end`.
    void extend(const Items& items, std::uint64_t end);
    // Forgets the blocks that lie wholly before position pos.
    void forgetBefore(std::uint64_t pos);
    // Items [begin, end), taken in and not forgotten.
    Result query(const Items& items, std::uint64_t begin, std::uint64_t end) const;

private:
    static constexpr std::size_t fanOut = 64;
    // A level's entries; `dropped` of them have been forgotten from its front.
    struct Level {
        std::deque<Result> entries;
        std::uint64_t dropped = 0;
        Result& operator[](std::uint64_t i) { return entries[static_cast<std::size_t>(i - dropped)]; }
        const Result& operator[](std::uint64_t i) const { return entries[static_cast<std::size_t>(i - dropped)]; }
        std::uint64_t end() const { return dropped + entries.size(); }
    };

    static void merge(Result& into, const Result& e);
    // True when merging e into r would leave r as it is.
    static bool covers(const Result& r, const Result& e);
    // Items [begin, end) in positions relative to the origin.
    void scanItems(const Items& items, std::uint64_t begin, std::uint64_t end, Result& into) const;
    void collect(const Items& items, std::size_t level, std::uint64_t begin, std::uint64_t end, Result& into) const;

    std::uint8_t skipFlag_;
    std::uint64_t origin_ = 0;  // position of relative position 0, a multiple of fanOut
    std::uint64_t count_ = 0;   // relative end of the items taken in
    std::vector<Level> levels_;  // levels_[0]: blocks of items; levels_[k]: blocks of levels_[k-1]
};
