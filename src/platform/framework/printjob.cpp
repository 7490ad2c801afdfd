/*
 * Drives a page loop over a printer device context and aborts the document when a page fails; also
 * disables windows for the length of the job.
 */
#include "platform/framework/printjob.h"

#include "platform/gdi/printcontext.h"

PrintJobResult runPrintJob(PrintContext& dc, std::string_view documentName,
                           const std::function<bool(int page, const RECT& area)>& printPage)
{
    if (dc.startDoc(documentName) <= 0) return PrintJobResult::NotStarted;
    for (int page = 1;; ++page) {
        // The area is taken anew for each page, so a mapping changed while printing the previous
        // page applies: it is the device's pixel size converted to logical units.
        RECT area{0, 0, dc.getDeviceCaps(HORZRES), dc.getDeviceCaps(VERTRES)};
        dc.DPtoLP(area);
        if (dc.startPage() <= 0) {
            dc.abortDoc();
            return PrintJobResult::Failed;
        }
        const bool more = printPage(page, area);
        if (dc.endPage() <= 0) {
            dc.abortDoc();
            return PrintJobResult::Failed;
        }
        if (!more) break;
    }
    return dc.endDoc() > 0 ? PrintJobResult::Printed : PrintJobResult::Failed;
}

DisabledWindows::DisabledWindows(QWidget* widget)
{
    if (!widget) return;
    top_ = widget->window();
    QWidget* owner = nullptr;
    // Each step moves to the top-level window above the current one, so owner ends as the
    // outermost window.
    for (QWidget* above = top_->parentWidget(); above; above = owner->parentWidget()) owner = above->window();
    if (owner && owner != top_ && owner->isEnabled()) owner_ = owner;
    top_->setEnabled(false);
    if (owner_) owner_->setEnabled(false);
}

DisabledWindows::~DisabledWindows()
{
    if (owner_) owner_->setEnabled(true);
    if (top_) top_->setEnabled(true);
}
