// Cutting a grid into printed pages.

#include <gtest/gtest.h>

#include "platform/widgets/gridpages.h"

// Lets gtest print a GridPage as its row and column ranges when a page comparison fails.
void PrintTo(const GridPage& p, std::ostream* os)
{
    *os << "rows " << p.firstRow << ".." << p.lastRow << " cols " << p.firstCol << ".." << p.lastCol;
}

namespace {

TEST(GridPages, WholeRowsAndColumnsAcrossFirstThenDown)
{
    // 9 rows of 20 below the header row; 210 pixels beside a header column of 50.
    const int widths[] = {50, 100, 100, 100};
    const GridPages pages(100, 20, widths, {260, 210});
    // Height 210 less the 20-pixel header row leaves 190, room for nine rows, so 100 rows need 12
    // page rows; width 260 less the 50-pixel header column leaves 210, room for two 100-pixel
    // columns, so the third needs a second page column: 12 × 2 = 24.
    ASSERT_EQ(pages.count(), 12 * 2);
    // Pages are numbered from 1 and go across before down: page 2 holds column 3 of the same rows,
    // and page 3 starts row 10.
    EXPECT_EQ(pages.page(1), (GridPage{1, 9, 1, 2}));
    EXPECT_EQ(pages.page(2), (GridPage{1, 9, 3, 3}));
    EXPECT_EQ(pages.page(3), (GridPage{10, 18, 1, 2}));
    EXPECT_EQ(pages.page(24), (GridPage{100, 100, 3, 3}));
}

TEST(GridPages, EdgeCases)
{
    // An empty range shows as first greater than last, such as rows 1..0 when there are no rows.
    const struct {
        const char* what;
        int rows;
        std::vector<int> widths;
        SIZE page;
        int count;
        GridPage first;
    } cases[] = {
        {"no rows: one page of headers", 0, {50, 100}, {300, 300}, 1, {1, 0, 1, 1}},
        {"no columns but the header column", 5, {50}, {300, 300}, 1, {1, 5, 1, 0}},
        {"a column wider than the page still gets a page", 5, {50, 500, 100}, {200, 300}, 2, {1, 5, 1, 1}},
        {"a page lower than two rows takes one row", 3, {50, 100}, {300, 30}, 3, {1, 1, 1, 1}},
        {"rows filling the last page exactly", 18, {50, 100}, {300, 200}, 2, {1, 9, 1, 1}},
    };
    for (const auto& c : cases) {
        // For the short page, 30 less the 20-pixel header leaves 10, less than one row, yet each
        // page still takes one row, so 3 rows give 3 pages.
        const GridPages pages(c.rows, 20, c.widths, c.page);
        EXPECT_EQ(pages.count(), c.count) << c.what;
        EXPECT_EQ(pages.page(1), c.first) << c.what;
    }
}

}  // namespace
