/*
 * Shows the history control's samples as a grid whose cells are computed on request. GetRowCount
 * and GetCellText read the chart's data groups: group 0 gives the times, and group 2·col − 1 gives
 * the values of column col. Create builds the grid, and Initialize then sets its column count and
 * loads the stored widths before fitting the columns. The widths go back to the profile whenever
 * the grid is destroyed, and drawing and printing pass through to the grid while it exists.
 */
#include "history/output/tableview.h"

#include "history/output/sampletime.h"
#include "history/output/tablecells.h"
#include "history/output/tablecolumnwidths.h"
#include "history/taroxhisctrl.h"
#include "platform/automation/bstr.h"
#include "platform/framework/controlmoduleapp.h"
#include "platform/gdi/translatecolor.h"
#include "platform/gdi/devicecontext.h"
#include "platform/widgets/gridwindow.h"
#include "platform/widgets/screenlayout.h"

namespace {

// The high bit marks an OLE system colour index, which translateColor resolves to the current
// window colour.
constexpr OLE_COLOR kSystemWindowColor = 0x80000005;  // COLOR_WINDOW
constexpr const char* kColumnWidthsEntry = "ColumnWidths";

}  // namespace

// Null parts when the column shows no datapoint or the datapoint has no record.
struct CTableView::Column {
    const CTaroxHisCtrl::VALUE_INFO* info = nullptr;
    const CAttributes* attributes = nullptr;
};

// Keeps only a reference to the control, so the control must outlive the view; no window exists
// until Create.
CTableView::CTableView(CTaroxHisCtrl& control) : m_control(control) {}

CTableView::~CTableView() { DestroyWindow(); }

void CTableView::Create(QWidget* parent, const QRect& rect)
{
    // Deletes any earlier grid first, which saves its widths, so a second Create does not leave
    // two grids.
    DestroyWindow();
    m_grid = new GridWindow(*this, parent);
    m_grid->setProperty("windowId", kWindowId);
    m_grid->setGeometry(rect);
    // Runs before show, so the first paint already has the column count and widths.
    Initialize();
    m_grid->show();
    // A live table opens at its newest sample, as the live trend ends at now.
    if (m_control.m_online) m_grid->ScrollToLastRow();
}

QWidget* CTableView::window() const { return m_grid.data(); }

void CTableView::DestroyWindow()
{
    // The grid saves the widths through OnGridDestroy, also when its parent takes it down.
    delete m_grid.data();
}

void CTableView::Refresh()
{
    if (m_grid) m_grid->Refresh();
}

void CTableView::Initialize()
{
    // Value columns are 1 .. m_displayedCount and column 0 holds the times, so the loops here run
    // up to GetColCount inclusive.
    m_grid->SetColCount(m_control.m_displayedCount);
    // Loads the widths before the fits, so the fit calls act on the stored widths.
    LoadColumnWidths();
    m_grid->SetInteriorColor(translateColor(kSystemWindowColor));
    m_grid->FitColumnToContent(0);
    // A value column is at least as wide as its datapoint's label: a label cut
    // on both sides of a centred header cannot be read.
    for (int col = 1; col <= m_grid->GetColCount(); ++col) m_grid->FitColumnToHeader(col);
}

void CTableView::Draw(DeviceContext& dc, const RECT& rect)
{
    if (m_grid) m_grid->Draw(dc, rect);
}

void CTableView::RenderHighRes(DeviceContext& dc, const RECT& rect)
{
    if (!m_grid) return;
    // Restores the saved device state after drawing, so the mapping that mapScreenLayout sets on
    // dc does not stay on the caller's device.
    const int level = dc.saveDC();
    const RECT area = mapScreenLayout(dc, rect);
    m_grid->Draw(dc, area);
    dc.restoreDC(level);
}

void CTableView::OnPreparePrinting(DeviceContext& /*dc*/)
{
    if (m_grid) m_grid->BeginPrinting();
}

bool CTableView::OnPrintPage(DeviceContext& dc, int page, const RECT& pageRect)
{
    // Returns false without a grid, which ends the job's page loop.
    return m_grid && m_grid->PrintPage(dc, page, pageRect);
}

void CTableView::OnEndPrinting()
{
    if (m_grid) m_grid->EndPrinting();
}

std::string CTableView::ProfileSection()
{
    if (!m_control.m_history) return {};
    // Asks for the ambient name only once, so a later change of the host's name does not move the
    // section.
    if (!m_ambientName) m_ambientName = m_control.ambientDisplayName();
    BSTR name;
    // A failed get_Name leaves the name empty, so the section ends in "_".
    const std::string historyName = SUCCEEDED(m_control.m_history->get_Name(&name)) ? toAnsi(name) : std::string();
    return "HistoryTableView_" + *m_ambientName + "_" + historyName;
}

void CTableView::LoadColumnWidths()
{
    const ControlModuleApp* app = ControlModuleApp::current();
    // Without an application object the empty text makes restoreColumnWidths use its defaults.
    const std::string stored = app ? app->profile().getString(ProfileSection(), kColumnWidthsEntry, "") : std::string();
    // Gets back GetColCount + 1 widths, one per grid column including the time column.
    const std::vector<int> widths = restoreColumnWidths(stored, m_grid->GetColCount(), m_grid->CharWidthUnit());
    for (std::size_t col = 0; col < widths.size(); ++col) m_grid->SetColWidth(static_cast<int>(col), widths[col]);
}

void CTableView::SaveColumnWidths()
{
    ControlModuleApp* app = ControlModuleApp::current();
    if (!app) return;
    std::vector<int> widths;
    // Reads columns 0 through GetColCount, the same count that restoreColumnWidths returns.
    for (int col = 0; col <= m_grid->GetColCount(); ++col) widths.push_back(m_grid->GetColWidth(col));
    app->profile().writeString(ProfileSection(), kColumnWidthsEntry, columnWidthsText(widths));
}

CTableView::Column CTableView::ColumnAt(int col)
{
    // Column col shows series col − 1, so column 1 is series 0.
    const CTaroxHisCtrl::VALUE_INFO* info = m_control.ValueInfoOfSeries(col - 1);
    // Passes false so that a lookup never creates a record for a datapoint that has none.
    return {info, info ? m_control.FindAttributes(info->name, info->propId, false) : nullptr};
}

int CTableView::GetRowCount()
{
    // Takes the row count from series 0; a shorter series shows empty cells in the rows beyond its
    // end.
    const ChartDataGroup* times = m_control.m_chart ? m_control.m_chart->data().find(0) : nullptr;
    return times ? static_cast<int>(times->size()) : 0;
}

std::string CTableView::GetCellText(int row, int col)
{
    if (row == 0) {
        // Row 0 is the header: column 0 is blank, and a value column shows its datapoint's label.
        const CAttributes* a = col > 0 ? ColumnAt(col).attributes : nullptr;
        return a ? a->label : std::string();
    }
    // Data rows start at 1, so row 1 reads item 0.
    const auto item = static_cast<std::size_t>(row - 1);
    return col == 0 ? TimeText(item) : ValueText(item, col);
}

std::string CTableView::TimeText(std::size_t item)
{
    const ChartDataGroup* times = m_control.m_chart ? m_control.m_chart->data().find(0) : nullptr;
    if (!times || item >= times->size()) return {};
    // Converts the time from the steady date scale to local time before formatting it with the
    // sample interval.
    return formatSampleTime(localDateOfSteady(times->value(item)), m_control.m_sampleInterval);
}

std::string CTableView::ValueText(std::size_t item, int col)
{
    if (!m_control.m_chart) return {};
    // Series s keeps its times in group 2s and its values in 2s + 1, so column 3 (series 2) reads
    // group 5.
    const ChartDataGroup* values = m_control.m_chart->data().find(2 * static_cast<std::size_t>(col) - 1);
    if (!values || item >= values->size() || values->isNull(item)) return {};
    // An annotation on the sample is shown in place of the number.
    if (const std::string_view text = values->annotation(item); !text.empty()) return std::string(text);
    const Column column = ColumnAt(col);
    if (!column.info) return {};
    const CAttributes* a = column.attributes;
    // A strip index outside m_strips formats the value without a strip, so only the value sets the
    // decimals.
    const bool onStrip = a && a->stripIndex >= 0 && static_cast<std::size_t>(a->stripIndex) < m_control.m_strips.size();
    return formatTableValue(values->value(item), column.info->valueType,
                            onStrip ? m_control.m_strips[a->stripIndex].get() : nullptr);
}

// Only column 0 is refitted; the column the user resized is left as set.
void CTableView::OnColumnResizedByUser(int /*col*/) { m_grid->FitColumnToContent(0); }

void CTableView::OnGridDestroy() { SaveColumnWidths(); }
