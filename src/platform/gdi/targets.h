#pragma once
// Paint devices the controls render into outside a window.

#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <memory>

class QPdfWriter;

// A white RGB image of `width` × `height` pixels that reports `dpi` pixels
// per inch (LOGPIXELSX/Y), and keeps that resolution when saved as PNG.
QImage makeImage(int width, int height, int dpi);

// A PDF writer for `path` at `dpi` device pixels per inch on paper `page`,
// with `marginsMm` around the printable area. Nothing is written until a
// print job starts on it.
std::unique_ptr<QPdfWriter> makePdfWriter(const QString& path, int dpi, const QPageSize& page, const QMarginsF& marginsMm);
