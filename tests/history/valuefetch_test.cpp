/*
 * Tests how the history control reads samples from an in-memory history source and turns them into
 * chart series. FetchTest assigns a MemoryHistory through the History property, which triggers the
 * first read, and then inspects the chart's data groups directly. Tests add more samples to the
 * source and call FetchValues to drive later reads. Between reads they check the request bounds,
 * how cells decode, placeholders, auto-scaled strip ranges, trimming of a live window, block reads
 * of historic windows and recovery after an exception. Several tests bind the control to the
 * fixture's clock through setClock, so "now" is a fixed date and window ends and cuts can be
 * stated exactly.
 */
#include "hisctrltest.h"

#include <QImage>

#include "history/chart/cdisplay.h"
#include "support/memoryhistory.h"

namespace {

// DATE values count days, so one second is 1/86400 of a day. Every offset in these tests is built
// from this constant.
constexpr double kSecond = 1.0 / 86400.0;

// Adds a MemoryHistory source to the control fixture, plus helpers that reach each series' data.
// Series s keeps its times in group 2s and its values in group 2s+1.
class FetchTest : public HisCtrlTest {
protected:
    // Each test gets a fresh source. Tests that loop over cases replace it, and the control, for
    // every case so the recorded requests belong to that case alone.
    ComPtr<MemoryHistory> history = makeComObject<MemoryHistory>();

    // Hands the source to the control as an IDispatch through the History property. The first read
    // happens during this put, so the data groups can be checked right after.
    void assign() { put(u"History", Variant(static_cast<IDispatch*>(history.get()))); }
    // For example, series 1 keeps its times in group 2.
    const ChartDataGroup& times(int series) { return ctrl->m_chart->data().group(2 * series); }
    // For example, series 1 keeps its values in group 3.
    const ChartDataGroup& values(int series) { return ctrl->m_chart->data().group(2 * series + 1); }
    // Reads the lower bound of the first request the source recorded, so at least one fetch must
    // have happened.
    double lowerBoundOfFirstFetch() { return history->requests.front().from.date(); }
};

}  // namespace

// Checks how far before the window's start the very first read reaches. With no interval, a 2-day
// window reaches 0.4 days further back and a 12-hour window none. With an interval of 60 s, the
// read reaches 72 s further back.
TEST_F(FetchTest, FirstFetchReachesBackByAMargin)
{
    struct Case {
        const char* what;
        double range;
        std::int32_t interval;
        bool online;
        double margin;       // days before the window's start
        double upperExtra;   // days after the end in historic mode
    } cases[] = {
        {"2 days, no interval", 2.0, -1, true, 0.4, 0},
        {"12 hours, no interval", 0.5, -1, true, 0.0, 0},
        {"interval 60 s", 0.5, 60, true, 72 * kSecond, 0},
        {"historic with interval", 0.5, 60, false, 72 * kSecond, 60 * kSecond},
    };
    // A new source and a new control per case keep each request list to that case's single read.
    for (const auto& c : cases) {
        history = makeComObject<MemoryHistory>();
        history->addDatapoint(1, u"TI101", u"");
        history->interval = c.interval;
        // Online mode and range are set before SetHistory, so the one read it triggers already
        // uses this case's window.
        ctrl = makeComObject<CTaroxHisCtrl>();
        ctrl->setClock([this] { return clock; });
        ctrl->m_online = c.online;
        ctrl->m_timeRange = {c.range, true};
        ctrl->SetHistory(ComPtr<IDispatch>(history.get()));
        // One read, of the window: none of a window not set yet, which reached back to 1899.
        ASSERT_EQ(history->requests.size(), 1u) << c.what;
        const auto& request = history->requests.back();
        const DATE end = ctrl->m_endTime.value;
        // The lower bound is end − range − margin. For the 2-day case that is end − 2 − 0.4 days.
        EXPECT_NEAR(request.from.date(), end - ctrl->m_timeRange.value - c.margin, 1e-9) << c.what;
        if (c.online) {
            // An online read leaves its upper bound empty.
            EXPECT_TRUE(request.to.isEmpty()) << c.what;
        } else {
            // A historic read stops at the window's end, plus one interval (60 s) when the source
            // has an interval.
            EXPECT_NEAR(request.to.date(), end + c.upperExtra, 1e-9) << c.what;
        }
    }
}

// One row per sample, and each cell becomes a value, a text or a gap, independently for each
// datapoint.
TEST_F(FetchTest, CellsDecodeIntoValuesTextsAndGaps)
{
    history->addDatapoint(1, u"A", u"");
    history->addDatapoint(2, u"B", u"");
    const DATE t0 = clock - 600 * kSecond;
    // A text cell counts as 0.0 and keeps its text as the point's annotation. It is not a gap.
    history->addSample(t0, {Variant(u"Störung"), Variant(2.5)});
    // true becomes 1.0. An empty Variant for B becomes a gap in B's time and value groups.
    history->addSample(t0 + 10 * kSecond, {Variant(true), Variant()});
    // An int32 cell gives its number (7.0). A null Variant is a gap, the same as an empty one.
    history->addSample(t0 + 20 * kSecond, {Variant(std::int32_t{7}), Variant::null()});
    assign();

    // The three rows replace the single placeholder point the empty series held before.
    ASSERT_EQ(values(0).size(), 3u) << "the placeholder is gone";
    EXPECT_EQ(values(0).value(0), 0.0);
    EXPECT_EQ(values(0).annotation(0), "Störung");
    EXPECT_FALSE(values(0).isNull(0));
    EXPECT_EQ(values(0).value(1), 1.0);
    EXPECT_EQ(values(0).value(2), 7.0);
    ASSERT_EQ(values(1).size(), 3u);
    EXPECT_FALSE(values(1).isNull(0));
    EXPECT_TRUE(values(1).isNull(1)) << "a gap for B only";
    EXPECT_TRUE(times(1).isNull(1));
    EXPECT_TRUE(values(1).isNull(2));
    EXPECT_NEAR(times(0).value(2), t0 + 20 * kSecond, 1e-12);
    // The control remembers the time of the newest row it read.
    EXPECT_NEAR(ctrl->m_lastSampleTime, t0 + 20 * kSecond, 1e-12);
}

// With no samples, each series holds one null point at the window's start (clock − range), with
// the strip's minimum as its value.
TEST_F(FetchTest, EmptyFetchKeepsOnePlaceholderPerSeries)
{
    history->addDatapoint(1, u"A", u"");
    history->addDatapoint(2, u"B", u"");
    assign();
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(times(s).size(), 1u);
        EXPECT_TRUE(times(s).isNull(0));
        EXPECT_NEAR(times(s).value(0), clock - ctrl->m_timeRange.value, 1e-9);
        EXPECT_EQ(values(s).value(0), 0.0) << "the strip's minimum";
    }
    EXPECT_TRUE(ctrl->m_placeholders);
    history->addSample(clock - kSecond, {Variant(1.0), Variant(2.0)});
    ctrl->FetchValues();
    EXPECT_FALSE(ctrl->m_placeholders);
    // The placeholder is dropped, not kept before the new sample, so B has one point, not two.
    EXPECT_EQ(values(1).size(), 1u);
    EXPECT_EQ(values(1).value(0), 2.0);
}

// The window's first sample is the whole range and later ones widen it; the
// plot shows it with a twentieth of its span more at either end (a flat range
// a twentieth of its value).
TEST_F(FetchTest, AutoScaledStripFollowsTheData)
{
    history->addDatapoint(1, u"A", u"");
    history->addSample(clock - 30 * kSecond, {Variant(20.0)});
    assign();
    const CStrip& strip = *ctrl->m_strips[0];
    const ChartRange& plot = ctrl->m_displays[0]->valueRange();
    // A single value of 20 is both ends of the strip's range. A twentieth of 20 widens the plot to
    // 19..21.
    EXPECT_EQ(strip.minValue, 20.0);
    EXPECT_EQ(strip.maxValue, 20.0);
    EXPECT_EQ(plot.low, 19.0);
    EXPECT_EQ(plot.high, 21.0);
    // A sample above the maximum widens the strip on the next fetch.
    history->addSample(clock - 20 * kSecond, {Variant(150.0)});
    ctrl->FetchValues();
    EXPECT_EQ(strip.maxValue, 150.0);
    history->addSample(clock - 10 * kSecond, {Variant(10.0)});
    history->addSample(clock - 5 * kSecond, {Variant(-4.0)});
    ctrl->FetchValues();
    // Samples inside the range leave the maximum alone, and a lower one moves only the minimum.
    EXPECT_EQ(strip.maxValue, 150.0);
    EXPECT_EQ(strip.minValue, -4.0);
    // The range is −4..150, a span of 154. 154/20 = 7.7 is added at either end of the plot.
    EXPECT_DOUBLE_EQ(plot.low, -4.0 - 7.7);
    EXPECT_DOUBLE_EQ(plot.high, 150.0 + 7.7);
}

// Each live sample beyond the range widens it at once, and the plot keeps
// room at either end: every sample, the peak of a rising curve included, is
// drawn inside the plot, not on its frame, which hid the peak.
TEST_F(FetchTest, LiveSamplesBeyondTheRangeAreDrawnInsideThePlot)
{
    struct Case {
        const char* what;
        // Each case starts from a fresh source and control, with samples arriving one per fetch.
        std::vector<double> values;  // a minute apart, up to the clock
    };
    const Case cases[] = {
        {"a rising peak", {15, 18, 22, 24.1, 24.1, 24.1, 24.1, 23, 19}},
        {"a falling trough", {-1, -3, -4.5, -4.5, -2}},
        {"a flat curve below zero", {-3, -3, -3}},
    };
    // The datapoint colour is put as 0x0000FF below, and the grabbed image is expected to show
    // that curve as QRgb 0xFF0000.
    constexpr QRgb kRed = 0xFF0000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // InitNew and a 600×300 window are needed so that grab() paints a real plot for each case.
        history = makeComObject<MemoryHistory>();
        history->addDatapoint(1, u"TI701", u"");
        history->interval = 60;
        ctrl = makeComObject<CTaroxHisCtrl>();
        driver = DispatchDriver(ComPtr<IDispatch>(static_cast<IDispatch*>(ctrl.get())));
        ctrl->setClock([this] { return clock; });
        ctrl->InitNew();
        ctrl->createWindow(nullptr, QRect(0, 0, 600, 300));
        const std::size_t n = c.values.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Sample i is stamped (n − i) minutes before the clock, so the last sample is one
            // minute before it.
            history->addSample(clock - static_cast<double>(n - i) * 60 * kSecond, {Variant(c.values[i])});
            // The first sample arrives with the assignment of the source. The colour is put after
            // that so datapoint 1 exists. Later samples come through FetchValues.
            if (i == 0) {
                assign();
                put(u"DatapointColor", Variant(std::int32_t{0x0000FF}), {Variant(std::int16_t{1})});
            } else {
                ctrl->FetchValues();
            }
            const QImage image = ctrl->window()->grab().toImage();
            const CDisplay& plot = *ctrl->m_displays[0];
            const RECT r = plot.rect();
            // Every sample seen so far must map strictly between the plot's top and bottom edges,
            // never onto them.
            for (std::size_t k = 0; k <= i; ++k) {
                const int y = plot.mapping().y(c.values[k]);
                EXPECT_GT(y, r.top) << "sample " << k << " after " << i;
                EXPECT_LT(y, r.bottom) << "sample " << k << " after " << i;
            }
            // Red pixels are counted only in rows strictly inside the frame, so a curve lying on
            // the frame would count nothing.
            int red = 0;
            for (int y = r.top + 1; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) red += (image.pixel(x, y) & 0xFFFFFF) == kRed;
            // Only checked from the second sample on, once the series has at least two points.
            if (i > 0) {
                EXPECT_GT(red, 0) << "the curve is drawn inside the plot after sample " << i;
            }
        }
        // The window is destroyed before the next case replaces ctrl.
        ctrl->destroyWindow();
    }
}

// Zoomed in, a window takes the range of its own samples, not the wider one
// of the window before; zoomed out again, the excursions count again.
TEST_F(FetchTest, AZoomedInWindowTakesTheRangeOfItsOwnSamples)
{
    history->addDatapoint(1, u"A", u"");
    history->interval = 60;
    // Two hours up to the clock between 20 and 22, with an excursion to 90 and one to -50 in the first hour.
    for (int minute = 120; minute >= 1; --minute) {
        // Most minutes cycle through 20, 21 and 22. Minute 100 is 90 and minute 90 is −50, both
        // within the older hour.
        const double value = minute == 100 ? 90.0 : minute == 90 ? -50.0 : 20.0 + minute % 3;
        history->addSample(clock - minute * 60 * kSecond, {Variant(value)});
    }
    // The two-hour window covers all 120 samples.
    ctrl->m_timeRange = {2.0 / 24, true};
    assign();
    const CStrip& strip = *ctrl->m_strips[0];
    ASSERT_EQ(strip.minValue, -50.0);
    ASSERT_EQ(strip.maxValue, 90.0);
    // Zooming in halves the range to the last hour, which leaves both excursions outside the
    // window.
    ctrl->OnCommand(CTaroxHisCtrl::ID_ZOOM_IN);
    ASSERT_NEAR(ctrl->m_timeRange.value, 1.0 / 24, 1e-12);
    EXPECT_EQ(strip.minValue, 20.0);
    EXPECT_EQ(strip.maxValue, 22.0);
    // The new range is 20..22, a span of 2. 2/20 = 0.1 widens it to 19.9..22.1.
    EXPECT_DOUBLE_EQ(ctrl->m_displays[0]->valueRange().low, 19.9);
    EXPECT_DOUBLE_EQ(ctrl->m_displays[0]->valueRange().high, 22.1);
    // Zooming back out reads the excursions again, and they widen the strip once more.
    ctrl->OnCommand(CTaroxHisCtrl::ID_ZOOM_OUT);
    EXPECT_EQ(strip.minValue, -50.0);
    EXPECT_EQ(strip.maxValue, 90.0);
}

TEST_F(FetchTest, LiveWindowAdvancesByStepsAndTrimsEverySeries)
{
    clock = makeDate(2026, 12, 13, 10, 0, 0);
    history->addDatapoint(1, u"A", u"");
    history->addDatapoint(2, u"B", u"");
    history->interval = 10;
    // A 300-s range on a 100-pixel plot picks 60-s steps. The window's end starts on the clock at
    // 10:00.
    ctrl->m_timeRange = {300 * kSecond, true};  // 5 minutes, 100 pixels wide: 60 s steps
    assign();
    ASSERT_NEAR(ctrl->m_step.value, 60 * kSecond, 1e-12);
    ASSERT_NEAR(ctrl->m_endTime.value, clock, 1e-12);
    history->addSample(clock - 55 * kSecond, {Variant(1.0), Variant(2.0)});
    // A sample at 10:00:30 lies beyond the end, so the end moves to the next step boundary, 10:01.
    // The window then starts at 10:01 − 5 min = 9:56.
    history->addSample(clock + 30 * kSecond, {Variant(3.0), Variant(4.0)});
    ctrl->FetchValues();
    EXPECT_NEAR(ctrl->m_endTime.value, makeDate(2026, 12, 13, 10, 1, 0), 1e-9);
    EXPECT_NEAR(ctrl->m_displays[0]->timeRange().low, makeDate(2026, 12, 13, 9, 56, 0), 1e-9);
    // Both samples are kept, in B's series as well as A's.
    EXPECT_EQ(times(1).size(), 2u);

    // Twelve more minutes, a sample every 10 s off the minute, fetched as they come.
    for (int s = 35; s <= 745; s += 10) {
        history->addSample(clock + s * kSecond, {Variant(1.0 * s), Variant(2.0)});
        ctrl->FetchValues();
    }
    EXPECT_NEAR(ctrl->m_endTime.value, makeDate(2026, 12, 13, 10, 13, 0), 1e-9);
    // Cut at 10:13:00 - 2 x 5 min - 10 s = 10:02:50: 10:02:55 is the oldest sample kept.
    for (int s = 0; s < 2; ++s) {
        EXPECT_NEAR(times(s).value(0), makeDate(2026, 12, 13, 10, 2, 55), 1e-9) << s;
        // From 10:02:55 (175 s) to 10:12:25 (745 s) at 10-s spacing is (745 − 175)/10 + 1 = 58
        // rows.
        EXPECT_EQ(times(s).size(), 58u) << s;  // 10:02:55 .. 10:12:25
        EXPECT_EQ(values(s).size(), 58u) << s;
    }
}

// A source that returns its times oldest first still yields a single point, the newest sample at
// clock − 60 s.
TEST_F(FetchTest, SourceDeliveringOldestFirstShowsOnlyTheNewest)
{
    // A source that breaks the newest-first rule.
    class Reversed final : public ComObject<DispatchImpl<Reversed, IHistory>> {
    public:
        // Wraps a MemoryHistory and forwards every call to it. GetValues alone is altered.
        explicit Reversed(ComPtr<MemoryHistory> inner) : inner_(std::move(inner)) {}
        // The map is empty and exists only to satisfy DispatchImpl.
        static const DispatchMap<Reversed>& dispatchMap()
        {
            static const DispatchMap<Reversed> map;
            return map;
        }
        HRESULT get_Name(BSTR* v) override { return inner_->get_Name(v); }
        HRESULT get_Database(IDispatch** d) override { return inner_->get_Database(d); }
        HRESULT GetDatapoints(Variant* a, Variant* b) override { return inner_->GetDatapoints(a, b); }
        HRESULT get_SamplingInterval(std::int32_t* s) override { return inner_->get_SamplingInterval(s); }
        HRESULT GetValues(const Variant& to, const Variant& from, Variant* t, Variant* v) override
        {
            inner_->GetValues(to, from, t, v);
            // Only the times array is reversed, in place. The values stay in the order the inner
            // source delivered them.
            auto d = t->array().data<double>();
            std::reverse(d.begin(), d.end());
            return S_OK;
        }

    private:
        ComPtr<MemoryHistory> inner_;
    };
    history->addDatapoint(1, u"A", u"");
    for (int s = 3; s >= 1; --s) history->addSample(clock - s * 60 * kSecond, {Variant(1.0 * s)});
    auto reversed = makeComObject<Reversed>(history);
    put(u"History", Variant(static_cast<IDispatch*>(reversed.get())));
    ASSERT_EQ(times(0).size(), 1u);
    EXPECT_NEAR(times(0).value(0), clock - 60 * kSecond, 1e-9);
}

namespace {

// A historic window of many rows goes in blocks; the parameter hides the
// first datapoint, so that the shown ones are not the leading cells of a row.
class HistoricBlockTest : public FetchTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

// A historic window of 1000 rows must arrive cell for cell in each shown series, including gaps,
// texts and booleans.
TEST_P(HistoricBlockTest, EveryCellOfTheShownDatapointsArrivesInOrder)
{
    const bool hideFirst = GetParam();
    constexpr int kRows = 1000;
    history->addDatapoint(1, u"A", u"");
    history->addDatapoint(2, u"B", u"");
    history->addDatapoint(3, u"C", u"");
    // Rows are one second apart. The last row falls one second before the clock.
    const DATE t0 = clock - kRows * kSecond;
    // B mixes a gap (row 300), a text (row 700) and true (row 900) into otherwise numeric cells.
    auto cellOfB = [](int k) {
        if (k == 300) return Variant::null();
        if (k == 700) return Variant(u"Störung");
        if (k == 900) return Variant(true);
        return Variant(1.5 * k);
    };
    for (int k = 0; k < kRows; ++k)
        history->addSample(t0 + k * kSecond, {Variant(std::sin(k * 0.37)), cellOfB(k), Variant(-1.0 * k)});
    assign();
    // When the parameter is true, datapoint 1 (A) leaves the strip, so B and C are no longer the
    // leading cells of a row.
    if (hideFirst) put(u"DatapointStrip", Variant(std::int32_t{0}), {Variant(std::int16_t{1})});
    put(u"Online", Variant(false));
    // A historic window exactly as long as the data, ending at the clock, covers every row.
    ctrl->SetTimeWindow(clock, kRows * kSecond, false);

    struct Expected {
        const char* name;
        std::function<Variant(int)> cell;
    };
    std::vector<Expected> shown;
    if (!hideFirst) shown.push_back({"A", [](int k) { return Variant(std::sin(k * 0.37)); }});
    shown.push_back({"B", cellOfB});
    shown.push_back({"C", [](int k) { return Variant(-1.0 * k); }});
    double high = -1e300;
    for (const auto& e : shown) {
        const CAttributes* a = ctrl->FindAttributes(e.name, 0, false);
        ASSERT_TRUE(a && a->inStrip) << e.name;
        const auto& v = values(a->seriesIndex);
        const auto& t = times(a->seriesIndex);
        ASSERT_EQ(v.size(), static_cast<std::size_t>(kRows)) << e.name;
        for (int k = 0; k < kRows; ++k) {
            const Variant cell = e.cell(k);
            const bool null = cell.isNull();
            // The expected number is the double itself, 1.0 for true, and 0.0 for text or a gap.
            const double number = cell.vt() == VT_R8 ? cell.dblVal() : cell.vt() == VT_BOOL ? 1.0 : 0.0;
            if (!null) high = std::max(high, number);
            ASSERT_NEAR(t.value(k), t0 + k * kSecond, 1e-9) << e.name << " row " << k;
            ASSERT_EQ(v.value(k), number) << e.name << " row " << k;
            ASSERT_EQ(v.isNull(k), null) << e.name << " row " << k;
            // A gap nulls the time as well as the value.
            ASSERT_EQ(t.isNull(k), null) << e.name << " row " << k;
            ASSERT_EQ(v.annotation(k), cell.vt() == VT_BSTR ? "Störung" : "") << e.name << " row " << k;
        }
    }
    EXPECT_EQ(ctrl->m_strips[0]->minValue, -(kRows - 1.0));
    // B's last cell, 1.5 × 999 = 1498.5, is the largest in both runs, because sine stays at or
    // below 1 and C stays at or below 0.
    EXPECT_EQ(ctrl->m_strips[0]->maxValue, high);
}

// Runs once with every datapoint shown and once with A hidden.
INSTANTIATE_TEST_SUITE_P(ShownDatapoints, HistoricBlockTest, ::testing::Bool());

TEST_F(FetchTest, HistoricBlockOfNaNsLeavesTheRangeAlone)
{
    history->addDatapoint(1, u"A", u"");
    constexpr int kRows = 600;
    const DATE t0 = clock - kRows * kSecond;
    // Every cell of the block is NaN.
    for (int k = 0; k < kRows; ++k) history->addSample(t0 + k * kSecond, {Variant(std::nan(""))});
    assign();
    put(u"Online", Variant(false));
    ctrl->SetTimeWindow(clock, kRows * kSecond, false);
    // The rows are still kept, but none of them moves the strip away from 0..100.
    EXPECT_EQ(values(0).size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(ctrl->m_strips[0]->minValue, 0.0);
    EXPECT_EQ(ctrl->m_strips[0]->maxValue, 100.0);
}

TEST_F(FetchTest, FetchInterruptedByAnExceptionLeavesTheNextFetchWorking)
{
    history->addDatapoint(1, u"A", u"");
    history->addSample(clock - 20 * kSecond, {Variant(1.0)});
    assign();
    ASSERT_EQ(values(0).size(), 1u);
    history->addSample(clock - 10 * kSecond, {Variant(2.0)});
    // The hook throws inside the source's GetValues, partway through a fetch.
    history->beforeGetValues = [] { throw std::bad_alloc(); };
    EXPECT_THROW(ctrl->FetchValues(), std::bad_alloc);
    // The busy flag is cleared even though the fetch ended in an exception. If it stayed set, the
    // next fetch would be blocked.
    EXPECT_FALSE(ctrl->m_fetchBusy);

    history->beforeGetValues = nullptr;
    ctrl->FetchValues();
    ASSERT_EQ(values(0).size(), 2u) << "the next fetch takes the new sample";
    EXPECT_EQ(values(0).value(1), 2.0);
}

// A rebuild (a page's change, a new back colour, a property put) drops the
// samples; a historic window, which no timer reads again, reads them at once.
TEST_F(FetchTest, ARebuildReadsAHistoricWindowAgain)
{
    // Thirty samples, one a minute, fall inside the last hour.
    history->addDatapoint(1, u"A", u"");
    for (int minute = 30; minute >= 1; --minute)
        history->addSample(clock - minute * 60 * kSecond, {Variant(1.0 * minute)});
    ctrl->createWindow(nullptr, QRect(0, 0, 600, 300));
    assign();
    put(u"Online", Variant(false));
    // A historic one-hour window ending at the clock reads all 30 samples.
    ctrl->SetTimeWindow(clock, 1.0 / 24, false);
    ASSERT_EQ(values(0).size(), 30u);
    // Putting Legend rebuilds the chart. The samples are back immediately, with no timer to read
    // them again.
    put(u"Legend", Variant(false));
    EXPECT_EQ(values(0).size(), 30u);
    EXPECT_FALSE(ctrl->timerRunning(CTaroxHisCtrl::TIMER_UPDATE)) << "a historic window has no update timer";
}
