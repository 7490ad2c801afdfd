#pragma once
// A report list over a virtual list model: rows of items with a text per
// column, an optional small image and a text colour, a heading with a filter
// row and sort images, grid lines, selection of whole rows (several at once,
// shown also without focus). What the user does is reported to the owner:
// clicks (with the item and column under the mouse), double clicks, clicks on
// a heading, selection changes and filter changes.

#include <QTableView>

#include <functional>

#include "platform/widgets/filterheader.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/virtuallistmodel.h"

struct FilterListNotifications {
    // Item -1 / column -1 where no item or column lies under the point.
    std::function<void(int item, int column, QPoint point)> click;
    std::function<void()> doubleClick;
    std::function<void(int column)> columnClick;
    std::function<void()> selectionChanged;
    std::function<void()> filterChanged;
};

class CFilterListCtrl : public QTableView {
public:
    CFilterListCtrl(VirtualListSource& source, QStringList headings, FilterListNotifications notifications,
                    QWidget* parent);

    VirtualListModel& listModel() const { return *model_; }
    FilterHeader& header() const { return *header_; }

    // The small images the items show; without them items show none.
    void setSmallImages(const ImageList& images);
    bool hasSmallImages() const { return hasImages_; }

    // The first selected item in display order, or -1.
    int firstSelectedItem() const;

    // Where an item lies in the list's client area, the heading at its top
    // (as the platform's list view counts): the whole row, and in its first
    // column the area of the image and the area of the text.
    struct ItemAreas {
        QRect bounds, icon, label;
    };
    ItemAreas itemAreas(int item) const;
    // The text of an item's column as the list shows it.
    QString itemText(int item, int column) const;
    // The image an item shows; null without small images.
    QPixmap itemImage(int item) const;
    // How a column aligns its texts.
    Qt::Alignment columnAlignment(int column) const;
    // The average character width of the window's default font (not the font the list was given).
    int defaultAverageCharWidth() const;
    // The width the text takes in the list's font.
    int stringWidth(const QString& text) const;
    // The width a cell of the column needs to show the text whole: the text,
    // the cell's margins and grid line, and in column 0 the item's image.
    int cellWidth(int column, const QString& text) const;
    // Applies a font to the items, the heading and the filter row; rows follow its height.
    void applyFont(const QFont& font);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    VirtualListModel* model_;
    FilterHeader* header_;
    FilterListNotifications notify_;
    bool hasImages_ = false;
};
