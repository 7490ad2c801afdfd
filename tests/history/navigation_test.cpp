/*
 * Drives the control's time navigation through its methods, commands and automation properties,
 * then checks the resulting range, end time, live state, title and update timer. Times are DATE
 * values counted in days, so kHour is one twenty-fourth of a day and differences between times are
 * written as multiples of it. Paging and zooming work only once a history is assigned; without one
 * the navigation commands change nothing.
 */
#include "hisctrltest.h"

#include "support/memoryhistory.h"
#include "support/scopeduserlocale.h"

namespace {

constexpr double kHour = 1.0 / 24.0;

}  // namespace

TEST_F(HisCtrlTest, RangeWithoutAWindowRoundsToWholeSteps)
{
    // Without a window the step comes out as 3 hours, and 7 hours rounds up to the next whole
    // step, 9 hours, which TimeSpan then reports.
    ctrl->SetTimeRange(7 * kHour, true);
    EXPECT_NEAR(ctrl->m_step.value, 3 * kHour, 1e-12);
    EXPECT_NEAR(ctrl->m_timeRange.value, 9 * kHour, 1e-12);
    EXPECT_EQ(get(u"TimeSpan"), Variant(std::int32_t{9}));
    // Writing TimeSpan sets the range directly: 2 hours stays 2 hours although it is no multiple
    // of the 3-hour step, and the write marks the control as changed.
    put(u"TimeSpan", Variant(std::int32_t{2}));
    EXPECT_NEAR(ctrl->m_timeRange.value, 2 * kHour, 1e-12) << "TimeSpan does not round";
    EXPECT_TRUE(ctrl->isModified());
}

TEST_F(HisCtrlTest, ZoomKeepsTheHistoricCentre)
{
    ScopedUserLocale german("de_DE.UTF-8");
    // 400 pixels make 30-minute steps, which leave these times as they are.
    ctrl->createWindow(nullptr, QRect(0, 0, 400, 300));
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"A", u"");
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    put(u"Online", Variant(false));
    // An 8-hour window ending at 12:00 runs from 04:00 and has its centre at 08:00.
    ctrl->SetTimeWindow(makeDate(2026, 12, 13, 12, 0, 0), 8 * kHour, true);
    ASSERT_NEAR(ctrl->m_endTime.value, makeDate(2026, 12, 13, 12, 0, 0), 1e-9);
    // Halving to 4 hours around that centre gives 06:00 to 10:00; the next zoom gives 2 hours,
    // 07:00 to 09:00, which is what the German title shows.
    ctrl->OnCommand(CTaroxHisCtrl::ID_ZOOM_IN);
    EXPECT_NEAR(ctrl->m_timeRange.value, 4 * kHour, 1e-9);
    EXPECT_NEAR(ctrl->m_endTime.value, makeDate(2026, 12, 13, 10, 0, 0), 1e-9);
    ctrl->OnCommand(CTaroxHisCtrl::ID_ZOOM_IN);
    EXPECT_NEAR(ctrl->m_timeRange.value, 2 * kHour, 1e-9);
    EXPECT_NEAR(ctrl->m_endTime.value, makeDate(2026, 12, 13, 9, 0, 0), 1e-9);
    EXPECT_EQ(ctrl->m_title->text(), "13.12.2026 07:00 bis 13.12.2026 09:00");
}

TEST_F(HisCtrlTest, PagingLeavesLiveModeAndMovesByHalfAWindow)
{
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"A", u"");
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    ASSERT_NEAR(ctrl->m_timeRange.value, kHour, 1e-12);
    // The default one-hour range pages by 30 minutes, so the end moves from 12:00 back to 11:30
    // and the control leaves live mode.
    ctrl->OnCommand(CTaroxHisCtrl::ID_PAGE_BACK);
    EXPECT_FALSE(ctrl->m_online);
    EXPECT_NEAR(ctrl->m_endTime.value, makeDate(2026, 12, 13, 11, 30, 0), 1e-9);
    ctrl->OnCommand(CTaroxHisCtrl::ID_PAGE_FORWARD);
    EXPECT_NEAR(ctrl->m_endTime.value, makeDate(2026, 12, 13, 12, 0, 0), 1e-9);
    ctrl->OnCommand(CTaroxHisCtrl::ID_LIVE);
    EXPECT_TRUE(ctrl->m_online);
    EXPECT_EQ(ctrl->m_title->text(), "") << "no title in live mode";
    // After the clock advances half an hour, a written EndTime is ignored while live and the end
    // follows the clock instead.
    clock += 0.5 * kHour;
    put(u"EndTime", Variant::fromDate(makeDate(2026, 12, 1)));
    EXPECT_NEAR(ctrl->m_endTime.value, clock, 1e-9) << "live mode keeps the current time";
}

TEST_F(HisCtrlTest, NavigationWithoutAHistoryDoesNothing)
{
    const DATE end = ctrl->m_endTime.value;
    // Each command still reports itself handled even though it has nothing to act on.
    for (unsigned id : {CTaroxHisCtrl::ID_PAGE_BACK, CTaroxHisCtrl::ID_PAGE_FORWARD, CTaroxHisCtrl::ID_LIVE})
        EXPECT_TRUE(ctrl->OnCommand(id));
    EXPECT_TRUE(ctrl->m_online);
    EXPECT_EQ(ctrl->m_endTime.value, end);
}

TEST_F(HisCtrlTest, LiveUpdateTimerRunsWhileTheWindowExists)
{
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"A", u"");
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    // Assigning a history alone starts no timer while there is no window.
    EXPECT_FALSE(ctrl->m_updateTimerOn) << "no window, no timer";
    ctrl->createWindow(nullptr, QRect(0, 0, 400, 300));
    EXPECT_TRUE(ctrl->timerRunning(CTaroxHisCtrl::TIMER_UPDATE));
    ctrl->SetTimeWindow(clock, ctrl->m_timeRange.value, true);
    EXPECT_TRUE(ctrl->timerRunning(CTaroxHisCtrl::TIMER_UPDATE));
    put(u"Online", Variant(false));
    EXPECT_FALSE(ctrl->timerRunning(CTaroxHisCtrl::TIMER_UPDATE)) << "historic windows stop it";
    ctrl->destroyWindow();
    EXPECT_FALSE(ctrl->hasWindow());
}
