#include "platform/chart/rangesummary.h"

void RangeSummary::reset()
{
    count_ = 0;
    lastDescent_ = 0;
    levels_.clear();
}

void RangeSummary::merge(Entry& into, const Entry& e)
{
    into.flags |= e.flags;
    if (!e.hasValue) return;
    if (!into.hasValue || e.min < into.min) {
        into.min = e.min;
        into.minPos = e.minPos;
    }
    if (!into.hasValue || e.max > into.max) {
        into.max = e.max;
        into.maxPos = e.maxPos;
    }
    into.hasValue = true;
}

RangeSummary::Entry RangeSummary::itemEntry(std::span<const double> values, std::span<const std::uint8_t> flags,
                                            std::size_t pos) const
{
    Entry e;
    e.flags = flags[pos];
    if (!(e.flags & skipFlag_)) {
        e.min = e.max = values[pos];
        e.minPos = e.maxPos = pos;
        e.hasValue = true;
    }
    return e;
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
    for (std::size_t pos = count_; pos < n; ++pos) {
        if (pos > 0 && values[pos] < values[pos - 1]) lastDescent_ = pos;
        Entry& block = blocks[pos / fanOut];
        if (pos % fanOut == 0) block = Entry{};
        merge(block, itemEntry(values, flags, pos));
    }
    count_ = n;
    // Each level above is rebuilt from the first block that changed below it.
    for (std::size_t level = 1; levels_[level - 1].size() > 1; ++level) {
        if (levels_.size() == level) levels_.emplace_back();
        const auto& below = levels_[level - 1];
        auto& above = levels_[level];
        changed /= fanOut;
        above.resize((below.size() + fanOut - 1) / fanOut);
        for (std::size_t b = changed; b < above.size(); ++b) {
            Entry e;
            const std::size_t last = std::min(below.size(), (b + 1) * fanOut);
            for (std::size_t i = b * fanOut; i < last; ++i) merge(e, below[i]);
            above[b] = e;
        }
    }
}

void RangeSummary::collect(std::span<const double> values, std::span<const std::uint8_t> flags, std::size_t level,
                           std::size_t begin, std::size_t end, Entry& into) const
{
    // Whole blocks of this level's units lie in [first * fanOut, last * fanOut).
    const std::size_t first = (begin + fanOut - 1) / fanOut;
    const std::size_t last = end / fanOut;
    auto unit = [&](std::size_t i) { return level == 0 ? itemEntry(values, flags, i) : levels_[level - 1][i]; };
    if (first >= last || level >= levels_.size()) {
        for (std::size_t i = begin; i < end; ++i) merge(into, unit(i));
        return;
    }
    for (std::size_t i = begin; i < first * fanOut; ++i) merge(into, unit(i));
    collect(values, flags, level + 1, first, last, into);
    for (std::size_t i = last * fanOut; i < end; ++i) merge(into, unit(i));
}

RangeSummary::Result RangeSummary::query(std::span<const double> values, std::span<const std::uint8_t> flags,
                                         std::size_t begin, std::size_t end) const
{
    Entry e;
    if (begin < end) collect(values, flags, 0, begin, end, e);
    return {e.minPos, e.maxPos, e.flags, e.hasValue};
}
