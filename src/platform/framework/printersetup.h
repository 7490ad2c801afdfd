#pragma once
// Where a control's print job goes: the printer the user picks in the print
// dialog, or a PDF file set up beforehand (headless hosts, tests), which
// needs no dialog.

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>

class PrintContext;
class QWidget;

// A printer device context with the device it draws on.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual PrintContext& context() = 0;
};

// Print jobs write this PDF file (A4 at 600 dpi, landscape unless asked
// otherwise) from now on (none: the print dialog asks).
void setPrintToFile(std::optional<QString> pdfPath, QPageLayout::Orientation orientation = QPageLayout::Landscape);

// The printer for a job: the set-up file, else the print dialog's choice;
// null when the user cancels or no device context can be made.
std::unique_ptr<PrintTarget> choosePrinter(QWidget* parent);
