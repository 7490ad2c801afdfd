/*
 * Picks the print target for a job: a PDF file set up through setPrintToFile comes before
 * everything else, and otherwise the default printer or the print dialog decides. Each target owns
 * its device and builds its PrintContext over it.
 */
#include "platform/framework/printersetup.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/gdi/printcontext.h"
#include "platform/gdi/targets.h"

namespace {

struct PrintFile {
    QString path;
    QPageLayout::Orientation orientation;
};

std::optional<PrintFile>& printFile()
{
    // A process-wide setting, read by every later choosePrinter call until it is changed.
    static std::optional<PrintFile> file;
    return file;
}

class PdfTarget final : public PrintTarget {
public:
    explicit PdfTarget(const PrintFile& file)
        : writer_(makePdfWriter(file.path, 600, QPageSize(QPageSize::A4), QMarginsF(5, 5, 5, 5))), dc_(*writer_)
    {
        writer_->setPageOrientation(file.orientation);
    }
    PrintContext& context() override { return dc_; }

private:
    std::unique_ptr<PdfFileWriter> writer_;
    // Declared after writer_, so the context is built on a writer that already exists.
    PrintContext dc_;
};

class PrinterTarget final : public PrintTarget {
public:
    explicit PrinterTarget(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)), dc_(*printer_) {}
    PrintContext& context() override { return dc_; }

private:
    std::unique_ptr<QPrinter> printer_;
    PrintContext dc_;
};

}  // namespace

void setPrintToFile(std::optional<QString> pdfPath, QPageLayout::Orientation orientation)
{
    if (pdfPath) printFile() = PrintFile{std::move(*pdfPath), orientation};
    else printFile().reset();
}

std::unique_ptr<PrintTarget> choosePrinter(QWidget* parent, PrinterQuestion ask, bool* cancelled)
{
    if (cancelled) *cancelled = false;
    // A set-up file wins even when ask is Always, so no dialog is shown.
    if (printFile()) return std::make_unique<PdfTarget>(*printFile());
    if (ask != PrinterQuestion::Always) {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (!defaultPrinter.isNull())
            return std::make_unique<PrinterTarget>(std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution));
        // Never, with no default printer, returns null and leaves cancelled false.
        if (ask == PrinterQuestion::Never) return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    // Closing the dialog without accepting drops the printer it configured.
    if (dialog.exec() != QDialog::Accepted) {
        if (cancelled) *cancelled = true;
        return nullptr;
    }
    return std::make_unique<PrinterTarget>(std::move(printer));
}
