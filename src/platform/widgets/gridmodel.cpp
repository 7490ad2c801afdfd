/*
 * Adapts a GridSource to a Qt table model by reading the source afresh for every cell and header
 * the view asks for. Model row r and column c become grid row r + 1 and column c + 1, so grid row
 * and column 0 serve only as headers. The row and column counts are cached, and they change only
 * through reset, which wraps the change in begin/endResetModel so that views drop their old
 * indices.
 */
#include "platform/widgets/gridmodel.h"

#include "platform/widgets/gridsource.h"

GridModel::GridModel(GridSource& source, QObject* parent) : QAbstractTableModel(parent), source_(source) {}

// A table has no children, so any valid parent gets zero rows; only the invisible root has rows.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    // Model cell (0, 0) reads grid cell (1, 1), the first data cell below and right of the
    // headers.
    case Qt::DisplayRole: return QString::fromStdString(source_.GetCellText(index.row() + 1, index.column() + 1));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool columnHeader = orientation == Qt::Horizontal;
    switch (role) {
    case Qt::DisplayRole:
        // Horizontal section s reads row 0, column s + 1; vertical section s reads row s + 1,
        // column 0.
        return QString::fromStdString(columnHeader ? source_.GetCellText(0, section + 1)
                                                   : source_.GetCellText(section + 1, 0));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnHeader ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::reset(int columns)
{
    beginResetModel();
    rows_ = source_.GetRowCount();
    columns_ = columns;
    endResetModel();
}
