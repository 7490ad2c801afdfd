#include "rendertarget.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>

#include <optional>

#include "hosterror.h"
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
        dc_.emplace(image_);
    }

    DeviceContext& deviceContext() override { return *dc_; }

    void finish() override
    {
        dc_.reset();
        if (!image_.save(path_, "PNG")) throw HostError("cannot write " + path_.toStdString());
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
          dc_(*writer_, path_)
    {
        if (dc_.startDoc(QFileInfo(path_).completeBaseName().toStdString()) <= 0 || dc_.startPage() <= 0)
            throw HostError("cannot create " + path_.toStdString());
    }

    DeviceContext& deviceContext() override { return dc_; }

    void finish() override
    {
        if (dc_.endPage() <= 0 || dc_.endDoc() <= 0) throw HostError("cannot write " + path_.toStdString());
    }

private:
    QString path_;
    std::unique_ptr<QPdfWriter> writer_;
    PrintContext dc_;
};

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::create(const QString& path, QSize size, int dpi)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return std::make_unique<PdfTarget>(path, size, dpi);
    return std::make_unique<ImageTarget>(path, size, dpi);
}
