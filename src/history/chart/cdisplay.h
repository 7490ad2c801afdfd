#pragma once
// The plot of one strip: draws the series in scope sample by sample, with
// steps on digital strips and breaks at missing samples.
//
// A series drawn with a solid one-pixel pen is reduced per pixel column: the
// segments between the samples of one column are replaced by one vertical
// line from their highest to their lowest sample (the first, minimum, maximum
// and last sample of the column decide what is drawn), which gives the same
// pixels as drawing every segment. The data groups' block summaries find the
// minimum and maximum without reading the column's samples, so a paint costs
// by pixels, not by samples. Every other pen (dashed, wide) and every digital
// series draws each segment as it is.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/chart/display.h"
#include "platform/gdi/pen.h"

class ChartDataGroup;

class CDisplay final : public ChartDisplay {
public:
    CDisplay();

    // The last sample of a column record within the hit radius of the point's height.
    std::optional<std::size_t> sampleAt(const ChartDataStore& data, const HitRecord& record,
                                        POINT point) const override;

    // Device pixel of a sample on a drawing's mapping (clamped, truncated).
    struct Mapping {
        double xmin = 0.0, ymin = 0.0, xs = 0.0, ys = 0.0;
        int left = 0, bottom = 0, lo = 0, hi = 0;

        int x(double t) const;
        int y(double v) const;
        friend bool operator==(const Mapping&, const Mapping&) = default;
    };

    // Where a walk over a series stands: pen, last point, previous value.
    struct WalkState {
        bool penDown = false;
        POINT last;
        double previous = 0.0;
        bool havePrevious = false;
    };

    // The mapping of the last drawing.
    const Mapping& mapping() const { return mapping_; }

protected:
    void drawData(ChartPaint& paint) override;

private:
    // The samples a walk covers, [first, end), and how it draws them.
    struct WalkRange {
        std::size_t first = 0;
        std::size_t end = 0;
        bool reducible = false;  // dense columns reduced
        bool gaps = false;       // some samples are missing
    };
    // Where the walk's last pixel column (or sample) began: the sample's running
    // number and the segments and records drawn before it.
    struct Resume {
        std::uint64_t sample = 0;
        std::size_t segments = 0;
        std::size_t hits = 0;
        WalkState state;
        bool walked = false;  // false: nothing walked, a continuation starts afresh
    };
    // The items of a series' groups a drawing was made from: front running number and count.
    struct Extent {
        std::uint64_t timesHead = 0;
        std::size_t timesSize = 0;
        std::uint64_t valuesHead = 0;
        std::size_t valuesSize = 0;
        friend bool operator==(const Extent&, const Extent&) = default;
    };
    // What a series drew with a solid one-pixel pen, drawn again while its
    // samples, the mapping, the clip and the pen stay the same.
    struct SeriesDrawing {
        bool valid = false;
        Mapping mapping;
        RECT clip;
        Pen pen;
        Extent extent;
        bool reducible = false;
        std::uint64_t walkFrom = 0;  // running number of the first sample walked
        Resume resume;
        std::vector<SEGMENT> segments;
        std::vector<HitRecord> hits;
    };

    void PlotSeries(ChartPaint& paint);
    WalkRange walkRange(const ChartDataGroup& times, const ChartDataGroup& values, bool batched) const;
    // Walks series g over `range`: draws (or, with `segments`, collects) its
    // segments and leaves its hit records in `hits`. With `from` it goes on
    // from there; `last` receives where its last column (or sample) began.
    void plotSeries(ChartPaint& paint, std::size_t g, const ChartDataGroup& times, const ChartDataGroup& values,
                    bool visible, std::vector<SEGMENT>* segments, std::vector<HitRecord>& hits,
                    const WalkRange& range, const Resume* from, Resume* last) const;

    Mapping mapping_;
    std::vector<SeriesDrawing> drawings_;  // by series in scope
};
