#pragma once
// A grid window: a table whose cells come from a GridSource, asked for on
// demand. Row 0 and column 0 are headers that stay in view while the cells
// scroll; the user can scroll, select and resize the columns, never edit.
// Sizes are screen pixels. Besides its own painting the grid draws the part in
// view into any device context, and prints itself page by page, both through
// the device-context layer.

#include <QTableView>

#include <optional>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/gditypes.h"

class DeviceContext;
class GridModel;
class GridSource;

class GridWindow : public QTableView {
public:
    GridWindow(GridSource& source, QWidget* parent);
    ~GridWindow() override;

    // Columns 1 .. count follow the header column; setting the count resets the grid.
    void SetColCount(int count);
    int GetColCount() const;
    int GetRowCount() const;

    // Widths of columns 0 .. GetColCount(); 0 for a column that does not exist.
    int GetColWidth(int col) const;
    void SetColWidth(int col, int width);
    // Widens the column until its texts fit, never narrows it. The header
    // and the first and last 100 rows are measured (as Qt's headers size
    // themselves), so the cost does not grow with the rows.
    void FitColumnToContent(int col);
    // Widens the column until its header text fits, never narrows it.
    void FitColumnToHeader(int col);
    // The height of every row, the header row's too.
    int GetRowHeight() const { return rowHeight_; }

    // The font of every cell; the row height follows it.
    const Font& StandardFont() const { return font_; }
    void SetStandardFont(const Font& font);
    // The standard font's character-width unit: its average character width
    // in screen pixels (10 when the font gives none).
    int CharWidthUnit() const;
    // The colour of the cells (not of the headers).
    void SetInteriorColor(COLORREF color);

    // The source's data changed: one model reset when the row count changed,
    // keeping the selection, current cell and scroll position; else a repaint.
    void Refresh();

    // Scrolls the last row into view, at the bottom.
    void ScrollToLastRow();

    // Draws the headers and the cells now scrolled into view into rect.
    void Draw(DeviceContext& dc, const RECT& rect);

    // Printing: BeginPrinting takes the row count for the whole job; each
    // page is laid out in screen pixels within pageRect, at the device's
    // resolution (see GridPages for the cutting). PrintPage returns true
    // while more pages follow; a page beyond the last draws nothing.
    void BeginPrinting();
    bool PrintPage(DeviceContext& dc, int page, const RECT& pageRect);
    void EndPrinting();

private:
    static constexpr int kTextMargin = 3;  // left and right of a cell's text

    // The columns' widths, the header column's first.
    std::vector<int> columnWidths() const;
    // Widens the column to the widest text of `rows` (header row included).
    void fitColumn(int col, const std::vector<int>& rows);
    // Headers and cells of rows firstRow .. lastRow and columns firstCol ..
    // lastCol, from the top left corner of area, clipped to it.
    void paintCells(DeviceContext& dc, const RECT& area, int firstRow, int lastRow, int firstCol, int lastCol);
    void applyFont();

    GridSource& source_;
    GridModel* model_;
    Font font_;
    int rowHeight_ = 0;
    int headerColumnWidth_ = 0;
    COLORREF interior_;
    bool settingWidths_ = false;  // widths set by the grid itself, not by the user
    std::optional<int> printRows_;
};
