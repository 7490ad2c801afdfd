// Printing: the chart on one page, or the table over as many pages as it needs.

#include <QScopeGuard>

#include "history/chart/striplayout.h"
#include "history/output/tableview.h"
#include "history/taroxhisctrl.h"
#include "platform/automation/bstr.h"
#include "platform/framework/frameworkstrings.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/printersetup.h"
#include "platform/framework/printjob.h"
#include "platform/gdi/devicecaps.h"
#include "platform/gdi/printcontext.h"

namespace {

// Print document names are cut to this many characters.
constexpr std::size_t kDocumentNameLength = 31;

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count)
{
    // QString::left counts UTF-16 units, so a character outside the basic plane uses two of the
    // count.
    const QString s = QString::fromStdString(text);
    return s.left(static_cast<qsizetype>(count)).toStdString();
}

}  // namespace

// Without a history object, or when the name cannot be read, the document is unnamed.
std::string CTaroxHisCtrl::documentName() const
{
    BSTR name;
    if (!m_history || FAILED(m_history->get_Name(&name))) return {};
    return firstCharacters(toAnsi(name), kDocumentNameLength);
}

// The legend's height is measured on the printer across the width the page gives it. Then a layout
// without a value axis measures the axis width, and the final layout uses that width. The chart's
// screen rectangle and fills are switched off for the page, and the guard restores both even if
// drawing throws.
void CTaroxHisCtrl::printChartPage(PrintContext& dc)
{
    const double sx = dc.sx(), sy = dc.sy();
    const RECT printable{0, 0, dc.getDeviceCaps(HORZRES), dc.getDeviceCaps(VERTRES)};
    const int strips = static_cast<int>(m_strips.size());
    // The legend is measured on the printer, across the width the page gives it.
    int legendHeight = 0;
    if (m_legend) {
        const RECT legend = layoutPrintedStrips(printable, sx, sy, 0, strips, 0).legend;
        ChartPaint paint{dc, *m_chart};
        // The extra pixel is added to the measured height.
        legendHeight = m_legendBox->measureHeight(paint, legend.right - legend.left) + 1;
    }
    const auto layoutWith = [&](int axisWidth) {
        return layoutPrintedStrips(printable, sx, sy, legendHeight, strips, axisWidth);
    };
    const StripLayout layout = layoutWith(valueAxisWidth(dc, layoutWith(0)));
    const auto previousRect = m_chart->rect();
    m_chart->setRect(std::nullopt);
    m_chart->setFillsEnabled(false);
    const auto restore = qScopeGuard([&] {
        m_chart->setRect(previousRect);
        m_chart->setFillsEnabled(true);
    });
    m_background->setRect(printable);
    placeComponents(layout);
    m_chart->draw(dc);
}

// The table prints only when in table mode and its window exists; otherwise the chart prints on
// one page. OnEndPrinting is guaranteed by the guard once OnPreparePrinting has run.
void CTaroxHisCtrl::Print()
{
    if (!m_history || !m_chart) return;
    const auto printer = choosePrinter(hasWindow() ? window() : nullptr);
    if (!printer) return;
    PrintContext& dc = printer->context();
    dc.setPrinting(true);
    const bool table = m_displayAsTable && m_tableView && m_tableView->window();
    if (table) m_tableView->OnPreparePrinting(dc);
    const auto endPrinting = qScopeGuard([&] {
        if (table) m_tableView->OnEndPrinting();
    });
    // The host stays disabled while the job runs.
    const DisabledWindows disabled(hasWindow() ? window() : nullptr);
    const PrintJobResult printed = runPrintJob(dc, documentName(), [&](int number, const RECT& page) {
        // The chart returns false after its single page, while the table view's answer for each
        // page is passed through.
        if (table) return m_tableView->OnPrintPage(dc, number, page);
        printChartPage(dc);
        return false;
    });
    // Only a job that never started reports an error; a cancelled job stays silent.
    if (printed == PrintJobResult::NotStarted) AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
}
