#pragma once
// Fonts by face, point size and style, and their metrics.
//
// A font's point size becomes a character height in logical units through a
// resolution, normally the LOGPIXELSY of the device it is selected into: a
// 10-point font is 13 pixels high at 96 pixels per inch and 83 at 600, the
// same physical size on screen and on paper.

#include <QFont>

#include <string>

struct Font {
    std::string face;  // empty: the application's default face
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const Font&, const Font&) = default;
};

struct TEXTMETRIC {
    int tmHeight = 0;           // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
};

// The character height in pixels of `pointSize` points at `logPixelsY`
// pixels per inch, rounded to the nearest pixel.
int pointsToPixels(double pointSize, int logPixelsY);

// The face, point size and style of a Qt font (a font sized in pixels counts
// them at 96 pixels per inch).
Font fontOf(const QFont& font);

// The Qt font for `font` at a character height of `pixelHeight` logical units,
// hinted for crisp unsmoothed text.
QFont toQFont(const Font& font, int pixelHeight);
