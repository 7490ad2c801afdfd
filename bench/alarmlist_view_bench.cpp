// Rebuilding the alarm list's view from 100 000 held events, under each state
// filter and sorted by each column, and sorting the shown items by each
// column, against a std::sort of the same events by that column; and a
// rebuild from 100 000 events against one from 10 000. The view is the real
// list window (offscreen); the ratios are printed at the end of the run.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <random>
#include <string>

#include "alarmlist/listitems.h"
#include "alarmlist/sortorder.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "database/dispids.h"
#include "platform/automation/bstr.h"
#include "platform/automation/oledate.h"
#include "ratioreporter.h"
#include "support/freshregistry.h"
#include "support/guiapplication.h"

namespace {

constexpr std::int32_t kDatapoints = 500;

// A control with its window holding `count` events of the last 20 hours:
// each datapoint's alarms come, are acknowledged and go, in turn.
struct HeldEvents {
    explicit HeldEvents(std::int64_t count)
    {
        ctrl->setClock([this] { return now; });
        ctrl->createWindow(nullptr, QRect(0, 0, 800, 600));
        const char16_t* events[] = {u"Gekommen", u"Quittiert op: geprüft", u"Gegangen"};
        std::mt19937 random(7);
        for (std::int64_t i = 0; i < count; ++i) {
            AlarmListEvent e;
            e.id = SharedText(toUtf16(std::to_string(1000000 + i)));
            e.datapointId = static_cast<std::int32_t>(random() % kDatapoints) + 1;
            const int step = static_cast<int>(i / kDatapoints % 3);
            e.kind = step == 1 ? EVENT_Acknowledgement : EVENT_AlarmValueChange;
            e.alarmValue = step == 2 ? 0 : (e.datapointId % 2 ? 1 : -1);
            e.alarmState = step == 0 ? u'A' : step == 1 ? u'Q' : u'N';
            e.time = {now - 20.0 / 24 + static_cast<double>(i) * (20.0 / 24) / static_cast<double>(count), true};
            e.eventText = SharedText(std::u16string(events[step]));
            e.text = SharedText(u"Messstelle " + toUtf16(std::to_string(e.datapointId)));
            ctrl->m_events.insert(std::move(e));
        }
    }
    ~HeldEvents() { ctrl->destroyWindow(); }

    FreshRegistry registry;
    DATE now = makeDate(2026, 12, 13, 10, 30, 0);
    ComPtr<CTaroxAlarmListCtrl> ctrl = makeComObject<CTaroxAlarmListCtrl>();
};

// Arguments: event count, state filter, sort column.
void Rebuild(benchmark::State& state)
{
    ensureApplication();
    HeldEvents held(state.range(0));
    held.ctrl->m_alarmStateFilter = static_cast<std::int16_t>(state.range(1));
    held.ctrl->m_sortColumn = static_cast<std::int16_t>(state.range(2));
    AlarmListItems& view = *held.ctrl->listItems();
    for (auto _ : state) {
        view.RebuildView();
        if (state.range(1) == 0 && view.items().size() != held.ctrl->m_events.size())
            state.SkipWithError("the view does not show every event");
    }
}

// A sort change of the shown 100 000 items. Argument: sort column.
void Sort(benchmark::State& state)
{
    ensureApplication();
    HeldEvents held(100000);
    held.ctrl->m_alarmStateFilter = 0;
    held.ctrl->m_sortColumn = static_cast<std::int16_t>(state.range(0));
    AlarmListItems& view = *held.ctrl->listItems();
    view.RebuildView();
    for (auto _ : state) {
        // Each turn reverses the direction, so every sort has work to do.
        held.ctrl->m_sortAscending = !held.ctrl->m_sortAscending;
        view.SortItems();
    }
}

// Argument: sort column.
void StdSort(benchmark::State& state)
{
    ensureApplication();
    HeldEvents held(100000);
    std::vector<AlarmListEvent> shuffled(held.ctrl->m_events.begin(), held.ctrl->m_events.end());
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));
    const auto column = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<AlarmListEvent> events = shuffled;
        state.ResumeTiming();
        std::sort(events.begin(), events.end(),
                  [column](const auto& a, const auto& b) { return CompareEvents(a, b, column, false) < 0; });
        benchmark::DoNotOptimize(events.data());
    }
}

}  // namespace

BENCHMARK(Rebuild)
    ->Args({10000, 1, 0})
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 2, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(Sort)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(StdSort)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Rebuild/100000/0/0", "StdSort/0", 10.0},
        {"Rebuild/100000/1/0", "StdSort/0", 10.0},
        {"Rebuild/100000/2/0", "StdSort/0", 10.0},
        {"Rebuild/100000/0/1", "StdSort/1", 10.0},
        {"Rebuild/100000/0/2", "StdSort/2", 10.0},
        {"Sort/0", "StdSort/0", 10.0},
        {"Sort/1", "StdSort/1", 10.0},
        {"Sort/2", "StdSort/2", 10.0},
        {"Rebuild/100000/1/0", "Rebuild/10000/1/0", 12.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
