#pragma once
// Summaries of a list of values in blocks of 64, blocks of 64 blocks and so
// on, so that the smallest and largest value and the union of the item flags
// of any range come out of a few dozen steps, however long the range is.
// Drawing uses it to reduce dense series per pixel column without reading
// every sample at every paint.
//
// The summary follows the list lazily: `extend` takes in the items appended
// since the last call; positions are storage positions of the list.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class RangeSummary {
public:
    struct Result {
        double min = 0.0;        // valid only with hasValue
        double max = 0.0;
        std::uint8_t flags = 0;  // union of the flags of all items
        bool hasValue = false;   // an item without the skip flag exists
    };

    // `skipFlag`: items with this flag count for the flags only, not for minimum and maximum.
    explicit RangeSummary(std::uint8_t skipFlag) : skipFlag_(skipFlag) {}

    void reset();
    // Takes in the items from the summarised count up to values.size().
    void extend(std::span<const double> values, std::span<const std::uint8_t> flags);
    // Items [begin, end) of the summarised storage.
    Result query(std::span<const double> values, std::span<const std::uint8_t> flags, std::size_t begin,
                 std::size_t end) const;

private:
    static constexpr std::size_t fanOut = 64;

    static void merge(Result& into, const Result& e);
    void scanItems(std::span<const double> values, std::span<const std::uint8_t> flags, std::size_t begin,
                   std::size_t end, Result& into) const;
    void collect(std::span<const double> values, std::span<const std::uint8_t> flags, std::size_t level,
                 std::size_t begin, std::size_t end, Result& into) const;

    std::uint8_t skipFlag_;
    std::size_t count_ = 0;
    std::vector<std::vector<Result>> levels_;  // levels_[0]: blocks of items; levels_[k]: blocks of levels_[k-1]
};
