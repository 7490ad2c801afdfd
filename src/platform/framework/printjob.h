#pragma once
// A print job's document and page loop over a printer device context, and the
// windows a job keeps disabled while it runs.

#include <functional>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "platform/gdi/gditypes.h"

class PrintContext;

enum class PrintJobResult {
    Printed,
    NotStarted,  // the document could not be started; nothing was printed
    Failed,      // a page could not be started or ended: the document was aborted
};

// Prints page 1, 2, ... with printPage, which gets the page number and the
// page's printable area in logical units (as the mapping stands when the page
// starts) and returns whether another page follows. Output is not pumped for
// other events between pages, so what is printed cannot change under the job.
PrintJobResult runPrintJob(PrintContext& dc, std::string_view documentName,
                           const std::function<bool(int page, const RECT& area)>& printPage);

// Disables the top-level window that holds a widget, and the outermost window
// that owns that one if it is another and enabled, until destroyed: the
// user cannot change what a job prints while it runs.
class DisabledWindows {
public:
    explicit DisabledWindows(QWidget* widget);
    ~DisabledWindows();
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

private:
    QPointer<QWidget> top_;
    QPointer<QWidget> owner_;
};
