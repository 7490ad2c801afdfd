// The grid drawn through a device context: the part in view, and printed pages.

#include "platform/widgets/gridwindow.h"

#include <algorithm>

#include "platform/gdi/devicecaps.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/textformat.h"
#include "platform/widgets/gridpages.h"
#include "platform/widgets/gridsource.h"
#include "platform/widgets/screenlayout.h"

namespace {

constexpr COLORREF kLineColor = RGB(192, 192, 192);
constexpr unsigned kCellText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

void GridWindow::Draw(DeviceContext& dc, const RECT& rect)
{
    // rowAt(0) is the model row at the viewport's top, or -1 when none is there; adding one gives
    // the grid row, so an empty grid starts at row 1.
    const int firstRow = std::max(0, rowAt(0)) + 1;
    const int firstCol = std::max(0, columnAt(0)) + 1;
    // Every row and column that reaches into rect, the last one cut.
    const int rowsInView = std::max(0, (rect.height() - 1) / rowHeight_);
    // For example, with rows 20 high and rect 101 high, (101 - 1) / 20 = 5 rows follow the header
    // row, the fifth showing one pixel, clamped to the row count.
    const int lastRow = std::min(GetRowCount(), firstRow + rowsInView - 1);
    int lastCol = firstCol - 1;
    // The walk starts right of the header column and adds columns until a left edge reaches
    // rect.right, so the last column may be cut.
    for (int x = rect.left + headerColumnWidth_; lastCol < GetColCount() && x < rect.right;)
        x += GetColWidth(++lastCol);
    paintCells(dc, rect, firstRow, lastRow, firstCol, lastCol);
}

// Fixes the row count for the whole job, so every page is cut from the same layout even if the
// source grows meanwhile.
void GridWindow::BeginPrinting() { printRows_ = GetRowCount(); }

bool GridWindow::PrintPage(DeviceContext& dc, int page, const RECT& pageRect)
{
    // The save and restore undo whatever mapScreenLayout and paintCells change in dc.
    const int level = dc.saveDC();
    const RECT area = mapScreenLayout(dc, pageRect);
    const std::vector<int> widths = columnWidths();
    // The layout is rebuilt on each page; without BeginPrinting it uses the current row count.
    const GridPages pages(printRows_.value_or(GetRowCount()), rowHeight_, widths, {area.width(), area.height()});
    if (page >= 1 && page <= pages.count()) {
        const GridPage p = pages.page(page);
        paintCells(dc, area, p.firstRow, p.lastRow, p.firstCol, p.lastCol);
    }
    dc.restoreDC(level);
    // With 3 pages, page 2 returns true and page 3 returns false.
    return page < pages.count();
}

void GridWindow::EndPrinting() { printRows_.reset(); }

void GridWindow::paintCells(DeviceContext& dc, const RECT& area, int firstRow, int lastRow, int firstCol, int lastCol)
{
    const int level = dc.saveDC();
    // The clip keeps a cut last row or column inside area.
    dc.intersectClipRect(area.left, area.top, area.right, area.bottom);
    dc.selectFont(font_, DisplayContext().getDeviceCaps(LOGPIXELSY));
    dc.setBkMode(TRANSPARENT);
    dc.selectPen(Pen{PS_SOLID, 0, kLineColor});

    // Left edges of the columns drawn, the header column's first, and the right edge of the last.
    std::vector<int> cols{0};
    // xs holds one more entry than cols: widths 40, 60 and 50 from area.left 0 give xs 0, 40, 100,
    // 150.
    std::vector<int> xs{area.left};
    for (int col = firstCol; col <= lastCol; ++col) cols.push_back(col);
    for (const int col : cols) xs.push_back(xs.back() + GetColWidth(col));
    const int rows = std::max(0, lastRow - firstRow + 1);
    // bottom includes the header row: two data rows of 20 give area.top + 60.
    const int bottom = area.top + (rows + 1) * rowHeight_;

    const QPalette colors = palette();
    // The interior colour fills only the data cells, right of the header column and below the
    // header row.
    dc.fillRect({xs[1], area.top + rowHeight_, xs.back(), bottom}, Brush{BS_SOLID, interior_});
    const Brush header{BS_SOLID, fromQColor(colors.color(QPalette::Button))};
    dc.fillRect({area.left, area.top, xs.back(), area.top + rowHeight_}, header);
    dc.fillRect({area.left, area.top + rowHeight_, xs[1], bottom}, header);

    for (int k = 0; k <= rows; ++k) {
        // k = 0 is header row 0; each later k maps to grid row firstRow + k - 1.
        const int row = k == 0 ? 0 : firstRow + k - 1;
        const int top = area.top + k * rowHeight_;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const bool isHeader = row == 0 || cols[i] == 0;
            dc.setTextColor(fromQColor(colors.color(isHeader ? QPalette::ButtonText : QPalette::Text)));
            // The right and bottom stop short so the text does not cover the grid lines drawn at
            // xs[i + 1] - 1 and top + rowHeight_ - 1.
            RECT text{xs[i] + kTextMargin, top, xs[i + 1] - kTextMargin - 1, top + rowHeight_ - 1};
            const unsigned align = row == 0 ? DT_CENTER : DT_LEFT;
            dc.drawText(source_.GetCellText(row, cols[i]), text, kCellText | align);
        }
        dc.moveTo(area.left, top + rowHeight_ - 1);
        dc.lineTo(xs.back(), top + rowHeight_ - 1);
    }
    // Starting at i = 1 puts one vertical line at each column's right edge and none at area.left.
    for (std::size_t i = 1; i < xs.size(); ++i) {
        dc.moveTo(xs[i] - 1, area.top);
        dc.lineTo(xs[i] - 1, bottom);
    }
    dc.restoreDC(level);
}
