#pragma once
// The Qt item model of a virtual list: it holds no item and no text. Each
// cell's text, each item's image and text colour are asked of the list's
// source when the view wants them; the source announces how its items change
// (inserted, removed, all replaced), so a view keeps its selection and scroll
// position across insertions and is reset only when everything changed.

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>

#include <functional>
#include <vector>

class VirtualListSource {
public:
    virtual int ItemCount() const = 0;
    virtual QString ItemText(int item, int column) const = 0;
    // The item's image index in the list's images.
    virtual int ItemImage(int item) const = 0;
    virtual QColor ItemTextColor(int item) const = 0;

protected:
    ~VirtualListSource() = default;
};

class VirtualListModel final : public QAbstractTableModel {
public:
    VirtualListModel(VirtualListSource& source, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setHeadings(QStringList headings);
    // Items show the image of their index in these; none while empty.
    void setImages(std::vector<QPixmap> images);

    // The source inserts one item at row in change.
    void insertItem(int row, const std::function<void()>& change);
    // The source removes the items first .. last in change.
    void removeItems(int first, int last, const std::function<void()>& change);
    // The source reorders its items in change, which returns the old row of
    // each new one; selection and current item move with their items.
    void reorderItems(const std::function<std::vector<int>()>& change);
    // The source replaces every item in change.
    void resetItems(const std::function<void()>& change);
    // Texts or images changed, the items did not.
    void refreshItems();

private:
    VirtualListSource& source_;
    QStringList headings_;
    std::vector<QPixmap> images_;
    int rows_ = 0;  // the source's count as last announced
};
