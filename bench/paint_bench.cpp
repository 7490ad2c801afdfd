// Painting the history chart: a 1600 x 900 chart of 4 strips with 16 series
// (axes, labels, grids and legend included) against a baseline that draws the
// same points with QPainter::drawPolyline, the same one-pixel pens and a clip
// rectangle per strip. The chart must cost at most a tenth of the baseline at
// 16 x 100 000 samples, and 16 x 1 000 000 samples at most twice 16 x 10 000.
// ChartPaint repaints unchanged samples (exposes, tooltips); ChartPaintAfterUpdate
// paints after every series took a new sample, as a live chart does, and is held
// to the same targets. ChartFirstPaint paints data that has just arrived (as
// after opening, paging or zooming: nothing of it summarised or drawn before);
// ChartMovedWindow paints the same data in a window moved by a few pixels.
// ChartLiveUpdate is a whole live update (every series takes a sample, then
// the paint), ChartFirstLiveUpdate the first one after new data was painted;
// at 16 x 10 000 000 (opt-in: --chart_10m) each must stay under 10 ms, an
// absolute figure, as a live display must keep up with its clock.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string_view>

#include "benchchart.h"
#include "history/chart/cdisplay.h"
#include "ratioreporter.h"

namespace {

// A control with 16 datapoints on 4 strips, its chart filled with n samples a
// series (random walks over the window), laid out once by a first paint.
struct Fixture {
    explicit Fixture(std::size_t n)
    {
        std::mt19937 random(17);
        std::normal_distribution<double> step(0.0, 0.8);
        std::vector<double> times(n), values(n);
        const std::vector<std::uint8_t> flags(n, 0);
        for (std::size_t i = 0; i < n; ++i) times[i] = kEnd - kRange + kRange * (static_cast<double>(i) + 0.5) / n;
        clearTimes();
        for (int k = 0; k < kSeries; ++k) {
            double v = 50;
            for (double& x : values) x = v = std::clamp(v + step(random), 2.0, 98.0);
            fill(k, times, values, flags);
        }
        paint();
        this->times = std::move(times);
    }

    // Empties every series' times, the others following the first one's, so
    // that the times the series then take are held once, as a fetch leaves them.
    void clearTimes()
    {
        auto& data = ctrl->m_chart->data();
        for (int k = 0; k < kSeries; ++k) data.group(2 * k).clear();
        for (int k = 1; k < kSeries; ++k) data.group(2 * k).follow(data.group(0));
    }

    // Series k's samples in place of what it held, its times emptied before.
    void fill(int k, std::span<const double> times, std::span<const double> values,
              std::span<const std::uint8_t> flags)
    {
        auto& y = ctrl->m_chart->data().group(2 * k + 1);
        y.clear();
        ctrl->m_chart->data().group(2 * k).append(times, flags);
        y.append(values, flags);
    }

    // Every series takes one more sample, a little later than its last.
    void liveUpdate()
    {
        auto& data = ctrl->m_chart->data();
        const double t = data.group(0).value(data.group(0).size() - 1) + 1e-9;
        for (int k = 0; k < kSeries; ++k) {
            auto& values = data.group(2 * k + 1);
            data.group(2 * k).append(t, false);
            values.append(values.value(values.size() - 1), false);
        }
    }

    // Moves the plots and the time axis to another window of the same length,
    // keeping the samples (SetTimeWindow would empty the series and fetch anew).
    void showWindowEndingAt(double end)
    {
        for (auto* display : ctrl->m_displays) display->setTimeRange(end - kRange, end);
        ctrl->m_timeAxis->setRange(end - kRange, end);
    }

    // The baseline's points: the same mapping as the plots.
    void makePolylines()
    {
        const std::size_t n = times.size();
        for (int s = 0; s < kStrips; ++s) {
            const RECT& r = ctrl->m_displays[s]->rect();
            const CDisplay::Mapping& m = ctrl->m_displays[s]->mapping();
            clips[s] = QRect(r.left - 1, r.top - 1, r.right - r.left + 3, r.bottom - r.top + 3);
            for (int k = s * (kSeries / kStrips); k < (s + 1) * (kSeries / kStrips); ++k) {
                QPolygon& p = polylines[k];
                p.reserve(static_cast<qsizetype>(n));
                for (std::size_t i = 0; i < n; ++i)
                    p.append(QPoint(m.x(times[i]), m.y(ctrl->m_chart->data().group(2 * k + 1).value(i))));
            }
        }
    }

    void paint() { paintBenchChart(*ctrl, image); }

    // Every series' samples again, as a fetch of new data gives them.
    void refill()
    {
        const std::vector<std::uint8_t> flags(times.size(), 0);
        std::vector<double> values(times.size());
        clearTimes();
        for (int k = 0; k < kSeries; ++k) {
            const auto& y = ctrl->m_chart->data().group(2 * k + 1);
            for (std::size_t i = 0; i < values.size(); ++i) values[i] = y.value(i);
            fill(k, times, values, flags);
        }
    }

    void baseline()
    {
        if (polylines[0].isEmpty()) makePolylines();
        QPainter painter(&image);
        for (int s = 0; s < kStrips; ++s) {
            painter.setClipRect(clips[s]);
            for (int k = s * (kSeries / kStrips); k < (s + 1) * (kSeries / kStrips); ++k) {
                QPen pen(QColor(int(kColors[k] & 0xFF), int(kColors[k] >> 8 & 0xFF), int(kColors[k] >> 16 & 0xFF)));
                pen.setCosmetic(true);
                pen.setWidth(1);
                painter.setPen(pen);
                painter.drawPolyline(polylines[k]);
            }
        }
    }

    ComPtr<CTaroxHisCtrl> ctrl = makeBenchChart();
    QImage image = makeImage(kWidth, kHeight, 96);
    QRect clips[kStrips];
    QPolygon polylines[kSeries];
    std::vector<double> times;
};

// One fixture per series length, made on first use (a million samples take a while).
Fixture& fixture(std::size_t n)
{
    static std::map<std::size_t, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[n];
    if (!f) f = std::make_unique<Fixture>(n);
    return *f;
}

void ChartPaint(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        f.paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

// A paint after a live update: each series has taken one more sample, so no
// curve can be drawn again as it was and every reduction is made anew.
void ChartPaintAfterUpdate(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.liveUpdate();
        state.ResumeTiming();
        f.paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

// A whole live update: every series takes one sample and the chart is painted.
void ChartLiveUpdate(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        f.liveUpdate();
        f.paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

// The first live update after new data arrived and was painted once: the
// storage and summaries that were just built take one more sample each.
void ChartFirstLiveUpdate(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.refill();
        f.paint();
        state.ResumeTiming();
        f.liveUpdate();
        f.paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

void ChartFirstPaint(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.refill();
        state.ResumeTiming();
        f.paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

// The window moves by about five pixels a paint, back and forth.
void ChartMovedWindow(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    const double step = kRange * 5.0 / kWidth;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.showWindowEndingAt(kEnd - step * (k++ % 2));
        state.ResumeTiming();
        f.paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
    f.showWindowEndingAt(kEnd);
}

void PolylineBaseline(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        f.baseline();
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

BENCHMARK(PolylineBaseline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartPaint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartPaintAfterUpdate)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartFirstPaint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartMovedWindow)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartLiveUpdate)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartFirstLiveUpdate)->Arg(10000)->Arg(1000000)->Iterations(10)->Unit(benchmark::kMillisecond);

// 16 x 10 000 000 samples (about 1.5 GB and a minute to make) only with --chart_10m.
void register10M()
{
    constexpr std::int64_t n = 10000000;
    benchmark::RegisterBenchmark("ChartPaint", ChartPaint)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ChartLiveUpdate", ChartLiveUpdate)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ChartFirstLiveUpdate", ChartFirstLiveUpdate)
        ->Arg(n)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ChartFirstPaint", ChartFirstPaint)->Arg(n)->Iterations(3)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    const auto large = std::find(argv + 1, argv + argc, std::string_view("--chart_10m"));
    if (large != argv + argc) {
        std::copy(large + 1, argv + argc, large);
        --argc;
        register10M();
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"ChartPaint/100000", "PolylineBaseline/100000", 0.10},
                            {"ChartPaint/1000000", "ChartPaint/10000", 2.0},
                            {"ChartPaintAfterUpdate/100000", "PolylineBaseline/100000", 0.10},
                            {"ChartPaintAfterUpdate/1000000", "ChartPaintAfterUpdate/10000", 2.0},
                            {"ChartFirstPaint/1000000", "PolylineBaseline/1000000", 0.03},
                            {"ChartFirstPaint/1000000", "ChartFirstPaint/10000", 3.0},
                            {"ChartPaint/10000", "PolylineBaseline/10000", 0.5},
                            {"ChartLiveUpdate/10000000", "", 10.0},
                            {"ChartFirstLiveUpdate/10000000/iterations:3", "", 10.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
