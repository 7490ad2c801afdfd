// The history control's table view: headers and cells from the chart's data,
// refreshing, column widths in the module's profile, and drawing, rendering
// and printing through device contexts.

#include <QFile>
#include <QHeaderView>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "history/hisctrltest.h"
#include "history/output/tableview.h"
#include "platform/framework/controlmoduleapp.h"
#include "platform/gdi/devicecaps.h"
#include "platform/gdi/printcontext.h"
#include "platform/gdi/targets.h"
#include "platform/widgets/gridwindow.h"
#include "support/memoryhistory.h"
#include "support/textrecorder.h"

namespace {

// Fixture for the table view: a control with hand-built datapoints and strips, a parent widget, an
// application whose profile stores column widths, and the view under test bound to the control.
class TableViewTest : public HisCtrlTest {
protected:
    TableViewTest()
    {
        // Set before any view is made, so that the profile reads and writes in the width tests use
        // this application's settings.
        app.setAppName("TaroxHis");
        app.setRegistryKey("Brantel\\Tarox");
        ctrl->m_designSampleDone = true;
        ctrl->m_legend = false;
    }

    // Registers a datapoint as the control would: EnsureAttributes makes or finds its attribute
    // record, then the info object moves into m_valueInfos and the record's strip index is set
    // last. The returned record belongs to the control.
    CAttributes& addDatapoint(const std::string& name, std::int16_t strip, std::int32_t valueType = 1)
    {
        auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
        info->name = name;
        info->text = name + " text";
        info->valueType = valueType;
        CAttributes* a = ctrl->EnsureAttributes(*info);
        ctrl->m_valueInfos.push_back(std::move(info));
        a->stripIndex = strip;
        return *a;
    }

    // Strips 0..100 that do not scale themselves.
    void fixedStrips(int count)
    {
        // Replaces every strip, so the test alone decides how many exist and that none of them
        // scales itself.
        ctrl->m_strips.clear();
        for (int k = 0; k < count; ++k) {
            ctrl->m_strips.push_back(std::make_unique<CStrip>());
            ctrl->m_strips.back()->autoScale = false;
        }
    }

    // The chart without the placeholders it gives empty series, so that the rows are the test's samples.
    void buildChart()
    {
        ctrl->BuildChart();
        ctrl->m_chart->data().clearItems();
    }

    void assignHistory()
    {
        history = makeComObject<MemoryHistory>();
        ctrl->m_history = ComPtr<IHistory>(history.get());
    }

    GridWindow& create()
    {
        // The view makes its grid window as a child of parent; grid() reaches that window through
        // the view afterwards.
        table.Create(&parent, QRect(0, 0, 600, 300));
        return grid();
    }
    GridWindow& grid() { return dynamic_cast<GridWindow&>(*table.window()); }

    // A cell as the grid window shows it.
    std::string cell(int row, int col)
    {
        const QAbstractItemModel& model = *grid().model();
        // Row and column 0 select the headers, so cell(r, c) with both above 0 reads model index
        // (r - 1, c - 1); for example cell(1, 2) is the first row of the second value column, and
        // cell(1, 0) is that row's time.
        const QVariant text = row == 0 ? model.headerData(col - 1, Qt::Horizontal)
                              : col == 0 ? model.headerData(row - 1, Qt::Vertical)
                                         : model.index(row - 1, col - 1).data();
        return text.toString().toStdString();
    }

    // The default "-" tells a missing entry apart from an empty stored list.
    std::string storedWidths(const std::string& section) { return app.profile().getString(section, "ColumnWidths", "-"); }

    const DATE t0 = makeDate(2025, 12, 24, 10, 0, 0);
    // One minute as a fraction of a day, the unit of DATE values.
    const double minute = 1.0 / 1440;
    ControlModuleApp app;
    ComPtr<MemoryHistory> history;
    QWidget parent;
    // Declared last, the view is destroyed first, before the parent widget and the application
    // whose profile it writes to.
    CTableView table{*ctrl};
};

TEST_F(TableViewTest, EachColumnsHeaderNamesTheDatapointWhoseValuesItShows)
{
    fixedStrips(2);
    CAttributes& a = addDatapoint("TI101", 1);
    CAttributes& b = addDatapoint("TI102", 0);
    CAttributes& c = addDatapoint("TI103", 1);
    buildChart();
    ctrl->AddSample(a, t0, 1, {}, false);
    ctrl->AddSample(b, t0, 2, {}, false);
    ctrl->AddSample(c, t0, 3, {}, false);
    create();

    // Series are numbered strip by strip: TI102 first.
    EXPECT_EQ(cell(0, 1), "TI102 text");
    // A strip from 0 to 100 gives the values three decimals.
    EXPECT_EQ(cell(1, 1), "2.000");
    EXPECT_EQ(cell(0, 2), "TI101 text");
    EXPECT_EQ(cell(1, 2), "1.000");
    EXPECT_EQ(cell(0, 3), "TI103 text");
    EXPECT_EQ(cell(1, 3), "3.000");
    // One column per series; the time column is the vertical header and is not counted.
    EXPECT_EQ(grid().GetColCount(), 3);
}

TEST_F(TableViewTest, CellsShowTheSamplesOfEachSeries)
{
    fixedStrips(1);
    CAttributes& temp = addDatapoint("TI101", 0);
    CAttributes& state = addDatapoint("XS201", 0, 2);
    // With a one-minute interval the row headers show date and time.
    ctrl->m_sampleInterval = 60;
    buildChart();
    ctrl->AddSample(temp, t0, 1234.5678, {}, false);
    ctrl->AddSample(temp, t0 + minute, 0, {}, true);
    ctrl->AddSample(temp, t0 + 2 * minute, 17, "Sensor defekt", false);
    ctrl->AddSample(state, t0, -2.7, {}, false);
    GridWindow& grid = create();

    ASSERT_EQ(grid.model()->rowCount(), 3) << "one row per sample of the first series";
    EXPECT_EQ(cell(1, 0), "12/24/25 10:00:00");
    EXPECT_EQ(cell(1, 1), "1234.6");
    EXPECT_EQ(cell(2, 1), "") << "missing sample";
    EXPECT_EQ(cell(3, 1), "Sensor defekt") << "the sample's text";
    EXPECT_EQ(cell(1, 2), "-3") << "a whole number rounded half away from zero";
    EXPECT_EQ(cell(2, 2), "") << "beyond the series' samples";
    // The model is read-only: no cell is editable, and setData refuses a change and leaves the
    // text as it was.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), "9"));
    EXPECT_EQ(cell(1, 1), "1234.6");

    // New samples appear with a refresh; a daily interval shows dates alone.
    ctrl->AddSample(temp, t0 + 3 * minute, 5, {}, false);
    ctrl->m_sampleInterval = 86400;
    // Refresh rereads the chart, picking up both the fourth sample and the new interval.
    table.Refresh();
    ASSERT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(cell(4, 0), "12/24/25");
    EXPECT_EQ(cell(4, 1), "5.000");

    // Without a chart the cells are empty and there are no rows.
    ctrl->ReleaseChart();
    // Even before a refresh the model finds no chart and shows empty cells; the row count drops to
    // 0 only after Refresh.
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(cell(1, 1), "");
    table.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(TableViewTest, ColumnWidthsComeFromTheProfileAndGoBackOnDestruction)
{
    fixedStrips(1);
    // Headings narrower than a default column, which would widen it.
    addDatapoint("TI101", 0).label = "T1";
    addDatapoint("TI102", 0).label = "T2";
    buildChart();
    assignHistory();
    ctrl->setAmbientDisplayName("Trend1");
    // The section name includes the ambient display name read when the window is made.
    const std::string section = "HistoryTableView_Trend1_memory";
    // The 0 in the stored list ends it, so only column 0 takes its stored 120 and both value
    // columns fall back to their default.
    ASSERT_TRUE(app.profile().writeString(section, "ColumnWidths", "120,0,80"));

    GridWindow& grid = create();
    EXPECT_EQ(grid.property("windowId").toInt(), 1001);
    EXPECT_EQ(grid.parentWidget(), &parent);
    EXPECT_FALSE(grid.isHidden());
    // The same default as the width rules: 10000 divided by the per-thousand count of the grid's
    // character unit, for example 10000 / (1000 / 7) = 10000 / 142 = 70.
    const int valueDefault = 10000 / (1000 / grid.CharWidthUnit());
    EXPECT_EQ(grid.GetColWidth(0), 120);
    EXPECT_EQ(grid.GetColWidth(1), valueDefault);
    EXPECT_EQ(grid.GetColWidth(2), valueDefault);

    grid.SetColWidth(2, 95);
    ctrl->setAmbientDisplayName("Renamed");  // the name is read once
    // Destroying the window writes the current widths, including the resized third column, under
    // the section read at creation.
    table.DestroyWindow();
    EXPECT_EQ(table.window(), nullptr);
    EXPECT_EQ(storedWidths(section), "120," + std::to_string(valueDefault) + ",95");
}

TEST_F(TableViewTest, WithoutHistoryTheWidthsLieInAnEmptySectionAndStartFromDefaults)
{
    fixedStrips(1);
    addDatapoint("TI101", 0).label = "T1";
    buildChart();
    // With no history assigned, ProfileSection gives an empty name, and the widths are read and
    // written under it.
    EXPECT_EQ(table.ProfileSection(), "");
    GridWindow& grid = create();
    const int perThousand = 1000 / grid.CharWidthUnit();
    const int timeDefault = 20000 / perThousand;
    EXPECT_EQ(grid.GetColWidth(0), timeDefault);
    EXPECT_EQ(grid.GetColWidth(1), 10000 / perThousand);
    grid.SetColWidth(1, 66);

    // Taken down with its parent, the window still saves its widths.
    delete parent.findChild<GridWindow*>();
    EXPECT_EQ(table.window(), nullptr);
    // Only the two columns shown are written: the time column's default and the changed 66.
    EXPECT_EQ(storedWidths(""), std::to_string(timeDefault) + ",66");
}

TEST_F(TableViewTest, ResizingAColumnFitsTheTimeColumnAgain)
{
    fixedStrips(1);
    CAttributes& a = addDatapoint("TI101", 0);
    buildChart();
    ctrl->AddSample(a, t0, 1, {}, false);
    GridWindow& grid = create();
    // Narrowing the time column below its text and then resizing a section, as a drag does, makes
    // the view widen the time column to fit its text again.
    grid.SetColWidth(0, 20);
    grid.horizontalHeader()->resizeSection(0, 150);  // as dragging the divider does
    EXPECT_GT(grid.GetColWidth(0), QFontMetrics(grid.font()).horizontalAdvance("12/24/25 10:00:00"));
}

TEST_F(TableViewTest, ValueColumnsFitTheirHeadersAndALiveTableOpensAtItsNewestRow)
{
    fixedStrips(1);
    CAttributes& drum = addDatapoint("PI301", 0);
    drum.label = "Kesseltrommel Druck Sollwert";
    addDatapoint("T1", 0).label = "T1";
    buildChart();
    // Enough rows that the newest cannot be in view unless the table scrolls.
    constexpr int rows = 500;
    for (int k = 0; k < rows; ++k) ctrl->AddSample(drum, t0 + k * minute, k, {}, false);

    ctrl->m_online = true;
    GridWindow& live = create();
    const int valueDefault = 10000 / (1000 / live.CharWidthUnit());
    // Precondition: the long heading is wider than the default column, so fitting it must widen
    // column 1.
    ASSERT_GT(QFontMetrics(live.font()).horizontalAdvance("Kesseltrommel Druck Sollwert"), valueDefault);
    EXPECT_GE(live.GetColWidth(1), live.horizontalHeader()->sectionSizeHint(0)) << "the whole heading fits";
    EXPECT_EQ(live.GetColWidth(2), valueDefault) << "a short heading keeps the default width";
    // Model row rows - 1 holds the newest sample, since rows follow the order of the samples.
    const QRect newest = live.visualRect(live.model()->index(rows - 1, 0));
    EXPECT_TRUE(live.viewport()->rect().contains(newest)) << "the newest row is in view";
    EXPECT_GT(live.rowAt(0), 0);

    table.DestroyWindow();
    ctrl->m_online = false;
    EXPECT_EQ(create().rowAt(0), 0) << "a historic table opens at its first row";
}

// A table of two datapoints with `rows` samples a minute apart.
class TableOutputTest : public TableViewTest {
protected:
    // Row k holds k for TI101 and 2k for FI201; both value columns are set to 150 so the layout
    // does not depend on the default widths.
    void fill(int rows)
    {
        fixedStrips(1);
        CAttributes& a = addDatapoint("TI101", 0);
        CAttributes& b = addDatapoint("FI201", 0);
        buildChart();
        for (int k = 0; k < rows; ++k) {
            ctrl->AddSample(a, t0 + k * minute, k, {}, false);
            ctrl->AddSample(b, t0 + k * minute, 2 * k, {}, false);
        }
        create();
        grid().SetColWidth(1, 150);
        grid().SetColWidth(2, 150);
    }
};

TEST_F(TableOutputTest, DrawAndHighResolutionRenderWriteTheSameGridScaled)
{
    fill(5);
    // The recorder takes the screen's vertical resolution, so Draw lays the grid out as it appears
    // on screen.
    const int screen = DisplayContext().getDeviceCaps(LOGPIXELSY);
    TextRecorder onScreen(600, 300, screen);
    {
        DeviceContext dc(onScreen);
        table.Draw(dc, {0, 0, 600, 300});
    }
    const auto* header = onScreen.find("TI101 text");
    ASSERT_TRUE(header);
    ASSERT_TRUE(onScreen.find("FI201 text"));
    ASSERT_TRUE(onScreen.find("12/24/25 10:04:00"));
    // Row 4 holds 10:04 and FI201's value 2 × 4 = 8.
    EXPECT_TRUE(onScreen.find("8.000"));

    // Twice the resolution, placed at (100, 50): the same layout, twice as large.
    TextRecorder sharp(1400, 800, 2 * screen);
    {
        DeviceContext dc(sharp);
        // At twice the resolution and offset by (100, 50), a text at (x, y) on screen lands at
        // (100 + 2x, 50 + 2y); a header at (10, 5) would land at (120, 60).
        table.RenderHighRes(dc, {100, 50, 1300, 650});
        EXPECT_EQ(dc.getMapMode(), MM_TEXT) << "the context's mapping is given back";
    }
    const auto* scaled = sharp.find("TI101 text");
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->at.x(), 100 + 2 * header->at.x(), 1);
    EXPECT_NEAR(scaled->at.y(), 50 + 2 * header->at.y(), 1);
    EXPECT_TRUE(sharp.find("12/24/25 10:04:00"));
}

TEST_F(TableOutputTest, ManyRowsPrintOnSeveralPages)
{
    fill(300);
    QTemporaryDir dir;
    const QString path = dir.filePath("table.pdf");
    // The PDF writer at 300 dpi on an A4 page serves as the printer.
    const auto writer = makePdfWriter(path, 300, QPageSize(QPageSize::A4), QMarginsF(10, 10, 10, 10));
    int pages = 0;
    {
        PrintContext dc(*writer);
        table.OnPreparePrinting(dc);
        ASSERT_GT(dc.startDoc("memory"), 0);
        // The printable area in device pixels is passed as the rectangle of each page.
        const RECT page{0, 0, dc.getDeviceCaps(HORZRES), dc.getDeviceCaps(VERTRES)};
        // Pages are printed until OnPrintPage reports no more; the limit of 100 ends the loop if
        // it never does.
        for (bool more = true; more && pages < 100;) {
            ASSERT_GT(dc.startPage(), 0);
            more = table.OnPrintPage(dc, ++pages, page);
            ASSERT_GT(dc.endPage(), 0);
        }
        ASSERT_GT(dc.endDoc(), 0);
        table.OnEndPrinting();
    }
    // About 45 rows of 300 fit an A4 page.
    EXPECT_GE(pages, 5);
    EXPECT_LT(pages, 10);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The PDF holds one page object per printed page, so the count of page entries must equal the
    // loop's count.
    EXPECT_EQ(pdf.readAll().count("/Type /Page\n"), pages);
}

}  // namespace
