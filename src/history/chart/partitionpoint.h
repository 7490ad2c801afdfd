#pragma once
// Bisection over indexes, for lists kept in order such as a series' times.

#include <cstddef>

// The first index of [lo, hi) where `holds` fails, `holds` being true before
// it and false from it on; hi when it holds everywhere. This is
// std::ranges::partition_point over std::views::iota(lo, hi), which clang 14
// cannot compile with the standard library of g++ 12.
template <class Predicate>
std::size_t partitionPoint(std::size_t lo, std::size_t hi, const Predicate& holds)
{
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (holds(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
