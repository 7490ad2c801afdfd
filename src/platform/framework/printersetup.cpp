#include "platform/framework/printersetup.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/gdi/printcontext.h"
#include "platform/gdi/targets.h"

namespace {

std::optional<QString>& printFile()
{
    static std::optional<QString> path;
    return path;
}

class PdfTarget final : public PrintTarget {
public:
    explicit PdfTarget(const QString& path)
        : writer_(makePdfWriter(path, 600, QPageSize(QPageSize::A4), QMarginsF(5, 5, 5, 5))), dc_(*writer_, path)
    {
        writer_->setPageOrientation(QPageLayout::Landscape);
    }
    PrintContext& context() override { return dc_; }

private:
    std::unique_ptr<QPdfWriter> writer_;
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

void setPrintToFile(std::optional<QString> pdfPath) { printFile() = std::move(pdfPath); }

std::unique_ptr<PrintTarget> choosePrinter(QWidget* parent)
{
    if (printFile()) return std::make_unique<PdfTarget>(*printFile());
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<PrinterTarget>(std::move(printer));
}
