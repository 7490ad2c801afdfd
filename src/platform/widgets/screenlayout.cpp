/*
 * Sets the device context's mapping so a layout in screen pixels draws at the same physical size
 * on the device, with its origin at the target's top left corner.
 */
#include "platform/widgets/screenlayout.h"

#include "platform/gdi/devicecontext.h"

RECT mapScreenLayout(DeviceContext& dc, const RECT& target)
{
    const DisplayContext screen;
    const int screenX = screen.getDeviceCaps(LOGPIXELSX), screenY = screen.getDeviceCaps(LOGPIXELSY);
    const int deviceX = dc.getDeviceCaps(LOGPIXELSX), deviceY = dc.getDeviceCaps(LOGPIXELSY);
    dc.setViewportOrg(target.left, target.top);
    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowExt(screenX, screenY);
    dc.setViewportExt(deviceX, deviceY);
    // The target is converted into screen pixels in 64 bits to avoid overflow: 4800 device pixels
    // at 600 dpi with a 96 dpi screen give 4800 * 96 / 600 = 768.
    return {0, 0, static_cast<int>(static_cast<long long>(target.width()) * screenX / deviceX),
            static_cast<int>(static_cast<long long>(target.height()) * screenY / deviceY)};
}
