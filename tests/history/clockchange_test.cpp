// The history control over the night the clocks go back, in Europe/Berlin,
// where the tests run: the repeated hour's two passes are both drawn, one
// after the other, and the window moves on through the change without a jump.

#include "hisctrltest.h"

#include <QTemporaryDir>

#include "platform/automation/instant.h"
#include "procdb/database.h"
#include "procdb/history.h"
#include "procdb/plant.h"
#include "procdb/simulator.h"
#include "support/memoryhistory.h"

namespace {

// 25 October 2026, 01:00 UTC: 03:00 summer time becomes 02:00 standard time.
constexpr std::int64_t kAutumnChange = 1792890000;
constexpr double kSecond = 1.0 / 86400.0;

// The times of series 0 within the displayed window, in the local time of each.
std::vector<DATE> localTimesShown(const CTaroxHisCtrl& ctrl)
{
    const ChartDataGroup& times = ctrl.m_chart->data().group(0);
    const ChartRange window = ctrl.m_displays[0]->timeRange();
    std::vector<DATE> shown;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(times.value(i), times.value(i - 1)) << "series times run forward at " << i;
        }
        if (times.value(i) >= window.low && times.value(i) <= window.high) {
            shown.push_back(localDateOfSteady(times.value(i)));
        }
    }
    return shown;
}

// The local times of every second from first to last.
std::vector<DATE> everySecond(std::int64_t first, std::int64_t last)
{
    std::vector<DATE> expected;
    for (std::int64_t s = first; s <= last; ++s) expected.push_back(localDateOf(instantOfSecond(s)));
    return expected;
}

// Local times compared to the millisecond.
void expectSameTimes(const std::vector<DATE>& actual, const std::vector<DATE>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], 0.0005 * kSecond) << "sample " << i;
}

// A demo plant back-filled up to a second; the simulator goes on from there.
class ClockChangeTest : public HisCtrlTest {
protected:
    void fillUpTo(std::int64_t last)
    {
        ASSERT_TRUE(dir.isValid());
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::installPlant(*database, procdb::demoPlant());
        simulator = std::make_unique<procdb::Simulator>(database, procdb::demoPlant());
        simulator->setLastSecond(kAutumnChange - 3 * 3600);
        simulator->advanceTo(last, false);
    }
    ComPtr<IDispatch> oneSecondHistory() { return database->history(Variant(std::int32_t{1})); }

    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
    std::unique_ptr<procdb::Simulator> simulator;
};

}  // namespace

// A historic window from 02:30 summer time to 03:30 standard time on a plant
// back-filled across the change: two real hours, every second of the
// one-second history in it once, the repeated hour's passes in time order.
TEST_F(ClockChangeTest, HistoricWindowOverTheRepeatedHourShowsBothPasses)
{
    fillUpTo(kAutumnChange + 3 * 3600);
    put(u"Online", Variant(false));
    put(u"TimeRange", Variant(2.0 / 24));
    put(u"History", Variant(oneSecondHistory()));
    put(u"EndTime", Variant::fromDate(makeDate(2026, 10, 25, 3, 30, 0)));
    EXPECT_NEAR(get(u"EndTime").date(), makeDate(2026, 10, 25, 3, 30, 0), 0.0005 * kSecond);
    expectSameTimes(localTimesShown(*ctrl), everySecond(kAutumnChange - 1800, kAutumnChange + 5400));
}

// A live ten-minute window while the simulator writes from 01:50 summer time
// to 02:20 standard time, fetched every 10 s: it always ends within a step
// after the newest sample and holds every second of the last ten minutes,
// across the change as before it.
TEST_F(ClockChangeTest, LiveWindowMovesOnThroughTheChange)
{
    const std::int64_t start = kAutumnChange - 4200;
    fillUpTo(start);
    clock = localDateOf(instantOfSecond(start));
    ctrl->m_timeRange = {600 * kSecond, true};
    put(u"History", Variant(oneSecondHistory()));
    const double step = ctrl->m_step.value;
    ASSERT_GT(step, 0.0);
    const std::int64_t last = kAutumnChange + 4800;
    for (std::int64_t s = start + 10; s <= last; s += 10) {
        simulator->advanceTo(s, false);
        ctrl->FetchValues();
        const DATE newest = steadyDateOf(instantOfSecond(s));
        ASSERT_GT(ctrl->m_endTime.value, newest) << s;
        ASSERT_LE(ctrl->m_endTime.value, newest + step + 0.0005 * kSecond) << s;
    }
    const std::int64_t windowStart = secondOfInstant(instantOfSteadyDate(ctrl->m_endTime.value - ctrl->m_timeRange.value));
    expectSameTimes(localTimesShown(*ctrl), everySecond(windowStart, last));
}

// In summer the steady clock is an hour behind the local one: the window's
// end is still given and read back in local time, by the property and by Render.
TEST_F(ClockChangeTest, EndTimeAndRenderTakeLocalTimesInSummer)
{
    ComPtr<MemoryHistory> history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"A", u"");
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    put(u"Online", Variant(false));
    const DATE noon = makeDate(2026, 7, 1, 12, 0, 0);
    put(u"EndTime", Variant::fromDate(noon));
    EXPECT_NEAR(get(u"EndTime").date(), noon, 0.0005 * kSecond);
    clock = makeDate(2026, 7, 2, 15, 0, 0);
    renderImage(400, 300);
    EXPECT_NEAR(get(u"EndTime").date(), clock, 0.0005 * kSecond);
}
