#pragma once
// Drawing a layout made in screen pixels on another device at the same
// physical size: a grid laid out on the screen, printed or rendered at 600 dpi.

#include "platform/gdi/gditypes.h"

class DeviceContext;

// Maps the device context so that one logical unit is one pixel at the
// screen's resolution, drawn at the device's (an anisotropic mapping with
// the screen's pixels per inch as window extent and the device's as viewport
// extent), with logical (0, 0) at the top left corner of `target`. Returns
// `target` in the new logical units, starting at (0, 0).
RECT mapScreenLayout(DeviceContext& dc, const RECT& target);
