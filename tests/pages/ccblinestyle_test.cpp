// The line-style drop-down list and the colour grid with its button.

#include "pages/ccblinestyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "pages/cpalettewell.h"
#include "platform/gdi/translatecolor.h"
#include "platform/gdi/devicecontext.h"
#include "platform/widgets/colourbutton.h"
#include "support/guiapplication.h"

namespace {

// The background colour set for drawing. Each item must cover its rectangle with it, and the
// magenta fill exposes any pixel left unpainted.
constexpr COLORREF kField = RGB(255, 255, 224);

// One item drawn into a 60 x 20 image filled with a colour the item must cover.
QImage drawItem(CCBLineStyle& box, int itemId, std::intptr_t data, bool selected)
{
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    DeviceContext dc(image);
    dc.setBkColor(kField);
    DRAWITEMSTRUCT item;
    item.itemID = itemId;
    item.itemState = selected ? ODS_SELECTED : 0;
    item.rcItem = RECT{0, 0, 60, 20};
    item.itemData = data;
    // itemID is the row and itemData the line type; an itemID of -1 stands for an empty field.
    item.dc = &dc;
    box.DrawItem(item);
    return image;
}

// The colours along the item's middle line from x = 2 to 57.
std::set<QRgb> middleLine(const QImage& image)
{
    // x runs from 2 to 57 at y = 10, the vertical middle of the 20-pixel item: 56 pixels.
    std::set<QRgb> colours;
    for (int x = 2; x < 58; ++x) colours.insert(image.pixel(x, 10));
    return colours;
}

// The application exists before the fixture's widgets.
struct WithApplication {
    // Base classes are built before members, so the application exists before the QComboBox member
    // is constructed.
    WithApplication() { ensureApplication(); }
};

class LineStyleTest : public ::testing::Test, WithApplication {
protected:
    // The box works on the attached combo, so its items and font are the combo's.
    LineStyleTest() { box.Attach(combo); }
    QComboBox combo;
    CCBLineStyle box;
};

}  // namespace

TEST_F(LineStyleTest, FillAddsTheFiveLineTypesAndSelectsTheFirst)
{
    box.Fill();
    ASSERT_EQ(combo.count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box.GetItemData(i), i);
    EXPECT_EQ(box.GetCurSel(), 0);
    // Index 7 is beyond the five items, and the selection becomes -1 rather than staying at 0.
    box.SetCurSel(7);
    EXPECT_EQ(box.GetCurSel(), -1) << "no item for an unknown line type";
}

TEST_F(LineStyleTest, ItemsAreDrawnAsLinesOfTheirStyle)
{
    const QRgb field = toQColor(kField).rgb();
    const QRgb highlight = toQColor(translateColor(0x8000000D)).rgb();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    struct Case {
        const char* what;
        int itemId;
        std::intptr_t data;
        bool selected;
        std::set<QRgb> line;  // colours along the middle line
        QRgb fill;            // colour above the line
    };
    // The item data picks the style. A selected item is drawn as a white line on the highlight
    // colour, line type 7 draws only the field, and itemID -1 draws the empty field.
    const std::vector<Case> cases = {
        {"solid", 0, 0, false, {black}, field},
        {"dashed, gaps show the fill", 1, 1, false, {black, field}, field},
        {"selected dotted", 2, 2, true, {white, highlight}, highlight},
        {"line type 7 draws nothing", 3, 7, false, {field}, field},
        {"empty field", -1, 0, false, {field}, field},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = drawItem(box, c.itemId, c.data, c.selected);
        EXPECT_EQ(middleLine(image), c.line);
        EXPECT_EQ(image.pixel(30, 3), c.fill);
        EXPECT_EQ(image.pixel(0, 10), c.fill) << "the line keeps 2 pixels from the side";
    }
}

TEST_F(LineStyleTest, ItemHeightIsTheFontsTextHeightPlusFour)
{
    QFont font = combo.font();
    int pixels = 8;
    // The pixel size grows from 8 until the text height reaches 16; the assertion catches a font
    // that jumps past 16.
    for (font.setPixelSize(pixels); QFontMetrics(font).height() < 16; font.setPixelSize(++pixels)) {}
    ASSERT_EQ(QFontMetrics(font).height(), 16) << "a font whose text is 16 pixels high";
    combo.setFont(font);
    // 16 + 4 = 20. The larger font afterwards still yields 20 because the height is measured once
    // and kept.
    EXPECT_EQ(box.MeasureItem(), 20);
    combo.setFont(QFont(font.family(), 30));
    EXPECT_EQ(box.MeasureItem(), 20) << "measured once";
}

namespace {

// A dialog window that records the messages its controls send.
class MessageWindow final : public QWidget {
public:
    bool event(QEvent* e) override
    {
        // Every window message is recorded and consumed; any other event goes to QWidget as usual.
        if (e->type() != WindowMessageEvent::type()) return QWidget::event(e);
        const auto& m = static_cast<const WindowMessageEvent&>(*e);
        messages.push_back({m.message, m.wParam, m.lParam});
        return true;
    }
    struct Message {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        friend bool operator==(const Message&, const Message&) = default;
    };
    std::vector<Message> messages;
};

}  // namespace

TEST(PaletteWell, OffersTheFortyEightColoursRowByRow)
{
    ensureApplication();
    CPaletteWell well;
    EXPECT_EQ(well.GridSize(), QSize(8, 6));
    // Prefilled with 0x123456 and flags 9, so the checks show that FillColours overwrites both
    // fields of every entry.
    std::vector<PaletteEntry> entries(48, PaletteEntry{0x123456, 9});
    well.FillColours(0, 48, entries.data());
    struct Cell {
        int row, column;
        COLORREF colour;
    };
    for (const Cell c : {Cell{0, 0, RGB(0xFF, 0x80, 0x80)}, Cell{1, 5, RGB(0x00, 0x80, 0xC0)},
                         Cell{3, 7, RGB(0x80, 0x00, 0xFF)}, Cell{4, 6, RGB(0x40, 0x00, 0x40)},
                         Cell{5, 6, RGB(0x40, 0x00, 0x40)}, Cell{5, 7, RGB(0xFF, 0xFF, 0xFF)}}) {
        // Cells are numbered row * 8 + column; row 5, column 7 is 47, the last cell.
        const PaletteEntry& e = entries[static_cast<std::size_t>(c.row * 8 + c.column)];
        EXPECT_EQ(e.color, c.colour) << c.row << "," << c.column;
        EXPECT_EQ(e.flags, 0);
    }
    PaletteEntry tail[2];
    // Starting at 46, tail[1] is cell 47, row 5, column 7.
    well.FillColours(46, 2, tail);
    EXPECT_EQ(tail[1].color, RGB(0xFF, 0xFF, 0xFF)) << "a range from the middle of the grid";
}

TEST(PaletteWell, PickingACellSetsTheButtonAndTellsItsWindow)
{
    ensureApplication();
    MessageWindow window;
    auto* push = new QPushButton(&window);
    // Named so that id 228, given to AttachColourButton, refers to this push button.
    push->setObjectName(QStringLiteral("id228"));
    ColourButton button;
    AttachColourButton(button, window, 228, 0x80000005);
    EXPECT_EQ(button.GetColour(), translateColor(0x80000005)) << "a system colour shows as its colour";
    ASSERT_NE(button.popup(), nullptr);
    EXPECT_FALSE(button.popup()->hasMoreColoursButton());
    window.show();
    push->click();
    ASSERT_TRUE(button.popup()->isVisible());
    // Cell 5 * 8 + 5 = 45 is row 5, column 5, the grey C0C0C0.
    const QRect cell = button.popup()->cellRect(5 * 8 + 5);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell.center()), button.popup()->mapToGlobal(QPointF(cell.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button.popup(), &press);
    EXPECT_FALSE(button.popup()->isVisible());
    EXPECT_EQ(button.GetColour(), RGB(0xC0, 0xC0, 0xC0));
    // The window gets one message carrying the button's id 228 as wParam and the picked colour as
    // lParam.
    EXPECT_EQ(window.messages, (std::vector<MessageWindow::Message>{{1125, 228, 0xC0C0C0}}));
}
