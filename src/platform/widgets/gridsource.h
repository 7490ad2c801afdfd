#pragma once
// What a grid window shows. The grid asks for every cell each time it draws
// one and keeps no copy, so the cells always show the source's current data.
// Row 0 is the header row, column 0 the header column.

#include <string>

class GridSource {
public:
    // The number of rows below the header row (rows 1 .. count).
    virtual int GetRowCount() = 0;
    // The text of a cell; rows and columns beyond the source's data are asked
    // for too while a refresh is outstanding, and should give "".
    virtual std::string GetCellText(int row, int col) = 0;
    // The user changed the width of column col (dragging or double-clicking a divider).
    virtual void OnColumnResizedByUser(int /*col*/) {}
    // The grid window is being destroyed; its column widths can still be read.
    virtual void OnGridDestroy() {}

protected:
    ~GridSource() = default;
};
