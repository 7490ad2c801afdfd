#pragma once
// Device capabilities by the platform's index numbers, read from a Qt paint
// device, and the information context of the screen.

class QPaintDevice;

enum : int {
    HORZRES = 8,           // printable width in pixels
    VERTRES = 10,          // printable height in pixels
    LOGPIXELSX = 88,       // pixels per inch, horizontally
    LOGPIXELSY = 90,       // pixels per inch, vertically
    PHYSICALWIDTH = 110,   // paper width in pixels (printers; 0 elsewhere)
    PHYSICALHEIGHT = 111,  // paper height in pixels (printers; 0 elsewhere)
    PHYSICALOFFSETX = 112, // distance of the printable area from the paper's left edge
    PHYSICALOFFSETY = 113, // distance of the printable area from the paper's top edge
};

// The capability `index` of `device`; 0 for an index this layer does not know.
int deviceCaps(const QPaintDevice& device, int index);

// The layout factor of a resolution: whole multiples of 96 pixels per inch
// from 96 dpi up (6 at 600 dpi), and below 96 dpi the fraction itself (0.75 at
// 72 dpi), so no resolution shrinks the layout to nothing.
constexpr double deviceFactor(int logPixels) { return logPixels >= 96 ? logPixels / 96 : logPixels / 96.0; }

// A length of `units` 1/96 inch on a device with the layout factor `factor`,
// in whole device pixels: rounded to the nearest, and at least 1 for a
// positive length. Multiples of 96 dpi give exact multiples of the length.
int deviceLength(int units, double factor);

// The screen as an information context ("DISPLAY"): nothing can be drawn,
// only its capabilities read. The primary screen's logical resolution, or
// 96 pixels per inch when there is no screen.
class DisplayContext {
public:
    int getDeviceCaps(int index) const;
};
