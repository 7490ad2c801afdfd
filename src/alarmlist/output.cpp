// Printing and saving what the list shows: the items that pass the filters,
// in display order, with their column texts as the list draws them.

#include <QString>
#include <QStringList>

#include "alarmlist/listitems.h"
#include "alarmlist/listtext.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/outputfile.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/frameworkstrings.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/printersetup.h"
#include "platform/framework/printjob.h"
#include "platform/gdi/printcontext.h"
#include "platform/resources/resourcehandle.h"
#include "platform/widgets/listprint.h"

namespace {

constexpr std::uint16_t kFileErrorCode = 500;  // the dispatch exception of a file that cannot be written
constexpr int kFileErrorTextLength = 512;
constexpr std::uint32_t IDS_CSV_FILES = 1326;
constexpr std::uint32_t IDS_TEXT_FILES = 1327;
constexpr const char* kDocumentName = "Alarm";

}  // namespace

void CTaroxAlarmListCtrl::Print() { throwIfFailed(PrintList(false)); }

HRESULT CTaroxAlarmListCtrl::PrintList(bool mayAsk)
{
    // Without a window the printer choice has no owner for its dialog and no windows are disabled
    // during the job.
    QWidget* owner = hasWindow() ? window() : nullptr;
    bool cancelled = false;
    const auto printer =
        choosePrinter(owner, mayAsk ? PrinterQuestion::WhenNoDefault : PrinterQuestion::Never, &cancelled);
    // E_ABORT only when the user cancelled the dialog; having no printer otherwise gives E_FAIL.
    if (!printer) return cancelled ? E_ABORT : E_FAIL;
    PrintContext& dc = printer->context();
    dc.setPrinting(true);
    // The list view exists only while the window does; without it nothing is printed, though a
    // printer was already chosen.
    const CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr;
    if (!list) return E_FAIL;
    ListPrint pages(*list);
    if (!pages.preparePages(dc)) return E_FAIL;
    m_printing = pages.metrics();
    PrintJobResult printed;
    {
        // The owner's windows stay disabled only while the job runs and are enabled again when
        // disabled leaves this scope.
        const DisabledWindows disabled(owner);
        // The page callback returns true exactly when printPage fails for that page.
        printed = runPrintJob(dc, kDocumentName, [&](int page, const RECT&) { return !pages.printPage(dc, page); });
    }
    if (printed == PrintJobResult::Printed) return S_OK;
    // Only the interactive print command reports a job that never started; Print gets E_FAIL and
    // raises it through throwIfFailed.
    if (printed == PrintJobResult::NotStarted && mayAsk) AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    return E_FAIL;
}

void CTaroxAlarmListCtrl::WriteListFile(const std::string& path) const
{
    OutputFile file(path);
    std::vector<std::string> headings;
    // One resource text holds all headings, separated by newlines, and becomes the file's first
    // line.
    for (const QString& heading :
         QString::fromStdString(tarox::loadString(alarmlistids::IDS_COLUMN_HEADINGS)).split(u'\n'))
        headings.push_back(heading.toStdString());
    file.write(textLine(headings));
    // Without a list view the file gets only the heading line.
    if (const CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr) {
        const auto text = [&](int item, int column) { return list->itemText(item, column).toStdString(); };
        // Rows are taken in model order, each with the texts of columns 0 to 2.
        for (int item = 0; item < list->listModel().rowCount(); ++item)
            file.write(textLine({text(item, 0), text(item, 1), text(item, 2)}));
    }
    // commit is reached only when every write before it returned without raising.
    file.commit();
}

void CTaroxAlarmListCtrl::SaveAs(const std::string& fileName)
{
    try {
        WriteListFile(fileName);
    } catch (const AutomationException& e) {
        // The description is cut to kFileErrorTextLength characters before it is raised again
        // under kFileErrorCode.
        const QString text = QString::fromStdString(e.description()).left(kFileErrorTextLength);
        throw AutomationException::dispatchError(kFileErrorCode, text.toStdString());
    }
}

void CTaroxAlarmListCtrl::OnSave()
{
    const std::string filter =
        fileTypeFilter({tarox::loadString(IDS_TEXT_FILES), tarox::loadString(IDS_CSV_FILES)});
    // The dialog's default extension is txt; a cancelled dialog gives no path and nothing is
    // written.
    const std::optional<std::string> path = saveFileDialog(hasWindow() ? window() : nullptr, filter, "txt");
    if (!path) return;
    try {
        WriteListFile(*path);
    } catch (const AutomationException& e) {
        // The save command shows a file error in a message box instead of raising it as SaveAs
        // does.
        AfxMessageBox(e.description(), MB_ICONEXCLAMATION);
    }
}
