#pragma once
// The history control's values as a table: column 0 the sample times, one
// column per displayed datapoint, row 0 the headers, one row per sample of
// series 0. The table holds no data: its grid window asks for each cell when
// it draws it, and the text comes from the chart's data groups, so the table
// shows the same samples as the chart. Column widths are kept in the module's
// profile per control and History object.

#include <QPointer>
#include <QRect>

#include <optional>
#include <string>

#include "platform/gdi/gditypes.h"
#include "platform/widgets/gridsource.h"

class CTaroxHisCtrl;
class DeviceContext;
class GridWindow;
class QWidget;

class CTableView final : private GridSource {
public:
    // The grid window's id among the control's child windows.
    static constexpr int kWindowId = 1001;

    explicit CTableView(CTaroxHisCtrl& control);
    // Destroys the window if it still exists (which saves the column widths).
    ~CTableView();
    CTableView(const CTableView&) = delete;
    CTableView& operator=(const CTableView&) = delete;

    // Creates the grid window as a visible child of parent at rect, with a
    // border and the window id as its "windowId" property, and initializes
    // it; a live control's table shows its last row.
    void Create(QWidget* parent, const QRect& rect);
    // The grid window; null before Create and after its destruction.
    QWidget* window() const;
    // Saves the column widths, then destroys the window.
    void DestroyWindow();
    // New samples: the grid takes the new row count (one model reset) and repaints.
    void Refresh();

    // The grid as it is scrolled, drawn into dc within rect (screen resolution).
    void Draw(DeviceContext& dc, const RECT& rect);
    // The grid drawn into rect of a high-resolution device at the same
    // physical size: the viewport origin moves to rect's top left corner and
    // screen pixels are mapped to the device's resolution.
    void RenderHighRes(DeviceContext& dc, const RECT& rect);

    // Printing, called by the control's print job: the row count is taken
    // for the whole job; each page is pageRect (logical units of dc), header
    // row and time column repeated on every page. OnPrintPage (pages from 1)
    // returns true while more pages follow.
    void OnPreparePrinting(DeviceContext& dc);
    bool OnPrintPage(DeviceContext& dc, int page, const RECT& pageRect);
    void OnEndPrinting();

    // The profile section of the column widths: "HistoryTableView_" + the
    // control's ambient display name + "_" + the History object's name;
    // empty without a History object.
    std::string ProfileSection();

private:
    // Grid settings, column count, loaded widths, cell colour, column 0
    // fitted to its times and the value columns to their headers.
    void Initialize();
    void LoadColumnWidths();
    void SaveColumnWidths();
    // The datapoint shown in column col (the series col − 1) and its record.
    struct Column;
    Column ColumnAt(int col);

    // Answers of the grid.
    int GetRowCount() override;
    std::string GetCellText(int row, int col) override;
    void OnColumnResizedByUser(int col) override;
    void OnGridDestroy() override;

    std::string TimeText(std::size_t item);
    std::string ValueText(std::size_t item, int col);

    CTaroxHisCtrl& m_control;
    std::optional<std::string> m_ambientName;  // read from the host once, on first use
    QPointer<GridWindow> m_grid;
};
