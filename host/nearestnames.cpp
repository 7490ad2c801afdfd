/*
 * Ranks candidate names by their case-insensitive edit distance to a given name, to suggest what a
 * misspelt name meant.
 */
#include "nearestnames.h"

#include <algorithm>
#include <numeric>

#include <QString>

std::size_t nameDistance(std::string_view a, std::string_view b)
{
    // Case folding makes "Online" and "ONLINE" distance 0; characters are compared as QString code
    // units.
    const QString s = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())).toCaseFolded();
    const QString t = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())).toCaseFolded();
    // One row of the distance table at a time: row[j] is the distance between
    // the first i characters of s and the first j of t.
    std::vector<std::size_t> row(static_cast<std::size_t>(t.size()) + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (qsizetype i = 1; i <= s.size(); ++i) {
        // diagonal keeps the previous row's value at j-1, saved before row[k] is overwritten, so
        // one vector is enough. For example, "abc" against "abd" ends with 1: a single
        // substitution.
        std::size_t diagonal = row[0];
        row[0] = static_cast<std::size_t>(i);
        for (qsizetype j = 1; j <= t.size(); ++j) {
            const auto k = static_cast<std::size_t>(j);
            const std::size_t substituted = diagonal + (s[i - 1] == t[j - 1] ? 0 : 1);
            diagonal = row[k];
            row[k] = std::min({row[k] + 1, row[k - 1] + 1, substituted});
        }
    }
    return row.back();
}

std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t count)
{
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const auto& candidate : candidates) ranked.emplace_back(nameDistance(name, candidate), candidate);
    // The sort is stable and uses the distance only, so ties keep candidate order; with count 3
    // and five candidates, only the three nearest are returned.
    std::ranges::stable_sort(ranked, {}, &std::pair<std::size_t, std::string>::first);
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < std::min(count, ranked.size()); ++i) nearest.push_back(ranked[i].second);
    return nearest;
}
