#pragma once
// Where a control's print job goes: the default printer, the printer the user
// picks in the print dialog, or a PDF file set up beforehand (headless hosts,
// tests), which needs no dialog.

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

// When a job asks the user for its printer.
enum class PrinterQuestion {
    Always,         // the print dialog chooses
    WhenNoDefault,  // the default printer, else the print dialog
    Never,          // the default printer or none
};

// The printer for a job: the set-up file, else the default printer or the
// print dialog's choice as `ask` says; null when there is none or the user
// cancels the dialog (then `cancelled`, if given, is set).
std::unique_ptr<PrintTarget> choosePrinter(QWidget* parent, PrinterQuestion ask = PrinterQuestion::Always,
                                           bool* cancelled = nullptr);
