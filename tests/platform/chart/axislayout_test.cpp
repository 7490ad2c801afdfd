// Thinning time labels that would run into each other: every k-th label,
// counted back from the window's end.

#include "platform/chart/axislayout.h"

#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 30;  // "10:25" in a small font
constexpr int kGap = 6;

std::vector<std::size_t> indexes(const std::vector<PlacedLabel>& placed)
{
    std::vector<std::size_t> result;
    for (const PlacedLabel& p : placed) result.push_back(p.index);
    return result;
}

// Labels at the given step counts along a plot from x = 56 with `pixelsPerStep`.
std::vector<TimeLabelBox> boxesAt(const std::vector<double>& steps, double pixelsPerStep)
{
    std::vector<TimeLabelBox> boxes;
    for (const double s : steps) boxes.push_back({56 + static_cast<int>(std::lround(s * pixelsPerStep)), kWidth});
    return boxes;
}

TEST(TimeLabels, ThinnedEvenlyAndTheWindowsEndKept)
{
    // A 2-hour window with a label every 5 minutes: 25 labels, the last at the window's end.
    std::vector<double> steps;
    for (int i = 0; i <= 24; ++i) steps.push_back(i);
    const struct {
        int axisLength;
        std::size_t k;  // every k-th label drawn
    } cases[] = {{1600, 1}, {700, 2}, {400, 3}, {250, 4}, {120, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisLength);
        const auto boxes = boxesAt(steps, c.axisLength / 24.0);
        const auto placed = placeTimeLabels(boxes, 0, 56 + c.axisLength + 12, kGap);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.back().index, 24u) << "the window's end";
        for (std::size_t j = 1; j < placed.size(); ++j) {
            EXPECT_EQ(placed[j].index - placed[j - 1].index, c.k) << "even steps";
            EXPECT_GT(placed[j].left, placed[j - 1].left + kWidth + kGap) << "apart";
        }
        EXPECT_EQ(placed.front().index, 24 % c.k);
    }
}

TEST(TimeLabels, AnEndOffTheStepIsKeptAndTheStepsCountBackFromIt)
{
    // Labels every step up to 24 steps, then the window's end 0.6 steps later.
    std::vector<double> steps;
    for (int i = 0; i <= 24; ++i) steps.push_back(i);
    steps.push_back(24.6);
    const auto placed = placeTimeLabels(boxesAt(steps, 20), 0, 2000, kGap);
    // Two steps back from the end are 32 pixels, too close; three are 52.
    EXPECT_THAT(indexes(placed), ::testing::ElementsAre(1, 4, 7, 10, 13, 16, 19, 22, 25));
}

TEST(TimeLabels, KeptInsideTheFrame)
{
    const TimeLabelBox boxes[] = {{5, kWidth}, {200, kWidth}, {398, kWidth}};
    const auto placed = placeTimeLabels(boxes, 0, 400, kGap);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].left, 0);
    EXPECT_EQ(placed[1].left, 185);
    EXPECT_EQ(placed[2].left, 370);
    EXPECT_TRUE(placeTimeLabels({}, 0, 400, kGap).empty());
}

}  // namespace
