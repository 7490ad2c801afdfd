#pragma once
// Paint devices the controls render into outside a window.

#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>

#include <memory>

#include "platform/automation/outputfile.h"


// A white RGB image of `width` × `height` pixels that reports `dpi` pixels
// per inch (LOGPIXELSX/Y), and keeps that resolution when saved as PNG.
QImage makeImage(int width, int height, int dpi);

namespace detail {
// Holds the device a PdfFileWriter writes to, built before the writer.
struct PdfFileDevice {
    explicit PdfFileDevice(const QString& path);
    OutputFileDevice file;
};
}  // namespace detail

// A PDF writer whose document goes to a file through OutputFileDevice: a
// print job opens file() when it starts, commits it when it ends, and a job
// that fails or is aborted leaves the file that was there before.
class PdfFileWriter final : private detail::PdfFileDevice, public QPdfWriter {
public:
    explicit PdfFileWriter(const QString& path);
    OutputFileDevice& file() { return detail::PdfFileDevice::file; }
};

// A PDF writer for `path` at `dpi` device pixels per inch on paper `page`,
// with `marginsMm` around the printable area. Nothing is written until a
// print job starts on it.
std::unique_ptr<PdfFileWriter> makePdfWriter(const QString& path, int dpi, const QPageSize& page,
                                             const QMarginsF& marginsMm);

// Writes image to path through OutputFile in format ("PNG", ...); raises the
// file error, or E_FAIL when the image cannot be encoded in that format.
void writeImageFile(const QImage& image, const QString& path, const char* format);
