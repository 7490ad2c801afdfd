#pragma once
// One-pixel solid lines written straight into the image a raster painter
// paints on, each with exactly the pixels Qt's aliased cosmetic line gives it.
// Qt spends about a hundred nanoseconds setting up every line, which is most
// of the time a dense chart takes to paint its thousands of short segments;
// here the set-up is done once per batch.

#include "platform/gdi/gditypes.h"

#include <QPainter>

#include <span>
#include <vector>

// Draws the segments the painter's present state lets it draw directly and
// appends the others (those reaching far outside the clip) to `rest`, for the
// painter to draw. Returns false, drawing nothing, when the painter's state
// does not allow drawing directly at all: another paint device or pixel
// format, a transform other than a whole-pixel shift, a clip that is not one
// rectangle, a pen that is not opaque, solid and one pixel wide, antialiasing,
// another composition mode. Segments from a point to itself are skipped.
bool drawSegmentsDirect(QPainter& painter, std::span<const SEGMENT> segments, std::vector<SEGMENT>& rest);
