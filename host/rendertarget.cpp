/*
 * Provides the two RenderTarget kinds, and create picks one by the file suffix. Each constructor
 * opens its device context and throws HostError if it cannot. finish ends the drawing and writes
 * the file.
 */
#include "rendertarget.h"

#include <QFileInfo>
#include <QImage>

#include <optional>

#include "hosterror.h"
#include "platform/automation/automationexception.h"
#include "platform/gdi/printcontext.h"
#include "platform/gdi/targets.h"

namespace {

class ImageTarget final : public RenderTarget {
public:
    ImageTarget(QString path, QSize size, int dpi)
        : path_(std::move(path)), image_(makeImage(size.width(), size.height(), dpi))
    {
        if (image_.isNull()) throw HostError("cannot make an image of " + std::to_string(size.width()) + "x" +
                                             std::to_string(size.height()) + " pixels");
        // Made only after the null check, so it never wraps an empty image. It is optional so that
        // finish can destroy it before the image is saved.
        dc_.emplace(image_);
    }

    DeviceContext& deviceContext() override { return *dc_; }

    void finish() override
    {
        dc_.reset();
        try {
            // The AutomationException from the writer is rethrown as HostError, the error type the
            // host reports.
            writeImageFile(image_, path_, "PNG");
        } catch (const AutomationException& e) {
            throw HostError("cannot write " + e.description());
        }
    }

private:
    QString path_;
    QImage image_;
    std::optional<DeviceContext> dc_;
};

class PdfTarget final : public RenderTarget {
public:
    PdfTarget(QString path, QSize size, int dpi)
        : path_(std::move(path)),
          writer_(makePdfWriter(path_, dpi,
                                QPageSize(QSizeF(size.width(), size.height()) / dpi, QPageSize::Inch, QString(),
                                          QPageSize::ExactMatch),
                                QMarginsF())),
          dc_(*writer_)
    {
        // The document is named after the file without its suffix. A result of zero or less from
        // either call counts as failure.
        if (dc_.startDoc(QFileInfo(path_).completeBaseName().toStdString()) <= 0 || dc_.startPage() <= 0)
            throw HostError("cannot create " + failure());
    }

    DeviceContext& deviceContext() override { return dc_; }

    void finish() override
    {
        if (dc_.endPage() <= 0 || dc_.endDoc() <= 0) throw HostError("cannot write " + failure());
    }

private:
    // The file and the system's reason, or the file alone when the device gave none.
    std::string failure() const
    {
        const std::string reason = dc_.errorText();
        return reason.empty() ? path_.toStdString() : reason;
    }

    QString path_;
    std::unique_ptr<PdfFileWriter> writer_;
    PrintContext dc_;
};

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::create(const QString& path, QSize size, int dpi)
{
    // Case-insensitive. Any other suffix becomes a PNG; parseRenderOptions has already limited it
    // to png or pdf.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return std::make_unique<PdfTarget>(path, size, dpi);
    return std::make_unique<ImageTarget>(path, size, dpi);
}
