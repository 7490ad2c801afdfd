/*
 * Answers capability queries three ways: general ones from any paint device, paper ones only from
 * paged devices such as printers and PDF writers, and screen ones from the primary screen.
 * deviceLength turns lengths in 1/96 inch into whole pixels.
 */
#include "platform/gdi/devicecaps.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QScreen>

#include <cmath>

namespace {

int pagedCaps(const QPagedPaintDevice& device, int index)
{
    const int dpi = device.logicalDpiX();
    const QPageLayout layout = device.pageLayout();
    const QRect paper = layout.fullRectPixels(dpi);
    // The printable rectangle's left and top lie within the paper rectangle, so they are the
    // physical offsets; both are in pixels at the device's horizontal dpi.
    const QRect printable = layout.paintRectPixels(dpi);
    switch (index) {
    case PHYSICALWIDTH: return paper.width();
    case PHYSICALHEIGHT: return paper.height();
    case PHYSICALOFFSETX: return printable.left();
    case PHYSICALOFFSETY: return printable.top();
    default: return 0;
    }
}

}  // namespace

int deviceCaps(const QPaintDevice& device, int index)
{
    switch (index) {
    case HORZRES: return device.width();
    case VERTRES: return device.height();
    case LOGPIXELSX: return device.logicalDpiX();
    case LOGPIXELSY: return device.logicalDpiY();
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(&device)) return pagedCaps(*paged, index);
        return 0;
    default: return 0;
    }
}

int deviceLength(int units, double factor)
{
    // At 24 dpi (factor 0.25) one unit rounds to 0 and is raised to 1; zero and negative lengths
    // keep their rounded value.
    const long pixels = std::lround(units * factor);
    return units > 0 && pixels < 1 ? 1 : static_cast<int>(pixels);
}

int DisplayContext::getDeviceCaps(int index) const
{
    // Without a QGuiApplication there is no screen to ask, so the fallbacks apply.
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    switch (index) {
    case LOGPIXELSX: return screen ? int(std::lround(screen->logicalDotsPerInchX())) : 96;
    case LOGPIXELSY: return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
    case HORZRES: return screen ? screen->geometry().width() : 0;
    case VERTRES: return screen ? screen->geometry().height() : 0;
    default: return 0;
    }
}
