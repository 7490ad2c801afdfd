/*
 * Shows a popup grid of colour cells whose size and colours come from the derived well's GridSize
 * and FillColours. layOut caches the colours and sizes the window, and popup lays out, places and
 * shows it. paintEvent and mousePressEvent both find the cells through cellRect. A cell press,
 * pick, or a colour from the dialog all end in choose, which hides the popup and then calls the
 * stored callback.
 */
#include "platform/widgets/popupcolourwell.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "platform/resources/resourcehandle.h"
#include "platform/widgets/popupplacement.h"

namespace {

// The painted swatch is inset 2 pixels on each side of this cell.
constexpr int kCell = 18;     // pixels of a cell, its frame included
constexpr int kMargin = 3;

}  // namespace

PopupColourWell::PopupColourWell()
    : QWidget(nullptr, Qt::Popup),
      more_(new QPushButton(QString::fromStdString(tarox::loadString(IDS_COLOURWELL_MORE)), this))
{
    connect(more_, &QPushButton::clicked, this, [this] {
        // The dialog opens on white; when it is cancelled the colour is invalid and nothing is
        // reported.
        const QColor colour = QColorDialog::getColor(Qt::white, this);
        if (colour.isValid()) choose(fromQColor(colour));
    });
}

void PopupColourWell::setMoreColoursButton(bool shown)
{
    // Only stored; it takes effect at the next layOut, that is the next popup or a pick before any
    // layout.
    moreShown_ = shown;
}

int PopupColourWell::cellCount() const
{
    const QSize grid = GridSize();
    return grid.width() * grid.height();
}

QRect PopupColourWell::cellRect(int cell) const
{
    const int columns = GridSize().width();
    // Cells run row by row: with 8 columns, cell 10 is column 2, row 1, at (3 + 36, 3 + 18) = (39,
    // 21).
    return {kMargin + cell % columns * kCell, kMargin + cell / columns * kCell, kCell, kCell};
}

COLORREF PopupColourWell::cellColour(int cell) const
{
    // at() throws for a cell outside the cached colours, such as before layOut has filled them.
    return colours_.at(static_cast<std::size_t>(cell)).color;
}

void PopupColourWell::layOut()
{
    // The cache is resized to the current grid, then the derived well overwrites every entry.
    colours_.assign(static_cast<std::size_t>(cellCount()), PaletteEntry{});
    FillColours(0, cellCount(), colours_.data());
    const QSize grid = GridSize();
    const int width = 2 * kMargin + grid.width() * kCell;
    int height = 2 * kMargin + grid.height() * kCell;
    more_->setVisible(moreShown_);
    if (moreShown_) {
        // height - kMargin is the grid's bottom edge, so the button sits 2 pixels under the grid,
        // as wide as the grid. With 8 by 5 cells: width 150, grid bottom 93, button at y 95.
        more_->setGeometry(kMargin, height - kMargin + 2, width - 2 * kMargin, more_->sizeHint().height());
        height += more_->height() + 2;
    }
    setFixedSize(width, height);
}

void PopupColourWell::popup(const QRect& anchor, std::function<void(COLORREF)> picked)
{
    picked_ = std::move(picked);
    layOut();
    // Without a screen the popup opens at the anchor's bottom left corner itself, without the
    // one-pixel gap popupPosition adds.
    const QScreen* screen = QWidget::screen();
    move(screen ? popupPosition(anchor, size(), screen->availableGeometry()) : anchor.bottomLeft());
    show();
}

void PopupColourWell::pick(int cell)
{
    // pick may come before any popup, so the colours are loaded first.
    if (colours_.empty()) layOut();
    // A cell outside the grid is ignored and the popup stays open.
    if (cell >= 0 && cell < cellCount()) choose(cellColour(cell));
}

void PopupColourWell::choose(COLORREF colour)
{
    // The popup is hidden before the callback runs.
    hide();
    if (picked_) picked_(colour);
}

void PopupColourWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int cell = 0; cell < cellCount(); ++cell) {
        // The swatch outline uses the box shrunk by one pixel so the pen's right and bottom edges
        // stay inside the box.
        const QRect box = cellRect(cell).adjusted(2, 2, -2, -2);
        painter.fillRect(box, toQColor(cellColour(cell)));
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void PopupColourWell::mousePressEvent(QMouseEvent* event)
{
    for (int cell = 0; cell < cellCount(); ++cell) {
        // Presses that hit no cell fall through to the base class below.
        if (cellRect(cell).contains(event->position().toPoint())) {
            pick(cell);
            return;
        }
    }
    // Outside the popup a press closes it, as every popup does.
    QWidget::mousePressEvent(event);
}
