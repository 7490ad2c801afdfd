// The control's window: creation and sizing, the toolbar and its command
// states, the switch between chart and table, the context menu, the value
// tooltip and the settings dialog.

#include <QApplication>
#include <QCursor>
#include <QDateTime>

#include <array>

#include "history/chart/valuelabels.h"
#include "history/output/tableview.h"
#include "history/taroxhisctrl.h"
#include "platform/automation/oledate.h"
#include "platform/automation/strftimetext.h"
#include "platform/resources/resourcehandle.h"
#include "platform/widgets/popupmenu.h"

namespace {

using B = ToolBarButton;
// Left to right; images of bitmap 5201: 0 back, 1 calendar, 2 forward, 3 chart,
// 4 table, 5 recorder pen, 6 printer, 7 zoom in, 8 zoom out.
constexpr std::array<ToolBarButton, 13> kButtons{{
    {CTaroxHisCtrl::ID_PAGE_BACK, 0, B::Push},
    {CTaroxHisCtrl::ID_TIME_SECTION, 1, B::Push},
    {CTaroxHisCtrl::ID_PAGE_FORWARD, 2, B::Push},
    {0, -1, B::Separator},
    {CTaroxHisCtrl::ID_CHART_VIEW, 3, B::Radio, true},
    {CTaroxHisCtrl::ID_TABLE_VIEW, 4, B::Radio},
    {0, -1, B::Separator},
    {CTaroxHisCtrl::ID_LIVE, 5, B::Check},
    {0, -1, B::Separator},
    {CTaroxHisCtrl::ID_ZOOM_IN, 7, B::Push},
    {CTaroxHisCtrl::ID_ZOOM_OUT, 8, B::Push},
    {0, -1, B::Separator},
    {CTaroxHisCtrl::ID_PRINT, 6, B::Push},
}};
constexpr int kImageWidth = 16;
constexpr int kHoverMilliseconds = 500;

}  // namespace

// One dialog serves every control in the process: the function-local static is built on the first
// call and lives until exit. openSettings tests it as a bool before calling it with the values.
CTaroxHisCtrl::SettingsDialog& CTaroxHisCtrl::settingsDialog()
{
    static SettingsDialog dialog;
    return dialog;
}

void CTaroxHisCtrl::onCreate()
{
    m_hoverTimerOn = false;
    // A height of 0 leaves m_toolBar null. UpdateToolBarState and openCalendar then return at
    // once, and onSize leaves no strip for a toolbar.
    if (m_toolBarHeight != 0) {
        m_toolBar = new ToolBar(window(), tarox::loadBitmap(IDB_TOOLBAR), kImageWidth, kButtons,
                                [this](unsigned id) { OnCommand(id); });
        m_toolBar->setProperty("windowId", kToolBarId);
        // Width 0 and top 0 are only a start: onSize moves the toolbar to the bottom edge at the
        // full client width.
        m_toolBar->setGeometry(0, 0, 0, m_toolBarHeight);
        m_toolBar->show();
    }
    // A history object keeps the update timer running in both modes.
    if (m_history) {
        // m_updateInterval is in seconds; the timer takes milliseconds.
        setTimer(TIMER_UPDATE, m_updateInterval * 1000);
        m_updateTimerOn = true;
    }
    // The buttons take the control's state at once rather than at the next change.
    UpdateToolBarState();
    if (m_displayAsTable) {
        // The table is made once the window is complete.
        SetDisplayAsTable(false);
        // Clearing the flag first matters: when the posted ID_TABLE_VIEW reaches OnCommand,
        // SetDisplayAsTable(true) sees a change and builds the table in the finished window.
        // Without it the call would find the mode unchanged and make no table. Both calls also set
        // the modified flag.
        postCommand(ID_TABLE_VIEW);
    }
}

// The table fills the client area above the toolbar, and the toolbar takes the bottom
// m_toolBarHeight pixels, so the two never overlap.
void CTaroxHisCtrl::onSize(int width, int height)
{
    if (m_tableView && m_tableView->window()) m_tableView->window()->resize(width, height - m_toolBarHeight);
    if (m_toolBar) m_toolBar->setGeometry(0, height - m_toolBarHeight, width, m_toolBarHeight);
}

// Without a history object only the chart and table buttons stay enabled. The live button's check
// follows m_online, and the two view buttons' checks follow m_displayAsTable. Every other command
// falls to the default case, so it is enabled exactly when there is a history object.
void CTaroxHisCtrl::UpdateToolBarState()
{
    if (!m_toolBar) return;
    const bool history = static_cast<bool>(m_history);
    for (const unsigned id : m_toolBar->commands()) {
        switch (id) {
        case ID_LIVE:
            m_toolBar->setEnabled(id, history);
            m_toolBar->setChecked(id, m_online);
            break;
        case ID_ZOOM_IN:
        // Zooming changes the chart's time window, so it is off in table mode even with a history
        // object.
        case ID_ZOOM_OUT: m_toolBar->setEnabled(id, history && !m_displayAsTable); break;
        case ID_CHART_VIEW:
            m_toolBar->setEnabled(id, true);
            m_toolBar->setChecked(id, !m_displayAsTable);
            break;
        case ID_TABLE_VIEW:
            m_toolBar->setEnabled(id, true);
            m_toolBar->setChecked(id, m_displayAsTable);
            break;
        default: m_toolBar->setEnabled(id, history); break;
        }
    }
}

// An existing view object is reused. Create always sizes the window to the client area minus the
// toolbar strip, matching what onSize keeps up later.
void CTaroxHisCtrl::createTableWindow()
{
    if (!m_tableView) m_tableView = std::make_unique<CTableView>(*this);
    const QSize client = clientSize();
    m_tableView->Create(window(), QRect(0, 0, client.width(), client.height() - m_toolBarHeight));
    m_tableView->window()->repaint();
}

// Without a window only the flag changes, and onCreate later builds the table through its posted
// command. Switching to the chart destroys the table view outright rather than hiding it.
void CTaroxHisCtrl::SetDisplayAsTable(bool table)
{
    if (table != m_displayAsTable) {
        // The value tip belongs to the chart, so it goes away on either switch.
        HideValueTip();
        if (table) {
            if (hasWindow()) createTableWindow();
        } else {
            m_tableView.reset();
        }
        m_displayAsTable = table;
        invalidateControl();
        UpdateToolBarState();
    }
    // This runs even when the mode is unchanged, so asking for the current mode still marks the
    // control modified.
    setModifiedFlag();
}

// The menu appears only in user mode with a history object. It shows the first popup of the menu
// resource. A chosen id goes through the same OnCommand as the toolbar, and a dismissed menu
// returns 0 and does nothing.
void CTaroxHisCtrl::onContextMenu(QPoint screen)
{
    if (!ambientUserMode() || !m_history) return;
    const auto menu = tarox::loadMenu(IDR_CONTEXTMENU);
    if (!menu || menu->items.empty()) return;
    if (const unsigned id = trackPopupMenu(menu->items.front(), screen, window())) OnCommand(id);
}

// Each move to a new point hides the tip and restarts the hover wait. The tip therefore appears
// only once the mouse has rested for kHoverMilliseconds.
void CTaroxHisCtrl::onMouseMove(QPoint client)
{
    if (m_hoverTimerOn) killTimer(TIMER_HOVER);
    if (client == m_lastMousePoint) return;
    HideValueTip();
    setTimer(TIMER_HOVER, kHoverMilliseconds);
    m_hoverTimerOn = true;
    m_lastMousePoint = client;
}

// The timer is killed on its first tick, so it acts as a one-shot. The hit test uses the cursor's
// current position mapped into the window.
void CTaroxHisCtrl::hoverTimer()
{
    killTimer(TIMER_HOVER);
    m_hoverTimerOn = false;
    if (!m_chart || !hasWindow()) return;
    const QPoint p = window()->mapFromGlobal(QCursor::pos());
    if (const auto hit = m_chart->hitTest({p.x(), p.y()})) ShowValueTip(*hit);
}

// A hit names the group holding the times; the values sit in the next group. A missing group or an
// index past either group's end gives an empty text.
std::string CTaroxHisCtrl::ValueTipText(const ChartHit& hit) const
{
    const ChartDataGroup* times = m_chart->data().find(hit.group);
    const ChartDataGroup* values = m_chart->data().find(hit.group + 1);
    if (!times || !values || hit.index >= times->size() || hit.index >= values->size()) return {};
    // Without a time axis the format is empty. For the value, 4.567 is written as 4.57.
    const std::string format = m_timeAxis ? m_timeAxis->labelFormat() : std::string();
    // The number as the axis labels write it: with a decimal point in every locale.
    return " (" + strftimeText(localDateOfSteady(times->value(hit.index)), format.c_str()) + ", " +
           formatNumber("%.2f", values->value(hit.index)) + ") ";
}

void CTaroxHisCtrl::ShowValueTip(const ChartHit& hit)
{
    // The tip shows only when the last mouse point lies on a plot; otherwise any earlier tip
    // simply stays hidden.
    if (!m_chart->plotAt({m_lastMousePoint.x(), m_lastMousePoint.y()})) return;
    if (!m_valueTip) {
        // Shown under the mouse: it must not take the mouse from the window beneath it.
        m_valueTip = new QLabel(window(), Qt::ToolTip | Qt::WindowTransparentForInput);
        m_valueTip->setForegroundRole(QPalette::ToolTipText);
        m_valueTip->setBackgroundRole(QPalette::ToolTipBase);
        m_valueTip->setAutoFillBackground(true);
        m_valueTip->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    m_valueTip->setText(QString::fromStdString(ValueTipText(hit)));
    m_valueTip->adjustSize();
    // The tip's top-left corner sits at the last mouse point, in screen coordinates.
    m_valueTip->move(window()->mapToGlobal(m_lastMousePoint));
    m_valueTip->show();
}

void CTaroxHisCtrl::HideValueTip()
{
    if (m_valueTip) m_valueTip->hide();
}

void CTaroxHisCtrl::openSettings()
{
    if (!m_history || !settingsDialog()) return;
    SettingsValues v;
    v.refreshInterval = static_cast<std::uint32_t>(m_updateInterval);
    v.from = {localDateOfSteady(m_endTime.value - m_timeRange.value), m_endTime.valid && m_timeRange.valid};
    v.to = {localDateOfSteady(m_endTime.value), m_endTime.valid};
    v.table = m_displayAsTable;
    v.online = m_online;
    std::int32_t interval = 0;
    // When the source gives no interval, samplingInterval keeps whatever SettingsValues starts
    // with.
    if (SUCCEEDED(m_history->get_SamplingInterval(&interval))) v.samplingInterval = static_cast<float>(interval);
    if (!settingsDialog()(v)) return;
    SetDisplayAsTable(v.table);
    m_online = v.online;
    m_updateInterval = static_cast<std::int32_t>(v.refreshInterval);
    // With an ambiguous local time, such as a repeated hour, the start takes the earlier instant
    // and the end the later one. The window then covers every moment the clock showed between
    // them.
    const DATE from = steadyDateOfLocal(v.from.value, Fold::Earlier);
    const DATE to = steadyDateOfLocal(v.to.value, Fold::Later);
    // The refresh interval is stored first, because SetTimeWindow restarts the update timer with
    // it when the control is live.
    SetTimeWindow(to, to - from, true);
}

void CTaroxHisCtrl::openCalendar()
{
    if (!m_history || !m_toolBar || m_calendar) return;
    // In live mode the end is moved to now first, so the calendar opens on today.
    if (m_online) m_endTime.value = now();
    const QRect anchor = m_toolBar->screenRect(ID_TIME_SECTION);
    // An empty rectangle means the button cannot be placed on screen, and then no calendar opens.
    if (anchor.isEmpty()) return;
    // A day after today holds no data yet.
    m_calendar = new PopupCalendar(window(), anchor, dateToQDateTime(localDateOfSteady(m_endTime.value)).date(),
                                   dateToQDateTime(localDateOfSteady(now())).date(),
                                   [this](unsigned message) { calendarClosed(message); });
    // The button stays pressed until calendarClosed releases it. A second request while the
    // calendar is open returns early because m_calendar is set.
    m_toolBar->setPressed(ID_TIME_SECTION, true);
}

void CTaroxHisCtrl::calendarClosed(unsigned message)
{
    if (!m_calendar) return;
    const QDate chosen = m_calendar->selectedDate();
    // Deletion is deferred to the event loop because this runs from the calendar's own callback.
    m_calendar->deleteLater();
    m_calendar = nullptr;
    // Only a selection changes the window. It leaves live mode and starts the window at local
    // midnight of the chosen day, keeping the current length. For example, with a range of one day
    // the window runs from that midnight to the next. Any other message just closes the calendar.
    if (message == PopupCalendar::MCN_SELECT) {
        m_online = false;
        const DATE start = steadyDateOfLocal(qDateTimeToDate(QDateTime(chosen, QTime(0, 0))), Fold::Earlier);
        SetTimeWindow(start + m_timeRange.value, m_timeRange.value, true);
    }
    if (m_toolBar) m_toolBar->setPressed(ID_TIME_SECTION, false);
}
