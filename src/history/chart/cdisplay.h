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

    // Device pixel of a sample on the last drawing's mapping (clamped, truncated).
    struct Mapping {
        double xmin = 0.0, ymin = 0.0, xs = 0.0, ys = 0.0;
        int left = 0, bottom = 0, lo = 0, hi = 0;

        int x(double t) const;
        int y(double v) const;
        friend bool operator==(const Mapping&, const Mapping&) = default;
    };

protected:
    void drawData(ChartPaint& paint) override;

private:
    // What a series drew with a solid one-pixel pen, drawn again while its
    // samples, the mapping, the clip and the pen stay the same.
    struct SeriesDrawing {
        std::uint64_t timesRevision = 0;
        std::uint64_t valuesRevision = 0;
        Mapping mapping;
        RECT clip;
        Pen pen;
        bool valid = false;
        std::vector<SEGMENT> segments;
        std::vector<HitRecord> hits;
    };

    void PlotSeries(ChartPaint& paint);
    // Walks series g: draws (or, with `segments`, collects) its segments and leaves its hit records in `hits`.
    void plotSeries(ChartPaint& paint, std::size_t g, const ChartDataGroup& times, const ChartDataGroup& values,
                    bool visible, std::vector<SEGMENT>* segments, std::vector<HitRecord>& hits) const;

    Mapping mapping_;
    std::vector<SeriesDrawing> drawings_;  // by series in scope
};
