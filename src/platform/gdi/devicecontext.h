#pragma once
// A device context: the platform's drawing state and operations over a
// QPainter on any paint device (widget, image, PDF writer, printer).
//
// Coordinates are logical units, mapped to device pixels by the current
// mapping. Nothing is antialiased, so lines and text are as crisp as on the
// original platform. Strings are UTF-8.

#include "platform/gdi/brush.h"
#include "platform/gdi/devicecaps.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gditypes.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/pen.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <span>
#include <string_view>
#include <vector>

enum : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// Region types returned by the clipping operations.
enum : int {
    RGN_ERROR = 0,
    NULLREGION = 1,
    SIMPLEREGION = 2,
};

class DeviceContext {
public:
    // Paints on `device` from now until the context is destroyed.
    explicit DeviceContext(QPaintDevice& device);
    // Draws with a painter that is already active (a widget's paint event);
    // the painter's own state is given back when the context is destroyed.
    explicit DeviceContext(QPainter& painter);
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    QPaintDevice& device() const { return *device_; }
    // The painter underneath, for drawing this layer does not offer; it carries
    // the current mapping and clip.
    QPainter& painter() { return *painter_; }

    int getDeviceCaps(int index) const;
    // Set while a control's own print routine draws into the context; a
    // control's paint handler leaves such a context alone.
    bool isPrinting() const { return printing_; }
    void setPrinting(bool printing) { printing_ = printing; }
    // The layout factors LOGPIXELSX / 96 and LOGPIXELSY / 96 (deviceFactor).
    double sx() const;
    double sy() const;

    // saveDC returns the new save level (1 for the first); restoreDC takes a
    // level, or a negative count back from the latest (-1: the latest).
    int saveDC();
    bool restoreDC(int savedDC);

    // Each select returns the previous object.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    // The point size becomes a height through the device's LOGPIXELSY, or
    // through `logPixelsY` for content laid out at another resolution (a
    // screen layout drawn under a mapping that scales it to this device).
    Font selectFont(const Font& font);
    Font selectFont(const Font& font, int logPixelsY);

    COLORREF setTextColor(COLORREF color);
    COLORREF setBkColor(COLORREF color);
    // TRANSPARENT or OPAQUE; OPAQUE fills text boxes and the gaps of dashed
    // lines with the background colour. Returns the previous mode, 0 for an
    // unknown mode.
    int setBkMode(int mode);

    // Text with its top left corner at (x, y).
    bool textOut(int x, int y, std::string_view text);
    // Text laid out in `rect` by the DT_ flags; returns the text's height
    // (with DT_VCENTER or DT_BOTTOM: from rect.top to the text's bottom).
    // DT_CALCRECT sets rect's right and bottom to the text's extent instead.
    int drawText(std::string_view text, RECT& rect, unsigned format);
    SIZE getTextExtent(std::string_view text) const;
    TEXTMETRIC getTextMetrics() const;

    // Returns the previous current position.
    POINT moveTo(int x, int y);
    // From the current position to (x, y), which becomes the current position.
    // A dashed line that starts where the previous line ended, with the same
    // pen, goes on with the pattern where that line left it (a moveTo to that
    // end point in between included), as the platform's consecutive lines do:
    // a curve of many short segments then looks like its legend sample.
    bool lineTo(int x, int y);
    bool polyline(std::span<const POINT> points);
    // Separate segments, each with exactly the pixels of moveTo(from) and
    // lineTo(to), in one call; the current position is untouched.
    bool drawSegments(std::span<const SEGMENT> segments);
    // Outline with the pen, inside filled with the brush; right and bottom exclusive.
    bool rectangle(int left, int top, int right, int bottom);
    bool fillRect(const RECT& rect, const Brush& brush);

    // The clip is kept in device pixels: it does not move when the mapping
    // changes afterwards.
    int intersectClipRect(int left, int top, int right, int bottom);
    void resetClip();
    // The clip's bounding box (the whole device when nothing clips), logical.
    int getClipBox(RECT& box) const;

    // Returns the previous mode, 0 for an unknown mode.
    int setMapMode(int mode);
    int getMapMode() const { return state_.mapping.mode(); }
    // The origin setters return the previous origin.
    POINT setWindowOrg(int x, int y);
    POINT setViewportOrg(int x, int y);
    bool setWindowExt(int cx, int cy);
    bool setViewportExt(int cx, int cy);
    void LPtoDP(std::span<POINT> points) const;
    void DPtoLP(std::span<POINT> points) const;
    void LPtoDP(RECT& rect) const;
    void DPtoLP(RECT& rect) const;

protected:
    enum class Deferred { Start };
    // Paints on `device` only after begin(): a print job starts its document later.
    DeviceContext(QPaintDevice& device, Deferred);
    bool begin();
    bool end();
    bool isActive() const { return painter_->isActive(); }

private:
    // Where the dash pattern stands at the end of the last line drawn.
    struct DashRun {
        Pen pen;
        POINT end;
        qreal offset = 0;  // in the pen's pattern units
    };
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        QFont qfont;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        Mapping mapping;
        POINT position;
        DashRun dashes;
    };
    struct Saved {
        State state;
        bool painterSaved = false;
    };

    void applyState();
    // `pen` with the dash offset a line from `from` to `to` starts with; moves the run on to `to`.
    QPen continueDashes(QPen pen, POINT from, POINT to);
    void applyTransform();
    QFontMetrics metrics() const;
    void fillTextBox(const QRect& box);
    void endText();

    QPaintDevice* device_;
    QPainter ownPainter_;
    QPainter* painter_;
    bool borrowed_ = false;
    bool printing_ = false;
    QTransform base_;
    State state_;
    std::vector<Saved> saved_;
};
