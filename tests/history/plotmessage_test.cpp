// What the plot area says: no data in the window, no new values in a live
// window for a while, a window that could not be read.

#include "hisctrltest.h"

#include "platform/automation/errortext.h"
#include "platform/gdi/gditypes.h"
#include "support/bothlanguages.h"
#include "support/memoryhistory.h"

namespace {

// One day is 1.0 in a DATE, so this is one second as a fraction of a day, and s * kSecond turns a
// count of seconds into a DATE offset.
constexpr double kSecond = 1.0 / 86400.0;

// Each test gets a memory history with datapoint 1, TI101. Tests may swap the history pointer for
// a new one, and it only reaches the control when assign() passes it through the History property.
class PlotMessageTest : public HisCtrlTest {
protected:
    ComPtr<MemoryHistory> history = makeComObject<MemoryHistory>();

    PlotMessageTest() { history->addDatapoint(1, u"TI101", u"Temperatur"); }
    void assign() { put(u"History", Variant(static_cast<IDispatch*>(history.get()))); }
    // Samples every `interval` seconds over the hour up to `newest`.
    void addSamples(DATE newest, int interval)
    {
        // s runs from 3600 down to 0, so samples go in oldest first and the last one lands exactly
        // on newest. With interval 10 that is 3600 / 10 + 1 = 361 samples, with values 20 to 26
        // from s % 7.
        for (int s = 3600; s >= 0; s -= interval) history->addSample(newest - s * kSecond, {Variant(20.0 + s % 7)});
    }
    // Pixels that are not the white background around the middle of the plot, where the message stands.
    int inkInTheMiddle(const QImage& image) const
    {
        // The counted area is 121 by 41 pixels around the centre of the first display's rectangle.
        // Callers only ask for more than 20 ink pixels, so any drawn text there passes.
        const QPoint middle = toQRect(ctrl->m_displays[0]->rect()).center();
        int ink = 0;
        for (int y = middle.y() - 20; y <= middle.y() + 20; ++y)
            for (int x = middle.x() - 60; x <= middle.x() + 60; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
        return ink;
    }
};

}  // namespace

TEST_F(PlotMessageTest, AnEmptyWindowSaysNoDataInBothLanguagesAndTheDesignSampleSaysNothing)
{
    put(u"Legend", Variant(false));
    renderImage(800, 450);
    EXPECT_EQ(ctrl->PlotMessage(), "");
    EXPECT_EQ(ctrl->m_plotMessage->text(), "") << "nothing over the design sample";

    history->addSample(clock - 3 * 3600 * kSecond, {Variant(1.0)});  // before the window only
    // Turning Online off makes the window historic, so the staleness rule of the next test cannot
    // apply and only the empty window decides the message.
    put(u"Online", Variant(false));
    assign();
    const QImage empty = renderImage(800, 450);
    EXPECT_EQ(ctrl->PlotMessage(), "Keine Daten");
    EXPECT_EQ(ctrl->m_plotMessage->text(), "Keine Daten") << "the paint shows it";
    EXPECT_GT(inkInTheMiddle(empty), 20);

    // The same control state read through the English satellite gives the English text.
    inEnglish(ENGLISH_SATELLITE, [&] { EXPECT_EQ(ctrl->PlotMessage(), "No data"); });

    // A null sample inside the window is a gap, not a value, so the message stays until the real
    // value 600 s before the clock arrives.
    history->addSample(clock - 1800 * kSecond, {Variant::null()});
    renderImage(800, 450);
    EXPECT_EQ(ctrl->PlotMessage(), "Keine Daten") << "a gap is no data";
    history->addSample(clock - 600 * kSecond, {Variant(2.0)});
    renderImage(800, 450);
    EXPECT_EQ(ctrl->PlotMessage(), "");
    EXPECT_EQ(ctrl->m_plotMessage->text(), "");
}

// Each case starts a fresh history and fills the hour up to the clock, so the message is empty
// right after assign(). The case table shows the limit as the larger of three intervals and 30 s:
// with interval 1, 30 quiet seconds pass and 31 are stale, and with interval 60 the limit is 180
// s. Interval -1 is stale after 31 s, and its samples are spaced 1 s by the std::max.
TEST_F(PlotMessageTest, ALiveWindowWithoutNewValuesSaysSinceWhenAfterThreeIntervalsOrThirtySeconds)
{
    struct Case {
        std::int32_t interval;
        int quietSeconds;  // from the newest sample to the clock
        bool stale;
    } cases[] = {{1, 30, false}, {1, 31, true}, {10, 31, true}, {60, 180, false}, {60, 181, true}, {-1, 31, true}};
    const DATE newest = clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << ", quiet " << c.quietSeconds << " s");
        history = makeComObject<MemoryHistory>();
        history->addDatapoint(1, u"TI101", u"");
        history->interval = c.interval;
        addSamples(newest, std::max(c.interval, 1));
        clock = newest;
        assign();
        EXPECT_EQ(ctrl->PlotMessage(), "");
        clock = newest + c.quietSeconds * kSecond;
        ctrl->FetchValues();  // what the update timer does
        // The time in the message is that of the newest sample, which is the clock set before
        // assign().
        EXPECT_EQ(ctrl->PlotMessage(), c.stale ? "Keine neuen Werte seit 12:00:00" : "");
    }
    // A sample at the current clock makes the newest value current again.
    history->addSample(clock, {Variant(5.0)});
    ctrl->FetchValues();
    EXPECT_EQ(ctrl->PlotMessage(), "") << "a new value ends the message";

    put(u"Online", Variant(false));
    clock += 3600 * kSecond;
    ctrl->FetchValues();
    EXPECT_EQ(ctrl->PlotMessage(), "") << "a historic window is never stale";
}

TEST_F(PlotMessageTest, AWindowThatCannotBeReadSaysSoKeepsItsCurvesAndRenderFails)
{
    addSamples(clock, 10);
    assign();
    // This is the number of points of the first group after the first read. With 361 samples it
    // must exceed 300, and the failing read below must leave it unchanged.
    const std::size_t held = ctrl->m_chart->data().group(0).size();
    ASSERT_GT(held, 300u);

    history->getValuesResult = E_ACCESSDENIED;
    ctrl->FetchValues();
    // The message is the fixed German prefix followed by the platform's text for the returned
    // HRESULT.
    const std::string unreadable = "Das Zeitfenster konnte nicht gelesen werden: " + errorText(E_ACCESSDENIED);
    EXPECT_EQ(ctrl->PlotMessage(), unreadable);
    EXPECT_EQ(ctrl->m_chart->data().group(0).size(), held) << "the curves stay";
    EXPECT_EQ(errorOf([&] { renderImage(800, 450); }), E_ACCESSDENIED) << "Render draws the message and fails";
    EXPECT_EQ(ctrl->m_plotMessage->text(), unreadable);

    // Render reads the window again, so restoring S_OK lets it succeed and the message clears.
    history->getValuesResult = S_OK;
    EXPECT_EQ(errorOf([&] { renderImage(800, 450); }), S_OK) << "the next read tries again";
    EXPECT_EQ(ctrl->PlotMessage(), "");
}
