#include "platform/chart/rangesummary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The smallest and largest of some values, widening [low, high]: eight
// running pairs in four vector registers, so the loads overlap. A NaN is
// passed over as std::min(low, value) and std::max(high, value) pass it
// over: minpd and maxpd give their second operand when either is NaN.
// Most calls take a few dozen values (the ends of a pixel column's range),
// so the accumulators are named registers rather than an array the compiler
// may keep in memory.
void widen(std::span<const double> values, double& low, double& high)
{
    std::size_t i = 0;
#ifdef __SSE2__
    if (values.size() >= 8) {
        const double* p = values.data();
        __m128d lo0 = _mm_set1_pd(low), lo1 = lo0, lo2 = lo0, lo3 = lo0;
        __m128d hi0 = _mm_set1_pd(high), hi1 = hi0, hi2 = hi0, hi3 = hi0;
        for (; i + 8 <= values.size(); i += 8) {
            const __m128d v0 = _mm_loadu_pd(p + i), v1 = _mm_loadu_pd(p + i + 2);
            const __m128d v2 = _mm_loadu_pd(p + i + 4), v3 = _mm_loadu_pd(p + i + 6);
            lo0 = _mm_min_pd(v0, lo0), hi0 = _mm_max_pd(v0, hi0);
            lo1 = _mm_min_pd(v1, lo1), hi1 = _mm_max_pd(v1, hi1);
            lo2 = _mm_min_pd(v2, lo2), hi2 = _mm_max_pd(v2, hi2);
            lo3 = _mm_min_pd(v3, lo3), hi3 = _mm_max_pd(v3, hi3);
        }
        const __m128d lo = _mm_min_pd(_mm_min_pd(lo0, lo1), _mm_min_pd(lo2, lo3));
        const __m128d hi = _mm_max_pd(_mm_max_pd(hi0, hi1), _mm_max_pd(hi2, hi3));
        low = std::min(_mm_cvtsd_f64(lo), _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo)));
        high = std::max(_mm_cvtsd_f64(hi), _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi)));
    }
#endif
    for (; i < values.size(); ++i) {
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
    }
}

}  // namespace

void RangeSummary::reset(std::uint64_t origin)
{
    origin_ = origin - origin % fanOut;
    count_ = origin - origin_;
    levels_.clear();
}

void RangeSummary::merge(Result& into, const Result& e)
{
    into.flags |= e.flags;
    into.hasValue |= e.hasValue;
    into.min = std::min(into.min, e.min);
    into.max = std::max(into.max, e.max);
}

bool RangeSummary::covers(const Result& r, const Result& e)
{
    return !(e.flags & ~r.flags) && (r.hasValue || !e.hasValue) && e.min >= r.min && e.max <= r.max;
}

void RangeSummary::extend(const Items& items, std::uint64_t end)
{
    const std::uint64_t n = end - origin_;
    if (end <= origin_ || n <= count_) return;
    if (levels_.empty()) {
        levels_.emplace_back();
        levels_[0].dropped = count_ / fanOut;  // a summary reset at a later origin starts mid-block
    }
    // Items into their blocks.
    std::uint64_t changed = count_ / fanOut;
    Level& blocks = levels_[0];
    blocks.entries.resize(static_cast<std::size_t>((n + fanOut - 1) / fanOut - blocks.dropped));
    for (std::uint64_t b = changed; b < blocks.end(); ++b) {
        const std::uint64_t from = std::max(count_, b * fanOut);
        if (from == b * fanOut) blocks[b] = Result{};
        scanItems(items, from, std::min(n, (b + 1) * fanOut), blocks[b]);
    }
    count_ = n;
    // Appending only widens a block's summary, so the parents of the blocks
    // that changed take them in by merging; nothing above is summed up again.
    for (std::size_t level = 1; levels_[level - 1].end() > 1; ++level) {
        const bool created = levels_.size() == level;
        if (created) {
            levels_.emplace_back();
            levels_[level].dropped = levels_[level - 1].dropped / fanOut;
        }
        const Level& below = levels_[level - 1];
        Level& above = levels_[level];
        above.entries.resize(static_cast<std::size_t>((below.end() + fanOut - 1) / fanOut - above.dropped));
        for (std::uint64_t i = created ? below.dropped : std::max(changed, below.dropped); i < below.end(); ++i)
            merge(above[i / fanOut], below[i]);
        changed /= fanOut;
    }
}

void RangeSummary::forgetBefore(std::uint64_t pos)
{
    if (pos <= origin_) return;
    std::uint64_t span = fanOut;  // relative positions one entry of the level covers
    for (Level& level : levels_) {
        while (!level.entries.empty() && (level.dropped + 1) * span <= pos - origin_) {
            level.entries.pop_front();
            ++level.dropped;
        }
        span *= fanOut;
    }
}

void RangeSummary::scanItems(const Items& items, std::uint64_t begin, std::uint64_t end, Result& into) const
{
    double low = std::numeric_limits<double>::infinity(), high = -low;
    bool any = false;
    for (std::uint64_t pos = origin_ + begin; pos < origin_ + end;) {
        const auto values = items.values.piece(pos, origin_ + end - pos);
        if (!items.flags) {
            into.flags |= items.uniformFlags;
            if (!(items.uniformFlags & skipFlag_)) widen(values, low, high), any = true;
        } else {
            const auto flags = items.flags->piece(pos, values.size());
            const std::uint8_t unionFlags = unionOf(flags);
            into.flags |= unionFlags;
            if (!(unionFlags & skipFlag_)) {
                widen(values, low, high);
                any = true;
            } else {
                for (std::size_t i = 0; i < values.size(); ++i) {
                    if (flags[i] & skipFlag_) continue;
                    low = std::min(low, values[i]);
                    high = std::max(high, values[i]);
                    any = true;
                }
            }
        }
        pos += values.size();
    }
    if (any) merge(into, Result{low, high, 0, true});
}

void RangeSummary::collect(const Items& items, std::size_t level, std::uint64_t begin, std::uint64_t end,
                           Result& into) const
{
    // Units of this level from begin to end; whole blocks of them lie in [first * fanOut, last * fanOut).
    auto units = [&](std::uint64_t from, std::uint64_t to) {
        if (level == 0) {
            scanItems(items, from, to, into);
        } else {
            // Walked by iterator: indexing a deque divides for every entry.
            const Level& below = levels_[level - 1];
            auto entry = below.entries.begin() + static_cast<std::ptrdiff_t>(from - below.dropped);
            for (std::uint64_t i = from; i < to; ++i) merge(into, *entry++);
        }
    };
    const std::uint64_t first = (begin + fanOut - 1) / fanOut;
    const std::uint64_t last = end / fanOut;
    if (first >= last || level >= levels_.size() || first < levels_[level].dropped) {
        units(begin, end);
        return;
    }
    // The whole blocks first: a partial block at either end then adds
    // nothing when its whole block's summary lies within what they gave,
    // as it mostly does where a range spans many blocks (a pixel column of a
    // long series). Its units are then not read at all, which saves the
    // scattered reads of the items at both ends of every column.
    collect(items, level + 1, first, last, into);
    const Level& blocks = levels_[level];
    auto partial = [&](std::uint64_t block, std::uint64_t from, std::uint64_t to) {
        if (from == to || (block >= blocks.dropped && block < blocks.end() && covers(into, blocks[block]))) return;
        units(from, to);
    };
    partial(first - 1, begin, first * fanOut);
    partial(last, last * fanOut, end);
}

RangeSummary::Result RangeSummary::query(const Items& items, std::uint64_t begin, std::uint64_t end) const
{
    Result e;
    if (begin < end) collect(items, 0, begin - origin_, end - origin_, e);
    return e;
}
