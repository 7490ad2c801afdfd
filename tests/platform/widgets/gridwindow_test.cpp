// The grid window: cells asked for on demand and read-only, refreshing with one
// model reset, column widths and the user's resizing, and drawing the part in
// view and printed pages through a device context.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

#include "platform/gdi/devicecaps.h"
#include "platform/gdi/devicecontext.h"
#include "platform/widgets/gridsource.h"
#include "platform/widgets/gridwindow.h"
#include "support/qtapplication.h"
#include "support/textrecorder.h"

namespace {

// Cells named by their row and column: "R2C1"; a prefix changes every cell at once.
class NamedCells : public GridSource {
public:
    // Row 0 and column 0 answer the header texts, so the grid asks this source for headers as well
    // as cells.
    int GetRowCount() override { return rows; }
    std::string GetCellText(int row, int col) override
    {
        // The text is built anew on every call, so a change to prefix shows on the next read.
        return prefix + "R" + std::to_string(row) + "C" + std::to_string(col);
    }
    // Records the 1-based column the grid reports, which tells a user's drag apart from
    // SetColWidth calls.
    void OnColumnResizedByUser(int col) override { resized.push_back(col); }
    void OnGridDestroy() override { ++destroyed; }

    int rows = 0;
    std::string prefix;
    std::vector<int> resized;
    int destroyed = 0;
};

// The fixture gives every test a grid of five rows and two columns over NamedCells.
class GridWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication<QApplication>(); }

    GridWindowTest()
    {
        cells.rows = 5;
        grid->SetColCount(2);
    }

    // Takes 1-based grid coordinates and reads the model's 0-based index, so cell(2, 1) reads
    // model row 1, column 0.
    QString cell(int row, int col) const { return grid->model()->index(row - 1, col - 1).data().toString(); }

    // cells is declared before grid, so it is built first and destroyed after the window, which
    // still calls OnGridDestroy on it.
    NamedCells cells;
    std::unique_ptr<GridWindow> grid = std::make_unique<GridWindow>(cells, nullptr);
};

TEST_F(GridWindowTest, CellsComeFromTheSourceWhenAskedAndCannotBeEdited)
{
    QAbstractItemModel& model = *grid->model();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(cell(2, 1), "R2C1");
    // Horizontal section 1 is grid column 2, so the header text is R0C2.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "R0C2") << "row 0 is the column headers";
    EXPECT_EQ(model.headerData(4, Qt::Vertical).toString(), "R5C0") << "column 0 is the row headers";

    cells.prefix = "new ";
    EXPECT_EQ(cell(2, 1), "new R2C1") << "no copy is kept";

    const QModelIndex index = model.index(0, 0);
    EXPECT_FALSE(model.flags(index) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(index) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.setData(index, "edited"));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(GridWindowTest, RefreshResetsOnceForNewRowsKeepingWidthsAndSelection)
{
    int resets = 0;
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    grid->SetColWidth(1, 90);
    grid->SetColWidth(2, 40);
    QAbstractItemModel& model = *grid->model();
    // Selects model rows 1 to 4 in both columns, eight cells, grid rows 2 to 5.
    grid->selectionModel()->select(QItemSelection(model.index(1, 0), model.index(4, 1)), QItemSelectionModel::Select);

    grid->Refresh();
    // Without a change in row count, Refresh must not reset the model.
    EXPECT_EQ(resets, 0) << "same rows: only a repaint";

    cells.rows = 3;
    grid->Refresh();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(grid->GetColWidth(1), 90);
    EXPECT_EQ(grid->GetColWidth(2), 40);
    EXPECT_TRUE(grid->selectionModel()->isSelected(model.index(2, 1)));
    EXPECT_FALSE(grid->selectionModel()->isSelected(model.index(0, 0)));
    // After the cut to three rows, only model rows 1 and 2 stay selected: 2 rows × 2 columns = 4
    // cells.
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 4) << "cut to the rows left";
}

TEST_F(GridWindowTest, OnlyTheUsersResizingIsReported)
{
    grid->SetColWidth(1, 80);
    grid->SetColCount(3);
    EXPECT_TRUE(cells.resized.empty());
    // Header section 1 is grid column 2, which is why the report below reads 2.
    grid->horizontalHeader()->resizeSection(1, 120);  // what dragging the divider does
    EXPECT_EQ(cells.resized, std::vector<int>{2});
    EXPECT_EQ(grid->GetColWidth(2), 120);
    EXPECT_EQ(grid->GetColWidth(4), 0) << "no such column";
}

TEST_F(GridWindowTest, FittingWidensToTheWidestTextButNeverNarrows)
{
    cells.rows = 300;
    cells.prefix = "a much longer text in every cell ";
    grid->Refresh();
    // Column 0, the row header column, is narrowed first, so the fit has to widen it to the
    // longest of 300 row texts.
    grid->SetColWidth(0, 10);
    grid->FitColumnToContent(0);
    const int longest = QFontMetrics(grid->font()).horizontalAdvance(QString::fromStdString(cells.GetCellText(300, 0)));
    EXPECT_GT(grid->GetColWidth(0), longest) << "the last row counts, with margins";
    EXPECT_LT(grid->GetColWidth(0), longest + 20);

    // A column already wider than its content keeps its width.
    grid->SetColWidth(1, 1000);
    grid->FitColumnToContent(1);
    EXPECT_EQ(grid->GetColWidth(1), 1000);
}

TEST_F(GridWindowTest, DestroyingTheWindowTellsTheSourceFirst)
{
    // Destroying the window must call OnGridDestroy exactly once.
    grid.reset();
    EXPECT_EQ(cells.destroyed, 1);
}

TEST_F(GridWindowTest, DrawShowsHeadersAndTheRowsScrolledIntoView)
{
    cells.rows = 50;
    grid->Refresh();
    // The viewport is ten rows high; a scroll value of 20 makes row 21 the first one in view.
    grid->resize(300, 10 * grid->GetRowHeight());
    grid->show();
    grid->verticalScrollBar()->setValue(20);

    const int rowHeight = grid->GetRowHeight();
    TextRecorder recorder(400, 400, DisplayContext().getDeviceCaps(LOGPIXELSY));
    {
        DeviceContext dc(recorder);
        // The rectangle is 4.5 rows high, starting at (10, 20): the header row, rows 21 to 23 and
        // half of row 24.
        grid->Draw(dc, {10, 20, 310, 20 + 4 * rowHeight + rowHeight / 2});
    }
    const auto* header = recorder.find("R0C1");
    const auto* first = recorder.find("R21C0");
    ASSERT_TRUE(header);
    ASSERT_TRUE(first);
    // Column texts start right of the row header column, shifted by the rectangle's left edge of
    // 10.
    EXPECT_GT(header->at.x(), 10 + grid->GetColWidth(0));
    EXPECT_NEAR(first->at.y() - header->at.y(), rowHeight, 0.5) << "the first row in view right below the headers";
    EXPECT_TRUE(recorder.find("R24C2")) << "the last row cut by the rectangle";
    EXPECT_FALSE(recorder.find("R25C0")) << "below the rectangle";
    EXPECT_FALSE(recorder.find("R20C0")) << "scrolled out";
}

TEST_F(GridWindowTest, PagesRepeatTheHeadersAndContinueTheRows)
{
    cells.rows = 25;
    grid->Refresh();
    const int rowHeight = grid->GetRowHeight();
    const int dpi = DisplayContext().getDeviceCaps(LOGPIXELSY);
    // Ten rows below the header row per page, at the screen's resolution.
    const RECT page{0, 0, 600, 11 * rowHeight};

    grid->BeginPrinting();
    // BeginPrinting fixed the job at 25 rows, so the pages hold rows 1–10, 11–20 and 21–25 and row
    // 26 never prints.
    cells.rows = 40;  // rows arriving during the job do not change it
    std::vector<std::unique_ptr<TextRecorder>> printed;
    bool more = true;
    for (int number = 1; more; ++number) {
        // PrintPage returns false on the last page; this bound stops a loop that would never end.
        ASSERT_LE(number, 3);
        printed.push_back(std::make_unique<TextRecorder>(600, page.bottom, dpi));
        DeviceContext dc(*printed.back());
        more = grid->PrintPage(dc, number, page);
    }
    TextRecorder beyond(600, page.bottom, dpi);
    {
        DeviceContext dc(beyond);
        // A page past the end returns false and draws nothing.
        EXPECT_FALSE(grid->PrintPage(dc, 4, page));
    }
    EXPECT_TRUE(beyond.texts.empty());
    grid->EndPrinting();
    ASSERT_EQ(printed.size(), 3u);
    for (const auto& p : printed) ASSERT_TRUE(p->find("R0C2"));
    // The header row sits at the same spot on every page.
    EXPECT_EQ(printed[1]->find("R0C2")->at, printed[0]->find("R0C2")->at);
    EXPECT_TRUE(printed[1]->find("R11C0"));
    EXPECT_TRUE(printed[1]->find("R20C2"));
    EXPECT_FALSE(printed[1]->find("R10C0"));
    EXPECT_TRUE(printed[2]->find("R25C1"));
    EXPECT_FALSE(printed[2]->find("R26C0"));
}

}  // namespace
