#pragma once
// How a grid is cut into printed pages. Every page repeats the header row at
// its top and the header column at its left; below the header row it takes as
// many whole rows as fit, beside the header column as many whole columns as
// fit (at least one of each, so an oversized row or column is cut rather than
// lost). Pages run across the column panels first, then down the rows. A grid
// without rows still prints one page of headers.

#include <span>
#include <vector>

#include "platform/gdi/gditypes.h"

// Rows and columns of one page, both counted as in the grid (data from 1);
// last < first when the page has none.
struct GridPage {
    int firstRow = 1;
    int lastRow = 0;
    int firstCol = 1;
    int lastCol = 0;
    friend bool operator==(const GridPage&, const GridPage&) = default;
};

class GridPages {
public:
    // rowCount rows of rowHeight below a header row of the same height;
    // columnWidths holds the header column's width and then each column's.
    GridPages(int rowCount, int rowHeight, std::span<const int> columnWidths, SIZE page);

    int count() const { return rowPages_ * static_cast<int>(panels_.size()); }
    // Page number (from 1 to count()).
    GridPage page(int number) const;

private:
    struct Panel {
        int firstCol, lastCol;
    };
    int rowCount_;
    int rowsPerPage_;
    int rowPages_;
    std::vector<Panel> panels_;
};
