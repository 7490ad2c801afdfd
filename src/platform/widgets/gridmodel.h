#pragma once
// The Qt item model of a grid window: it answers each cell from the grid's
// source when the view asks. Model row r and column c are grid row r + 1 and
// column c + 1; the header row and column are the view's headers. Cells are
// read-only.

#include <QAbstractTableModel>

class GridSource;

class GridModel final : public QAbstractTableModel {
public:
    GridModel(GridSource& source, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // One model reset that takes the source's row count and `columns` data columns.
    void reset(int columns);

private:
    GridSource& source_;
    int rows_ = 0;  // the source's row count at the last reset: a view's rows change only with a reset
    int columns_ = 0;
};
