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

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <map>
#include <memory>
#include <random>

#include "history/chart/cdisplay.h"
#include "history/taroxhisctrl.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"
#include "ratioreporter.h"
#include "support/guiapplication.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kStrips = 4;
constexpr int kSeries = 16;
constexpr DATE kEnd = 46000.5;
constexpr double kRange = 1.0;  // one day

constexpr OLE_COLOR kColors[kSeries] = {0x0000FF, 0x008000, 0xFF0000, 0x00A0A0, 0xA0A000, 0xFF00FF, 0x000080, 0x008080,
                                        0x800000, 0x800080, 0x0080FF, 0x40A000, 0xFF0080, 0xFF8000, 0x8000FF, 0x00A040};

// A control with 16 datapoints on 4 strips, its chart filled with n samples a
// series (random walks over the window), laid out once by a first paint.
struct Fixture {
    explicit Fixture(std::size_t n)
    {
        ensureApplication();
        ctrl->InitNew();
        ctrl->m_designSampleDone = true;
        ctrl->m_online = false;
        ctrl->m_showXGrid = true;
        ctrl->m_showYGrid = true;
        ctrl->SetStripCount(kStrips);
        for (auto& strip : ctrl->m_strips) strip->autoScale = false;
        for (int k = 0; k < kSeries; ++k) {
            auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
            info->name = "DP" + std::to_string(k + 1);
            CAttributes* a = ctrl->EnsureAttributes(*info);
            ctrl->m_valueInfos.push_back(std::move(info));
            a->stripIndex = static_cast<std::int16_t>(k / (kSeries / kStrips));
            a->color = kColors[k];
            a->label = "Datapoint " + std::to_string(k + 1);
        }
        ctrl->BuildChart();
        ctrl->SetTimeWindow(kEnd, kRange, false);
        std::mt19937 random(17);
        std::normal_distribution<double> step(0.0, 0.8);
        std::vector<double> times(n), values(n);
        const std::vector<std::uint8_t> flags(n, 0);
        for (std::size_t i = 0; i < n; ++i) times[i] = kEnd - kRange + kRange * (static_cast<double>(i) + 0.5) / n;
        for (int k = 0; k < kSeries; ++k) {
            double v = 50;
            for (double& x : values) x = v = std::clamp(v + step(random), 2.0, 98.0);
            auto& t = ctrl->m_chart->data().group(2 * k);
            auto& y = ctrl->m_chart->data().group(2 * k + 1);
            t.clear();
            y.clear();
            t.append(times, flags);
            y.append(values, flags);
        }
        paint();
        // The baseline's points: the same mapping as the plots.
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
        this->times = std::move(times);
    }

    void paint()
    {
        DeviceContext dc(image);
        const RECT bounds{0, 0, kWidth, kHeight};
        ctrl->OnDraw(dc, bounds, bounds);
    }

    // Every series' samples again, as a fetch of new data gives them.
    void refill()
    {
        const std::vector<std::uint8_t> flags(times.size(), 0);
        for (int k = 0; k < kSeries; ++k) {
            auto& t = ctrl->m_chart->data().group(2 * k);
            auto& y = ctrl->m_chart->data().group(2 * k + 1);
            std::vector<double> values(y.values().begin(), y.values().end());
            t.clear();
            y.clear();
            t.append(times, flags);
            y.append(values, flags);
        }
    }

    void baseline()
    {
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

    ComPtr<CTaroxHisCtrl> ctrl = makeComObject<CTaroxHisCtrl>();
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
        for (int k = 0; k < kSeries; ++k) {
            auto& times = f.ctrl->m_chart->data().group(2 * k);
            auto& values = f.ctrl->m_chart->data().group(2 * k + 1);
            times.append(times.value(times.size() - 1), false);
            values.append(values.value(values.size() - 1), false);
        }
        state.ResumeTiming();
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
        f.ctrl->SetTimeWindow(kEnd - step * (k++ % 2), kRange, false);
        state.ResumeTiming();
        f.paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
    f.ctrl->SetTimeWindow(kEnd, kRange, false);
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

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"ChartPaint/100000", "PolylineBaseline/100000", 0.10},
                            {"ChartPaint/1000000", "ChartPaint/10000", 2.0},
                            {"ChartPaintAfterUpdate/100000", "PolylineBaseline/100000", 0.10},
                            {"ChartPaintAfterUpdate/1000000", "ChartPaintAfterUpdate/10000", 2.0},
                            {"ChartFirstPaint/1000000", "PolylineBaseline/1000000", 0.03},
                            {"ChartFirstPaint/1000000", "ChartFirstPaint/10000", 3.0},
                            {"ChartPaint/10000", "PolylineBaseline/10000", 0.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
