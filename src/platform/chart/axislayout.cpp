/*
 * Computes the value band's width from scaled fixed gaps, and thins time labels by trying the
 * smallest stride k from 1 upward.
 */
#include "platform/chart/axislayout.h"

#include <algorithm>

#include "platform/gdi/devicecaps.h"

int valueBandWidth(int widestLabel, int titleHeight, int tickLength, double f)
{
    using namespace valueband;
    const int title = titleHeight > 0 ? titleHeight + deviceLength(titleGap, f) : 0;
    return deviceLength(edgeMargin, f) + title + widestLabel + deviceLength(labelGap, f) + tickLength;
}

std::vector<PlacedLabel> placeTimeLabels(std::span<const TimeLabelBox> boxes, int left, int right, int gap)
{
    const std::size_t n = boxes.size();
    if (n == 0) return {};
    std::vector<int> lefts;
    lefts.reserve(n);
    // The upper bound is raised to left for a label wider than left..right, since std::clamp needs
    // low ≤ high.
    for (const TimeLabelBox& b : boxes) lefts.push_back(std::clamp(b.centre - b.width / 2, left, std::max(left, right - b.width)));
    // Labels k apart, counted back from the last, keep their distance.
    const auto fits = [&](std::size_t k) {
        for (std::size_t i = n - 1; i >= k; i -= k) {
            const std::size_t before = i - k;
            if (lefts[i] <= lefts[before] + boxes[before].width + gap) return false;
        }
        return true;
    };
    std::size_t k = 1;
    while (k < n && !fits(k)) ++k;
    std::vector<PlacedLabel> placed;
    // Starting at (n - 1) % k keeps the last label: n = 5, k = 2 gives 0, 2, 4; when no k below n
    // fits, only the last label stays.
    for (std::size_t i = (n - 1) % k; i < n; i += k) placed.push_back({i, lefts[i]});
    return placed;
}
