/*
 * A table view set up as a report list. A virtual model supplies the rows, a FilterHeader replaces
 * the horizontal header, and user actions go to the owner's optional callbacks. Geometry helpers
 * compute where an item, its image and its text lie, and how wide a cell must be, using the style
 * metrics the view paints with. applyFont derives the row height from the font and the image size.
 */
#include "platform/widgets/filterlistctrl.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

#include <algorithm>

CFilterListCtrl::CFilterListCtrl(VirtualListSource& source, QStringList headings,
                                 FilterListNotifications notifications, QWidget* parent)
    : QTableView(parent), model_(new VirtualListModel(source, this)), header_(new FilterHeader(this)),
      notify_(std::move(notifications))
{
    setHorizontalHeader(header_);
    model_->setHeadings(std::move(headings));
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header_->setStretchLastSection(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The selection stays visible when the list loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    // Called here so the row height follows the initial font. No images are set yet, so only the
    // font height counts.
    applyFont(font());

    // Each callback is checked when it fires, so notifications the owner left unset are skipped.
    connect(header_, &QHeaderView::sectionClicked, this, [this](int column) {
        if (notify_.columnClick) notify_.columnClick(column);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (notify_.selectionChanged) notify_.selectionChanged();
    });
    header_->setFilterChanged([this] {
        if (notify_.filterChanged) notify_.filterChanged();
    });
}

void CFilterListCtrl::setSmallImages(const ImageList& images)
{
    // An empty list turns images off but leaves the previous icon size in place.
    hasImages_ = !images.empty();
    std::vector<QPixmap> pixmaps;
    for (int i = 0; i < images.count(); ++i) pixmaps.push_back(images.image(i));
    if (hasImages_) setIconSize(images.imageSize());
    model_->setImages(std::move(pixmaps));
}

int CFilterListCtrl::firstSelectedItem() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    // selectedRows comes in selection order, so the lowest row is searched for: rows selected as
    // 7, 2 and 5 give 2.
    return std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
               return a.row() < b.row();
           })->row();
}

CFilterListCtrl::ItemAreas CFilterListCtrl::itemAreas(int item) const
{
    // Viewport to client coordinates: the heading lies above the viewport.
    const QPoint toClient = viewport()->geometry().topLeft() - contentsRect().topLeft();
    const QModelIndex index = model_->index(item, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.text = index.data().toString();
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QPixmap image = itemImage(item);
    if (!image.isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = QIcon(image);
        option.decorationSize = iconSize();
    }
    ItemAreas areas;
    // The row spans every column, from the scrolled-out left edge across the header's whole
    // length, not just the visible part.
    areas.bounds = QRect(-horizontalOffset(), rowViewportPosition(item), header_->length(), rowHeight(item));
    // Without an image the icon area is an empty strip at the cell's left edge, so callers still
    // get a position.
    areas.icon = image.isNull() ? QRect(option.rect.topLeft(), QSize(0, option.rect.height()))
                                : style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    areas.label = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    areas.bounds.translate(toClient);
    areas.icon.translate(toClient);
    areas.label.translate(toClient);
    return areas;
}

QString CFilterListCtrl::itemText(int item, int column) const
{
    return model_->index(item, column).data(Qt::DisplayRole).toString();
}

QPixmap CFilterListCtrl::itemImage(int item) const
{
    return model_->index(item, 0).data(Qt::DecorationRole).value<QPixmap>();
}

Qt::Alignment CFilterListCtrl::columnAlignment(int column) const
{
    const QVariant alignment = model_->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    // A column the model gives no alignment uses the heading's default, which FilterHeader sets to
    // left and vertically centred.
    return alignment.isValid() ? alignment.value<Qt::Alignment>() : header_->defaultAlignment();
}

int CFilterListCtrl::defaultAverageCharWidth() const
{
    return QFontMetrics(QApplication::font(this)).averageCharWidth();
}

int CFilterListCtrl::stringWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text); }

int CFilterListCtrl::cellWidth(int column, const QString& text) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (column == 0 && hasImages_) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = iconSize();
    }
    // The grid line takes one pixel per cell and is counted only while the grid is shown.
    const int gridLine = showGrid() ? 1 : 0;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() + gridLine;
}

void CFilterListCtrl::applyFont(const QFont& font)
{
    setFont(font);
    header_->setFont(font);
    for (int section = 0; section < header_->count(); ++section)
        if (QLineEdit* editor = header_->filterEditor(section)) editor->setFont(font);
    const int imageHeight = hasImages_ ? iconSize().height() : 0;
    // Example: a 16-pixel font with 16-pixel images gives rows of 20, the 4 pixels being padding
    // around the taller of the two.
    verticalHeader()->setDefaultSectionSize(std::max(QFontMetrics(font).height(), imageHeight) + 4);
}

void CFilterListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so the selection already reflects the click when the owner is
    // told. The point is in viewport coordinates, and columnAt gives -1 past the last column.
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !notify_.click) return;
    const QPoint point = event->position().toPoint();
    const QModelIndex under = indexAt(point);
    notify_.click(under.isValid() ? under.row() : -1, columnAt(point.x()), point);
}

void CFilterListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Qt sends a double click between the second press and its release. The owner therefore also
    // gets click reports from the releases around it.
    if (event->button() == Qt::LeftButton && notify_.doubleClick) notify_.doubleClick();
}
