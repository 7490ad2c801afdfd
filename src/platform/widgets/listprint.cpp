/*
 * Prints a CFilterListCtrl using the list's own on-screen geometry. preparePages counts the items,
 * measures the first row and maps dc anisotropically, and printPage relies on the items_ and
 * metrics_ it sets, so it must run first. printPage draws the list's header and then the page's
 * rows through printRow, moving the window origin to place them. Each saveDC is paired with a
 * restoreDC, so fonts, modes and origins do not carry over between pages or rows.
 */
#include "platform/widgets/listprint.h"

#include <algorithm>

#include "platform/gdi/textformat.h"
#include "platform/widgets/filterlistctrl.h"

namespace {

constexpr unsigned kCellText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

unsigned horizontalFormat(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight) return DT_RIGHT;
    if (alignment & Qt::AlignHCenter) return DT_CENTER;
    return DT_LEFT;
}

// Text in a cell, cut at its edges as the list cuts it.
void drawCellText(DeviceContext& dc, const QString& text, RECT rect, unsigned format)
{
    const int level = dc.saveDC();
    dc.intersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
    dc.drawText(text.toStdString(), rect, format);
    dc.restoreDC(level);
}

}  // namespace

int listRowsPerPage(int printableHeight, int rowHeight, int deviceDpiY, int screenDpiY)
{
    // For example, rows 20 high at 96 dpi on a 600 dpi device print 20 * 600 / 96 = 125 pixels
    // high; 6000 printable pixels hold 48 rows, less 8 gives 40. The 64-bit product avoids
    // overflow.
    const long long printedRow = static_cast<long long>(rowHeight) * deviceDpiY / std::max(1, screenDpiY);
    const long long rows = printableHeight / std::max(1LL, printedRow) - 8;
    return static_cast<int>(std::max(1LL, rows));
}

bool ListPrint::preparePages(DeviceContext& dc)
{
    items_ = list_.listModel().rowCount();
    // An empty list prints nothing, and dc is left unmapped.
    if (items_ == 0) return false;
    const CFilterListCtrl::ItemAreas first = list_.itemAreas(0);
    metrics_.a = list_.defaultAverageCharWidth();
    metrics_.r = first.bounds.height();
    const int rowWidth = first.bounds.width();

    const DisplayContext screen;
    dc.setMapMode(MM_ANISOTROPIC);
    // Horizontally, a row plus twelve average characters spans the whole printable width;
    // vertically, the scale is the device's horizontal resolution over the screen's.
    dc.setWindowExt(rowWidth + 12 * metrics_.a, screen.getDeviceCaps(LOGPIXELSX));
    dc.setViewportExt(dc.getDeviceCaps(HORZRES), dc.getDeviceCaps(LOGPIXELSX));
    metrics_.rowsPerPage = listRowsPerPage(dc.getDeviceCaps(VERTRES), metrics_.r, dc.getDeviceCaps(LOGPIXELSY),
                                           screen.getDeviceCaps(LOGPIXELSY));
    return true;
}

bool ListPrint::printPage(DeviceContext& dc, int page)
{
    // Pages count from 1: with 40 rows per page, page 2 holds items 40 to 79.
    const int first = metrics_.rowsPerPage * (page - 1);
    const int end = std::min(first + metrics_.rowsPerPage, items_);
    const int level = dc.saveDC();
    dc.selectFont(fontOf(list_.font()), DisplayContext().getDeviceCaps(LOGPIXELSY));
    dc.setBkMode(TRANSPARENT);
    // The negative origin moves the drawing right by eight average characters and down by four row
    // heights, giving the margins.
    const POINT origin{-8 * metrics_.a, -4 * metrics_.r};
    dc.setWindowOrg(origin.x, origin.y);

    const int headerLevel = dc.saveDC();
    FilterHeader& header = list_.header();
    header.renderWhole(&dc.painter());
    dc.restoreDC(headerLevel);

    if (first < end) {
        // The page's first row right below the heading.
        const QRect bounds = list_.itemAreas(first).bounds;
        // Adding the first item's own top-left corner makes its list coordinates land just below
        // the header, and later items follow at their list offsets.
        dc.setWindowOrg(origin.x + bounds.left(), origin.y + bounds.top() - header.height());
        for (int item = first; item < end; ++item) printRow(dc, item);
    }
    // Back to the font, background mode and origin (0, 0) of before.
    dc.restoreDC(level);
    // A page past the end also returns true.
    return end >= items_;
}

void ListPrint::printRow(DeviceContext& dc, int item)
{
    const int level = dc.saveDC();
    const CFilterListCtrl::ItemAreas areas = list_.itemAreas(item);
    // The width of a space sets the padding: half a space before the first column's text, and a
    // whole space on each side in the other columns.
    const int s = dc.getTextExtent(" ").cx;
    if (list_.hasSmallImages()) dc.painter().drawPixmap(areas.icon.topLeft(), list_.itemImage(item));

    const QRect& label = areas.label;
    // QRect's right and bottom are inclusive, hence the + 1 for RECT.
    const RECT firstCell{label.left() + s / 2, label.top(), label.right() + 1 - s, label.bottom() + 1};
    drawCellText(dc, list_.itemText(item, 0), firstCell, kCellText);
    const int columns = list_.listModel().columnCount();
    // The other columns are placed by summing the column widths from the row's left edge, after
    // column 0.
    int left = areas.bounds.left() + list_.columnWidth(0);
    for (int column = 1; column < columns; ++column) {
        const int right = left + list_.columnWidth(column);
        const QString text = list_.itemText(item, column);
        if (!text.isEmpty())
            drawCellText(dc, text, RECT{left + s, areas.bounds.top(), right - s, areas.bounds.bottom() + 1},
                         kCellText | horizontalFormat(list_.columnAlignment(column)));
        left = right;
    }
    dc.restoreDC(level);
}
