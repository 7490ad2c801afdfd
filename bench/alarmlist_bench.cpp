// A full reload of the alarm list from a process database of 100 000 alarm
// events, against a std::sort of the same events by identifier, and against
// a reload of 10 000 events. The ratios are printed at the end of the run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <random>

#include "alarmlist/alarmlistview.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "database/dispids.h"
#include "platform/automation/oledate.h"
#include "procdb/database.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"
#include "ratioreporter.h"
#include "support/freshregistry.h"
#include "support/guiapplication.h"

namespace {

// Twenty datapoints, ids 1 to 20, are defined because every event below takes its datapoint id as
// 1 + i % kDatapoints, so each id it uses exists.
constexpr std::int32_t kDatapoints = 20;

// A list view that shows nothing: the reload's own cost is measured.
class NoListView final : public AlarmListView {
public:
    // Each hook does nothing or returns an empty result, so a reload pays for reading and holding
    // events but not for showing them.
    void DeleteAllItems() override {}
    void RebuildView() override {}
    int FilterAndInsert(const AlarmListEvent&) override { return -1; }
    void SortItems() override {}
    void AttachSymbolImages() override {}
    const AlarmListEvent* FirstSelectedEvent() const override { return nullptr; }
};

// A database of `count` events of the last 20 hours, comings, goings and acknowledgements.
struct EventDatabase {
    // The directory is declared before the database, so it is built first and destroyed after the
    // database is released.
    QTemporaryDir dir;
    ComPtr<procdb::Database> database;

    explicit EventDatabase(std::int64_t count)
    {
        database = procdb::Database::create(dir.filePath("events.db").toStdString());
        const DATE now = qDateTimeToDate(QDateTime::currentDateTime());
        // All datapoints and events go into one transaction that is committed once at the end.
        procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
            procdb::Transaction transaction(c);
            procdb::addAlarmGroup(c, "Boiler", "Kessel");
            for (std::int32_t id = 1; id <= kDatapoints; ++id) {
                procdb::DatapointDef d;
                d.id = id;
                d.name = "DP" + std::to_string(id);
                d.text = "Datapoint " + std::to_string(id);
                d.alarmGroup = "Boiler";
                procdb::addDatapoint(c, d);
            }
            for (std::int64_t i = 0; i < count; ++i) {
                // Events cycle in threes: phase 0 comes (value 1, state A), phase 1 goes (value 0,
                // state N), phase 2 is an acknowledgement (state Q); for example, i = 4 is phase 1
                // on datapoint 5.
                const auto phase = i % 3;
                procdb::AlarmEventRecord e;
                e.kind = phase == 2 ? EVENT_Acknowledgement : EVENT_AlarmValueChange;
                // Times rise evenly from 20 hours ago towards one hour ago, with a step of 19 h /
                // count; for count = 10 000 that is about 6.8 s, and i = count itself is never
                // reached.
                e.time = instantOf(now - 20.0 / 24.0 + static_cast<double>(i) * (19.0 / 24.0) / static_cast<double>(count));
                e.datapointId = static_cast<std::int32_t>(1 + i % kDatapoints);
                e.alarmValue = phase == 1 ? 0 : 1;
                e.alarmState = phase == 0 ? u'A' : phase == 1 ? u'N' : u'Q';
                e.user = "op";
                e.comment = "checked";
                procdb::insertAlarmEvent(c, e);
            }
            transaction.commit();
        });
    }
};

EventDatabase& eventDatabase(std::int64_t count)
{
    // The static map keeps one database per event count, so the 100 000-event file is written only
    // once for all repetitions and both benchmarks.
    static std::map<std::int64_t, std::unique_ptr<EventDatabase>> databases;
    auto& db = databases[count];
    if (!db) db = std::make_unique<EventDatabase>(count);
    return *db;
}

struct ReloadingControl {
    FreshRegistry registry;
    NoListView view;
    ComPtr<CTaroxAlarmListCtrl> ctrl = makeComObject<CTaroxAlarmListCtrl>();

    explicit ReloadingControl(std::int64_t count)
    {
        ctrl->createWindow(nullptr, QRect(0, 0, 400, 300));
        ctrl->attachListView(&view);
        // SortById takes its events from m_events right after this constructor, without calling
        // Refresh.
        ctrl->SetDatabase(eventDatabase(count).database.as<IDispatch>());
    }
    // Detaching here means the control holds no pointer to the view, a member destroyed along with
    // this object.
    ~ReloadingControl() { ctrl->attachListView(nullptr); }
};

void FullReload(benchmark::State& state)
{
    ensureApplication();
    ReloadingControl control(state.range(0));
    for (auto _ : state) {
        // Each timed reload is checked to have read exactly range(0) events.
        control.ctrl->Refresh();
        if (control.ctrl->m_events.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the reload did not read every event");
    }
}

void SortById(benchmark::State& state)
{
    ensureApplication();
    ReloadingControl control(state.range(0));
    std::vector<AlarmListEvent> shuffled(control.ctrl->m_events.begin(), control.ctrl->m_events.end());
    // A fixed seed gives every run the same shuffled order.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));
    for (auto _ : state) {
        state.PauseTiming();
        // The copy is made with timing paused, so only the sort is measured.
        std::vector<AlarmListEvent> events = shuffled;
        state.ResumeTiming();
        std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        benchmark::DoNotOptimize(events.data());
    }
}

}  // namespace

BENCHMARK(FullReload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(SortById)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Each entry pairs a benchmark with the one it is compared against and a target ratio; ten
    // times the events is allowed 12.0.
    RatioReporter reporter({{"FullReload/100000", "SortById/100000", 10.0},
                            {"FullReload/100000", "FullReload/10000", 12.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
