/*
 * Cuts a grid into printed pages. The constructor splits the rows into equal page heights and the
 * columns into panels that fit beside the header column, and page maps a number to one row range
 * and one panel, with panels varying fastest.
 */
#include "platform/widgets/gridpages.h"

#include <algorithm>

GridPages::GridPages(int rowCount, int rowHeight, std::span<const int> columnWidths, SIZE page)
    : rowCount_(std::max(0, rowCount)),
      rowsPerPage_(std::max(1, rowHeight > 0 ? (page.cy - rowHeight) / rowHeight : 1)),
      rowPages_(std::max(1, (rowCount_ + rowsPerPage_ - 1) / rowsPerPage_))
{
    const int columns = static_cast<int>(columnWidths.size()) - 1;
    const int room = page.cx - (columns >= 0 ? columnWidths[0] : 0);
    int first = 1;
    while (first <= columns) {
        int last = first;
        int used = columnWidths[first];
        while (last < columns && used + columnWidths[last + 1] <= room) used += columnWidths[++last];
        panels_.push_back({first, last});
        first = last + 1;
    }
    // With no data columns, one empty panel keeps count() at least one, so a page of headers still
    // prints.
    if (panels_.empty()) panels_.push_back({1, 0});
}

GridPage GridPages::page(int number) const
{
    const int index = number - 1;
    const int rowPage = index / static_cast<int>(panels_.size());
    const Panel& panel = panels_[index % panels_.size()];
    const int firstRow = rowPage * rowsPerPage_ + 1;
    return {firstRow, std::min(rowCount_, firstRow + rowsPerPage_ - 1), panel.firstCol, panel.lastCol};
}
