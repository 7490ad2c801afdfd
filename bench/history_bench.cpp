// The history control taking in samples: FetchValues on 16 datapoints x
// 100 000 samples against a loop that only copies the same doubles out of the
// same variant array (the control painted once, so its series summarise
// what they take in); and a simulated week of live updates whose series must
// stay within two windows and whose memory must stop growing.

#include <benchmark/benchmark.h>

#include <cmath>

#include "history/taroxhisctrl.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"
#include "platform/automation/safearray.h"
#include "ratioreporter.h"
#include "support/guiapplication.h"
#include "support/memoryhistory.h"

namespace {

constexpr std::uint32_t kDatapoints = 16;
constexpr std::uint32_t kSamples = 100000;
constexpr DATE kStart = 46000.0;
constexpr double kSecond = 1.0 / 86400.0;

// A history whose answers are built before they are asked for, so that only
// taking them in is measured; it synthesises live samples up to its clock.
class BenchHistory final : public ComObject<DispatchImpl<BenchHistory, IHistory>> {
public:
    BenchHistory()
    {
        for (std::uint32_t j = 0; j < kDatapoints; ++j)
            database->datapoints[static_cast<std::int32_t>(j + 1)] =
                makeComObject<MemoryDatapoint>(u"DP" + QString::number(j + 1).toStdU16String(), u"");
    }
    static const DispatchMap<BenchHistory>& dispatchMap()
    {
        static const DispatchMap<BenchHistory> map;
        return map;
    }

    // The window of kSamples seconds from kStart, newest first.
    void prepareWindow()
    {
        SafeArray t = SafeArray::vector(VT_DATE, kSamples);
        SafeArray v = SafeArray::matrix(VT_VARIANT, kDatapoints, kSamples);
        auto td = t.data<double>();
        auto vd = v.data<Variant>();
        for (std::uint32_t k = 0; k < kSamples; ++k) {
            const std::uint32_t second = kSamples - 1 - k;
            td[k] = kStart + second * kSecond;
            for (std::uint32_t j = 0; j < kDatapoints; ++j) vd[k * kDatapoints + j] = Variant(std::sin(second * 0.001 + j));
        }
        times_ = Variant(std::move(t));
        values_ = Variant(std::move(v));
    }

    HRESULT get_Name(BSTR* v) override { return *v = u"bench", S_OK; }
    HRESULT get_Database(IDispatch** out) override
    {
        *out = database.get();
        (*out)->AddRef();
        return S_OK;
    }
    HRESULT GetDatapoints(Variant* ids, Variant* props) override
    {
        SafeArray a = SafeArray::vector(VT_I4, kDatapoints);
        for (std::uint32_t j = 0; j < kDatapoints; ++j) a.data<std::int32_t>()[j] = static_cast<std::int32_t>(j + 1);
        *ids = Variant(std::move(a));
        *props = Variant(SafeArray::vector(VT_I2, kDatapoints));
        return S_OK;
    }
    HRESULT GetValues(const Variant&, const Variant& from, Variant* times, Variant* values) override
    {
        if (live) {
            synthesise(from.isEmpty() ? clock - 3600 * kSecond : from.date(), times, values);
        } else {
            *times = std::move(times_);
            *values = std::move(values_);
        }
        return S_OK;
    }
    HRESULT get_SamplingInterval(std::int32_t* s) override { return *s = 1, S_OK; }

    ComPtr<MemoryDatabase> database = makeComObject<MemoryDatabase>();
    bool live = false;
    DATE clock = kStart;

private:
    // Samples every whole second from `from` (inclusive) up to the clock, newest first.
    void synthesise(DATE from, Variant* times, Variant* values) const
    {
        const auto first = static_cast<std::int64_t>(std::ceil((from - kStart) / kSecond - 1e-6));
        const auto last = static_cast<std::int64_t>(std::floor((clock - kStart) / kSecond + 1e-6));
        const auto n = static_cast<std::uint32_t>(std::max<std::int64_t>(0, last - first + 1));
        SafeArray t = SafeArray::vector(VT_DATE, n);
        SafeArray v = SafeArray::matrix(VT_VARIANT, kDatapoints, n);
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::int64_t second = last - k;
            t.data<double>()[k] = kStart + static_cast<double>(second) * kSecond;
            for (std::uint32_t j = 0; j < kDatapoints; ++j)
                v.data<Variant>()[k * kDatapoints + j] = Variant(std::sin(static_cast<double>(second) * 0.001 + j));
        }
        *times = Variant(std::move(t));
        *values = Variant(std::move(v));
    }

    Variant times_;
    Variant values_;
};

ComPtr<CTaroxHisCtrl> historicControl(const ComPtr<BenchHistory>& history)
{
    auto ctrl = makeComObject<CTaroxHisCtrl>();
    ctrl->m_online = false;
    ctrl->m_timeRange = {kSamples * kSecond, true};
    ctrl->SetHistory(ComPtr<IDispatch>(history.get()));
    ctrl->SetTimeWindow(kStart + kSamples * kSecond, kSamples * kSecond, false);
    return ctrl;
}

void FetchValuesIngest(benchmark::State& state)
{
    ensureApplication();
    auto history = makeComObject<BenchHistory>();
    auto ctrl = historicControl(history);
    // One round before timing, as the baseline's allocator has its memory
    // from earlier rounds: only taking samples in is measured, not the first
    // touch of a new control's storage.
    history->prepareWindow();
    ctrl->FetchValues();
    // Painted once, as a displayed control is: its series then summarise
    // what they take in as they take it.
    QImage image = makeImage(1600, 900, 96);
    {
        DeviceContext dc(image);
        const RECT bounds{0, 0, 1600, 900};
        ctrl->OnDraw(dc, bounds, bounds);
    }
    for (auto _ : state) {
        state.PauseTiming();
        ctrl->SetTimeWindow(ctrl->m_endTime.value, ctrl->m_timeRange.value, false);  // empties the series
        history->prepareWindow();
        state.ResumeTiming();
        ctrl->FetchValues();
    }
    if (ctrl->m_chart->data().group(2 * (kDatapoints - 1) + 1).size() != kSamples)
        state.SkipWithError("not every sample arrived");
}

void CopyLoopBaseline(benchmark::State& state)
{
    auto history = makeComObject<BenchHistory>();
    for (auto _ : state) {
        state.PauseTiming();
        history->prepareWindow();
        Variant times, values;
        history->GetValues(Variant(), Variant(), &times, &values);
        state.ResumeTiming();
        const auto cells = values.array().data<Variant>();
        std::vector<double> out(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) out[i] = cells[i].dblVal();
        benchmark::DoNotOptimize(out.data());
    }
}

// A week of live updates every 10 s on a one-hour window of 1-second samples.
void LiveWeek(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        auto history = makeComObject<BenchHistory>();
        history->live = true;
        auto ctrl = makeComObject<CTaroxHisCtrl>();
        ctrl->setClock([&] { return history->clock; });
        ctrl->InitNew();  // as a host starts a new control
        ctrl->m_timeRange = {3600 * kSecond, true};
        ctrl->SetHistory(ComPtr<IDispatch>(history.get()));
        const std::size_t bound = 2 * 3600 + 1 + 1;  // two windows of samples plus one
        std::size_t longest = 0;
        std::size_t capacityAfterWarmUp = 0;
        std::size_t capacityAtEnd = 0;
        const int ticks = 7 * 24 * 360;
        for (int tick = 1; tick <= ticks; ++tick) {
            history->clock = kStart + tick * 10 * kSecond;
            ctrl->FetchValues();
            std::size_t capacity = 0;
            for (std::uint32_t g = 0; g < 2 * kDatapoints; ++g) {
                const auto& group = ctrl->m_chart->data().group(g);
                longest = std::max(longest, group.size());
                capacity += group.capacity();
            }
            if (tick == 3 * 360) capacityAfterWarmUp = capacity;
            capacityAtEnd = capacity;
        }
        state.counters["longest_series"] = static_cast<double>(longest);
        state.counters["bound"] = static_cast<double>(bound);
        state.counters["capacity_3h"] = static_cast<double>(capacityAfterWarmUp);
        state.counters["capacity_7d"] = static_cast<double>(capacityAtEnd);
        if (longest > bound) state.SkipWithError("a series grew beyond two windows plus one sample");
        if (capacityAtEnd > capacityAfterWarmUp) state.SkipWithError("memory kept growing after the first hours");
    }
}

BENCHMARK(CopyLoopBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(FetchValuesIngest)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LiveWeek)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"FetchValuesIngest", "CopyLoopBaseline", 3.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
