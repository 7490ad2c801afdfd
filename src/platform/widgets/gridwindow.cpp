/*
 * Builds the grid on a QTableView. A GridModel reads cells from the GridSource, the view's
 * vertical header stands in for header column 0, and the horizontal header holds the widths of
 * columns 1 onward. settingWidths_ is raised around each width change the grid makes, so that the
 * sectionResized handler reports only the user's resizes to the source. applyFont sets rowHeight_,
 * which both the headers and the device-context painting use. Refresh resets the model only when
 * the row count changed, and then restores the selection, the current cell and the scroll
 * position.
 */
#include "platform/widgets/gridwindow.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>

#include <algorithm>

#include "platform/gdi/devicecaps.h"
#include "platform/widgets/gridmodel.h"
#include "platform/widgets/gridsource.h"

namespace {

constexpr int kRowPadding = 6;    // a row's height beyond its text
constexpr int kRowsMeasured = 100;  // at each end, when fitting a column

int screenLogPixelsY() { return DisplayContext().getDeviceCaps(LOGPIXELSY); }

}  // namespace

GridWindow::GridWindow(GridSource& source, QWidget* parent)
    : QTableView(parent), source_(source), model_(new GridModel(source, this)),
      interior_(fromQColor(palette().color(QPalette::Base)))
{
    setModel(model_);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 1 lets SetColWidth and fitColumn set narrow widths without the style raising
    // them.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int) {
        // Header section s is grid column s + 1.
        if (!settingWidths_) source_.OnColumnResizedByUser(section + 1);
    });
    applyFont();
    // The header column starts at the header's default section width, and from then on it is kept
    // in headerColumnWidth_.
    SetColWidth(0, horizontalHeader()->defaultSectionSize());
}

GridWindow::~GridWindow() { source_.OnGridDestroy(); }

void GridWindow::SetColCount(int count)
{
    settingWidths_ = true;
    // A negative count becomes zero columns.
    model_->reset(std::max(0, count));
    settingWidths_ = false;
}

int GridWindow::GetColCount() const { return model_->columnCount(); }

int GridWindow::GetRowCount() const { return source_.GetRowCount(); }

int GridWindow::GetColWidth(int col) const
{
    if (col == 0) return headerColumnWidth_;
    // Column col is header section col - 1; any column out of range reads as 0.
    return col > 0 && col <= GetColCount() ? horizontalHeader()->sectionSize(col - 1) : 0;
}

void GridWindow::SetColWidth(int col, int width)
{
    if (col == 0) {
        // The header column is the view's vertical header: a fixed width is its width.
        headerColumnWidth_ = width;
        verticalHeader()->setFixedWidth(width);
        return;
    }
    if (col < 0 || col > GetColCount()) return;
    settingWidths_ = true;
    horizontalHeader()->resizeSection(col - 1, width);
    settingWidths_ = false;
}

void GridWindow::FitColumnToContent(int col)
{
    const int rows = GetRowCount();
    std::vector<int> measured{0};
    // For example, 250 rows measure 1..100 and 151..250, while 150 rows measure 1..100 and then
    // 101..150; the max keeps any row from being measured twice.
    const int head = std::min(rows, kRowsMeasured);
    for (int row = 1; row <= head; ++row) measured.push_back(row);
    for (int row = std::max(head + 1, rows - kRowsMeasured + 1); row <= rows; ++row) measured.push_back(row);
    fitColumn(col, measured);
}

void GridWindow::FitColumnToHeader(int col) { fitColumn(col, {0}); }

void GridWindow::fitColumn(int col, const std::vector<int>& rows)
{
    if (col < 0 || col > GetColCount()) return;
    // The metrics use the widget's font, the one applyFont built from font_.
    const QFontMetrics metrics(font());
    int needed = 0;
    for (const int row : rows)
        needed = std::max(needed, metrics.horizontalAdvance(QString::fromStdString(source_.GetCellText(row, col))));
    needed += 2 * kTextMargin + 1;  // the text's margins and the grid line
    // On screen the header's style adds margins of its own.
    if (col > 0 && std::find(rows.begin(), rows.end(), 0) != rows.end())
        needed = std::max(needed, horizontalHeader()->sectionSizeHint(col - 1));
    // A column that is already wide enough keeps its width.
    if (needed > GetColWidth(col)) SetColWidth(col, needed);
}

void GridWindow::SetStandardFont(const Font& font)
{
    font_ = font;
    applyFont();
}

void GridWindow::applyFont()
{
    setFont(toQFont(font_, pointsToPixels(font_.pointSize, screenLogPixelsY())));
    // The header's height is fixed to the same row height, so the header row matches the row
    // height paintCells uses.
    rowHeight_ = QFontMetrics(font()).height() + kRowPadding;
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    horizontalHeader()->setFixedHeight(rowHeight_);
}

int GridWindow::CharWidthUnit() const
{
    const int width = QFontMetrics(font()).averageCharWidth();
    return width > 0 ? width : 10;
}

void GridWindow::SetInteriorColor(COLORREF color)
{
    // interior_ feeds paintCells, and the palette's Base colour paints the view's own cells.
    interior_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, toQColor(color));
    setPalette(colors);
}

void GridWindow::Refresh()
{
    const int rows = GetRowCount();
    // When the row count is unchanged, every cell reads the source again on repaint, so updating
    // the viewport and both headers is enough.
    if (rows == model_->rowCount()) {
        viewport()->update();
        verticalHeader()->viewport()->update();
        horizontalHeader()->viewport()->update();
        return;
    }
    // A reset forgets the selection and the current cell: keep them, cut to the new rows.
    const QItemSelection selected = selectionModel()->selection();
    std::vector<QRect> kept;
    for (const QItemSelectionRange& range : selected)
        kept.emplace_back(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    const QModelIndex current = currentIndex();
    const QPoint currentCell(current.column(), current.row());
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();

    model_->reset(GetColCount());

    QItemSelection selection;
    for (const QRect& r : kept) {
        // Each range is cut to the new last row: rows 5..9 with 7 rows left become 5..6, and a
        // range starting below the end is dropped.
        const int bottom = std::min(r.bottom(), rows - 1);
        if (r.top() <= bottom)
            selection.select(model_->index(r.top(), r.left()), model_->index(bottom, r.right()));
    }
    selectionModel()->select(selection, QItemSelectionModel::Select);
    if (current.isValid() && currentCell.y() < rows)
        selectionModel()->setCurrentIndex(model_->index(currentCell.y(), currentCell.x()), QItemSelectionModel::NoUpdate);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void GridWindow::ScrollToLastRow()
{
    // The scroll range follows the rows only at the next layout; lay out now.
    updateGeometries();
    scrollToBottom();
}

std::vector<int> GridWindow::columnWidths() const
{
    std::vector<int> widths;
    // Entry 0 is the header column, so there are GetColCount() + 1 entries, the shape GridPages
    // takes.
    for (int col = 0; col <= GetColCount(); ++col) widths.push_back(GetColWidth(col));
    return widths;
}
