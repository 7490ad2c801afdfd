#pragma once
// The base of every chart component: a rectangle in device pixels and an
// optional solid fill, and what a component draws with.

#include <optional>

#include "platform/gdi/gditypes.h"

class Chart;
class DeviceContext;

// What components draw into: the device context and the chart they belong to.
struct ChartPaint {
    DeviceContext& dc;
    Chart& chart;
};

struct ChartRange {
    double low = 0.0;
    double high = 0.0;
};

// Data groups first..last (inclusive; last < first: none) of the chart's store.
struct GroupScope {
    std::size_t first = 0;
    std::ptrdiff_t last = -1;

    bool empty() const { return last < static_cast<std::ptrdiff_t>(first); }
    bool contains(std::size_t group) const
    {
        return group >= first && static_cast<std::ptrdiff_t>(group) <= last;
    }
    // The series counter of the series whose sample times are `group` (in
    // scope) while its drawer walks the series of this scope in pairs of
    // groups: the first group's number plus the series' place in the scope.
    int counterOf(std::size_t group) const { return static_cast<int>(first + (group - first) / 2); }
};

// Anything a chart owns.
class ChartObject {
public:
    virtual ~ChartObject() = default;
};

class ChartComponent : public ChartObject {
public:

    const RECT& rect() const { return rect_; }
    void setRect(const RECT& rect) { rect_ = rect; }
    const std::optional<COLORREF>& fill() const { return fill_; }
    void setFill(COLORREF color) { fill_ = color; }

    // Draws the component; the base fills its rectangle.
    virtual void draw(ChartPaint& paint);

protected:
    // Fills the rectangle with the fill colour, unless the chart's fills are off.
    void drawFill(ChartPaint& paint) const;

private:
    RECT rect_;
    std::optional<COLORREF> fill_;
};
