#include "platform/chart/rangesummary.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The union of the flags, eight at a time.
std::uint8_t unionOf(std::span<const std::uint8_t> flags)
{
    std::uint64_t wide = 0;
    std::size_t i = 0;
    for (; i + 8 <= flags.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, flags.data() + i, 8);
        wide |= eight;
    }
    wide |= wide >> 32;
    wide |= wide >> 16;
    wide |= wide >> 8;
    auto result = static_cast<std::uint8_t>(wide);
    for (; i < flags.size(); ++i) result |= flags[i];
    return result;
}

}  // namespace

void RangeSummary::reset()
{
    count_ = 0;
    levels_.clear();
}

void RangeSummary::merge(Result& into, const Result& e)
{
    into.flags |= e.flags;
    if (!e.hasValue) return;
    if (!into.hasValue) {
        into.min = e.min;
        into.max = e.max;
        into.hasValue = true;
        return;
    }
    into.min = std::min(into.min, e.min);
    into.max = std::max(into.max, e.max);
}

void RangeSummary::extend(std::span<const double> values, std::span<const std::uint8_t> flags)
{
    const std::size_t n = values.size();
    if (n <= count_) return;
    if (levels_.empty()) levels_.emplace_back();
    // Items into their blocks.
    std::size_t changed = count_ / fanOut;
    auto& blocks = levels_[0];
    blocks.resize((n + fanOut - 1) / fanOut);
    for (std::size_t b = changed; b < blocks.size(); ++b) {
        const std::size_t from = std::max(count_, b * fanOut);
        if (from == b * fanOut) blocks[b] = Result{};
        scanItems(values, flags, from, std::min(n, (b + 1) * fanOut), blocks[b]);
    }
    count_ = n;
    // Appending only widens a block's summary, so the parents of the blocks
    // that changed take them in by merging; nothing above is summed up again.
    for (std::size_t level = 1; levels_[level - 1].size() > 1; ++level) {
        const bool created = levels_.size() == level;
        if (created) levels_.emplace_back();
        const auto& below = levels_[level - 1];
        auto& above = levels_[level];
        above.resize((below.size() + fanOut - 1) / fanOut);
        for (std::size_t i = created ? 0 : changed; i < below.size(); ++i) merge(above[i / fanOut], below[i]);
        changed /= fanOut;
    }
}

void RangeSummary::scanItems(std::span<const double> values, std::span<const std::uint8_t> flags, std::size_t begin,
                             std::size_t end, Result& into) const
{
    if (begin >= end) return;
    const std::uint8_t unionFlags = unionOf(flags.subspan(begin, end - begin));
    into.flags |= unionFlags;
    if (unionFlags & skipFlag_) {
        double min = std::numeric_limits<double>::infinity(), max = -min;
        bool any = false;
        for (std::size_t i = begin; i < end; ++i) {
            if (flags[i] & skipFlag_) continue;
            min = std::min(min, values[i]);
            max = std::max(max, values[i]);
            any = true;
        }
        if (any) merge(into, Result{min, max, 0, true});
        return;
    }
    // No item to skip: four running pairs, kept in registers, so the loads overlap.
    double min[4], max[4];
    for (int k = 0; k < 4; ++k) min[k] = max[k] = values[begin];
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4) {
        for (int k = 0; k < 4; ++k) {
            min[k] = std::min(min[k], values[i + k]);
            max[k] = std::max(max[k], values[i + k]);
        }
    }
    for (; i < end; ++i) {
        min[0] = std::min(min[0], values[i]);
        max[0] = std::max(max[0], values[i]);
    }
    merge(into, Result{std::min({min[0], min[1], min[2], min[3]}), std::max({max[0], max[1], max[2], max[3]}), 0,
                       true});
}

void RangeSummary::collect(std::span<const double> values, std::span<const std::uint8_t> flags, std::size_t level,
                           std::size_t begin, std::size_t end, Result& into) const
{
    // Units of this level from begin to end; whole blocks of them lie in [first * fanOut, last * fanOut).
    auto units = [&](std::size_t from, std::size_t to) {
        if (level == 0) {
            scanItems(values, flags, from, to, into);
        } else {
            for (std::size_t i = from; i < to; ++i) merge(into, levels_[level - 1][i]);
        }
    };
    const std::size_t first = (begin + fanOut - 1) / fanOut;
    const std::size_t last = end / fanOut;
    if (first >= last || level >= levels_.size()) {
        units(begin, end);
        return;
    }
    units(begin, first * fanOut);
    collect(values, flags, level + 1, first, last, into);
    units(last * fanOut, end);
}

RangeSummary::Result RangeSummary::query(std::span<const double> values, std::span<const std::uint8_t> flags,
                                         std::size_t begin, std::size_t end) const
{
    Result e;
    if (begin < end) collect(values, flags, 0, begin, end, e);
    return e;
}
