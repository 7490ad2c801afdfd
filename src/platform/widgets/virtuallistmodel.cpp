/*
 * Presents a virtual list to Qt views by forwarding each cell's text, image and colour to a
 * VirtualListSource, while holding only headings, images and a cached row count. Every change goes
 * through a method that runs the source's change callback between the matching begin and end
 * notifications. rows_ is refreshed only there, so views never see a count that was not announced.
 */
#include "platform/widgets/virtuallistmodel.h"

VirtualListModel::VirtualListModel(VirtualListSource& source, QObject* parent)
    : QAbstractTableModel(parent), source_(source)
{
}

// The cached count, not the source's, so unannounced changes in the source do not reach the view.
int VirtualListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int VirtualListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant VirtualListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the announced count get no data.
    if (!index.isValid() || index.row() >= rows_) return {};
    switch (role) {
    case Qt::DisplayRole: return source_.ItemText(index.row(), index.column());
    case Qt::DecorationRole: {
        // Only the first column shows an image, and only when images were set.
        if (index.column() != 0 || images_.empty()) return {};
        const int image = source_.ItemImage(index.row());
        // An index outside the images shows the blank space an image takes.
        if (image < 0 || image >= static_cast<int>(images_.size())) return images_.front();
        return images_[static_cast<std::size_t>(image)];
    }
    case Qt::ForegroundRole: return source_.ItemTextColor(index.row());
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant VirtualListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections that have a heading answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size()) return {};
    if (role == Qt::DisplayRole) return headings_[section];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags VirtualListModel::flags(const QModelIndex& index) const
{
    // Items can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void VirtualListModel::setHeadings(QStringList headings)
{
    // A reset because the column count changes; the row count is refreshed at the same time.
    beginResetModel();
    headings_ = std::move(headings);
    rows_ = source_.ItemCount();
    endResetModel();
}

void VirtualListModel::setImages(std::vector<QPixmap> images)
{
    images_ = std::move(images);
    // Images change what data() returns, not the rows, so a data change is enough.
    refreshItems();
}

void VirtualListModel::insertItem(int row, const std::function<void()>& change)
{
    // The view is told of exactly one new row, so change should raise the source's count by one.
    beginInsertRows({}, row, row);
    change();
    rows_ = source_.ItemCount();
    endInsertRows();
}

void VirtualListModel::removeItems(int first, int last, const std::function<void()>& change)
{
    // The view is told that rows first to last go, so change should remove exactly those.
    beginRemoveRows({}, first, last);
    change();
    rows_ = source_.ItemCount();
    endRemoveRows();
}

void VirtualListModel::reorderItems(const std::function<std::vector<int>()>& change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> oldRows = change();
    std::vector<int> newRows(oldRows.size());
    // oldRows gives the old row of each new row; this inverts it. {2, 0, 1} gives newRows {1, 2,
    // 0}: the item at old row 0 is now at row 1. change must return a permutation of every current
    // row.
    for (std::size_t row = 0; row < oldRows.size(); ++row) newRows[static_cast<std::size_t>(oldRows[row])] = static_cast<int>(row);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Each persistent index keeps its column and moves to its item's new row.
    for (const QModelIndex& i : before) after.push_back(index(newRows[static_cast<std::size_t>(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void VirtualListModel::resetItems(const std::function<void()>& change)
{
    beginResetModel();
    change();
    rows_ = source_.ItemCount();
    endResetModel();
}

void VirtualListModel::refreshItems()
{
    // One signal covers the whole table; with no rows or no columns there is nothing valid to
    // name, so none is sent.
    if (rows_ > 0 && !headings_.empty()) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}
