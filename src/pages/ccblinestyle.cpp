/*
 * Owner-draws the line-style list: Fill adds one item per line type, MeasureItem gives every item
 * one cached height, and DrawItem paints each item's type as a horizontal line.
 */
#include "pages/ccblinestyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>

#include "platform/gdi/translatecolor.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/pen.h"

namespace {

constexpr OLE_COLOR kHighlight = 0x8000000D;  // the system's highlight colour
constexpr int kTextPadding = 4;               // pixels added to the text height
constexpr int kLineIndent = 2;                // pixels between the line and the item's sides

}  // namespace

void CCBLineStyle::Fill()
{
    for (int type = 0; type < kLineTypes; ++type) AddItem(type);
    SetCurSel(0);
}

int CCBLineStyle::MeasureItem()
{
    if (m_itemHeight == 0) {
        const QFont font = combo() ? combo()->font() : QApplication::font();
        // Font height plus 4 pixels, so a height of 16 gives 20; the combo's font when attached,
        // else the application's.
        m_itemHeight = QFontMetrics(font).height() + kTextPadding;
    }
    return m_itemHeight;
}

void CCBLineStyle::DrawItem(const DRAWITEMSTRUCT& item)
{
    DeviceContext& dc = *item.dc;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // The context's background colour is the field's or the list's.
    const COLORREF background = fromQColor(dc.painter().background().color());
    dc.fillRect(item.rcItem, Brush{BS_SOLID, selected ? translateColor(kHighlight) : background});
    // A negative id (no item, as in an empty field) gets only the background.
    if (item.itemID < 0) return;
    const bool known = item.itemData >= 0 && item.itemData < kLineTypes;
    // Unknown data draws with a null pen, so no line shows; white on the highlight, black
    // otherwise.
    const Pen pen{known ? static_cast<int>(item.itemData) : PS_NULL, 1, selected ? RGB(255, 255, 255) : RGB(0, 0, 0)};
    const Pen oldPen = dc.selectPen(pen);
    // Transparent so the gaps of dashed styles show the item's background.
    const int oldMode = dc.setBkMode(TRANSPARENT);
    // Middle of the item, inset 2 pixels: a rectangle 0..100 by 0..20 draws from (2,10) to
    // (98,10).
    const int y = (item.rcItem.top + item.rcItem.bottom) / 2;
    dc.moveTo(item.rcItem.left + kLineIndent, y);
    dc.lineTo(item.rcItem.right - kLineIndent, y);
    dc.setBkMode(oldMode);
    dc.selectPen(oldPen);
}
