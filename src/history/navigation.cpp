// The time window: its length and step, setting it, the navigation commands
// and the live update.

#include "history/taroxhisctrl.h"

#include "history/chart/valuelabels.h"
#include "history/output/tableview.h"
#include "history/timewindow.h"
#include "history/windowtitle.h"
#include "platform/framework/waitcursor.h"
#include "platform/resources/resourcehandle.h"

// The step depends on both the span and the width in pixels the axis has. m_timeSpan is the range
// expressed in whole m_timeSpanUnit units.
void CTaroxHisCtrl::SetTimeRange(double span, bool rounding)
{
    // Without a window, a width of 100 pixels is assumed.
    const int width = hasWindow() ? clientSize().width() : 100;
    const double step = chooseStep(span, width);
    m_step = {step, isValidTimeValue(step)};
    // Rounding snaps the range to the step only when a positive, valid step was found; otherwise
    // the span is kept as given.
    if (rounding && m_step.valid && step > 0) {
        m_timeRange = {roundRangeToStep(span, step), true};
    } else {
        m_timeRange = {span, isValidTimeValue(span)};
    }
    m_timeSpan = wholeUnits(m_timeRange.value, m_timeSpanUnit);
}

// The rounding is done on the local clock and the difference is added to the steady time, so steps
// fall on whole local times even across a clock change.
DATE CTaroxHisCtrl::RoundToStep(DATE time) const
{
    if (!m_step.valid) return time;
    // Steps fall on whole times of the local clock: the time moves on by as
    // much as the clock needs to reach the next one.
    const DATE local = localDateOfSteady(time);
    return time + (roundToStep(local, m_step.value) - local);
}

// The order matters: the old items and update timer are dropped first, then the range, end and
// axis are set. After that the series are prepared and values fetched for the new window, and the
// update timer restarts only when live.
void CTaroxHisCtrl::SetTimeWindow(DATE end, double range, bool rounding)
{
    if (m_chart) m_chart->data().clearItems();
    killTimer(TIMER_UPDATE);
    m_updateTimerOn = false;
    m_lastSampleTime = 0.0;
    SetTimeRange(range, rounding);
    // In live mode the given end is ignored and the window ends now.
    m_endTime = m_online ? TimeValue{now(), true} : TimeValue{end, isValidTimeValue(end)};
    if (rounding) m_endTime.value = RoundToStep(m_endTime.value);
    // Without a chart only the range, step and end are stored.
    if (!m_chart) return;
    setDisplaysTimeRange();
    configureTimeAxis();
    std::string title;
    // A live window has an empty title; a historic one is titled with its local start and end.
    if (m_online) {
        if (hasWindow() && m_history) {
            setTimer(TIMER_UPDATE, m_updateInterval * 1000);
            m_updateTimerOn = true;
        }
    } else {
        title = historicWindowTitle(localDateOfSteady(m_endTime.value - m_timeRange.value),
                                    localDateOfSteady(m_endTime.value));
    }
    if (m_title) m_title->setText(title);
    PrepareSeries();
    invalidateControl();
    if (m_tableView) m_tableView->Refresh();
    if (m_history) {
        WaitCursor wait;
        FetchValues();
    }
    if (hasWindow()) UpdateToolBarState();
}

// Toolbar buttons, context menu items and posted commands all arrive here. False tells the caller
// the id is not one of these.
bool CTaroxHisCtrl::OnCommand(unsigned id)
{
    switch (id) {
    case ID_PAGE_BACK: pageBack(); return true;
    case ID_PAGE_FORWARD: pageForward(); return true;
    case ID_LIVE: toggleLive(); return true;
    case ID_ZOOM_IN: zoom(0.5); return true;
    case ID_ZOOM_OUT: zoom(2.0); return true;
    case ID_SETTINGS: openSettings(); return true;
    case ID_PRINT: Print(); return true;
    case ID_TIME_SECTION: openCalendar(); return true;
    case ID_CHART_VIEW:
    case ID_TABLE_VIEW: SetDisplayAsTable(id == ID_TABLE_VIEW); return true;
    default: return false;
    }
}

// The window moves back by half its length; for example, range 2 h and end 12:00 give end 11:00.
// From live mode the move is counted from now, and live mode ends.
void CTaroxHisCtrl::pageBack()
{
    if (!m_history) return;
    const double half = m_timeRange.value / 2;
    DATE end = m_endTime.value - half;
    if (m_online) {
        m_online = false;
        end = now() - half;
    }
    SetTimeWindow(end, m_timeRange.value, true);
}

// The window moves forward by half its length. Leaving live mode instead keeps the end at now.
void CTaroxHisCtrl::pageForward()
{
    if (!m_history) return;
    DATE end = m_endTime.value + m_timeRange.value / 2;
    if (m_online) {
        m_online = false;
        end = now();
    }
    SetTimeWindow(end, m_timeRange.value, true);
}

// Either way the window is rebuilt ending now. Going live keeps it following the clock, and
// leaving freezes it there.
void CTaroxHisCtrl::toggleLive()
{
    if (!m_history) return;
    m_online = !m_online;
    SetTimeWindow(now(), m_timeRange.value, true);
}

void CTaroxHisCtrl::zoom(double factor)
{
    const double range = m_timeRange.value * factor;
    // A historic window keeps its centre. For example, end 12:00 with range 4 h has centre 10:00,
    // and zooming in gives range 2 h ending 11:00. A live window keeps its end.
    const DATE end = m_online ? m_endTime.value : m_endTime.value - m_timeRange.value / 2 + range / 2;
    SetTimeWindow(end, range, true);
}

// The label format is a string resource picked by step and range.
void CTaroxHisCtrl::configureTimeAxis()
{
    if (!m_timeAxis) return;
    m_timeAxis->setStep(m_step.value);
    m_timeAxis->setRange(m_endTime.value - m_timeRange.value, m_endTime.value);
    m_timeAxis->setLabelFormat(tarox::loadString(timeLabelFormatId(m_step.value, m_timeRange.value)));
}
