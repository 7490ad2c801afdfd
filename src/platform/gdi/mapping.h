#pragma once
// The mapping of logical to device coordinates:
//   device = (logical − window origin) × viewport extent / window extent + viewport origin
// MM_TEXT keeps both extents at 1 (one logical unit is one pixel, only the
// origins move); MM_ANISOTROPIC scales each axis by its own extents.

#include "platform/gdi/gditypes.h"

#include <QTransform>

enum : int {
    MM_TEXT = 1,
    MM_ANISOTROPIC = 8,
};

class Mapping {
public:
    int mode() const { return mode_; }
    // Switching to MM_TEXT resets both extents to 1. Unknown modes are refused.
    bool setMode(int mode);

    POINT windowOrg() const { return windowOrg_; }
    POINT viewportOrg() const { return viewportOrg_; }
    SIZE windowExt() const { return windowExt_; }
    SIZE viewportExt() const { return viewportExt_; }
    void setWindowOrg(POINT origin) { windowOrg_ = origin; }
    void setViewportOrg(POINT origin) { viewportOrg_ = origin; }
    // Extents take effect only in MM_ANISOTROPIC; a zero extent is refused.
    bool setWindowExt(SIZE extent);
    bool setViewportExt(SIZE extent);

    // Both round to the nearest unit.
    POINT toDevice(POINT logical) const;
    POINT toLogical(POINT device) const;

    QTransform transform() const;

private:
    int mode_ = MM_TEXT;
    POINT windowOrg_;
    POINT viewportOrg_;
    SIZE windowExt_{1, 1};
    SIZE viewportExt_{1, 1};
};
