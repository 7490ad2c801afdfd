// Reading alarm events: the full reload, the timer's read of new events, the
// membership of a datapoint in the alarm group, and the insertion of an event
// into the held list.

#include "alarmlist/alarmlistdispids.h"
#include "alarmlist/alarmlistview.h"
#include "alarmlist/listitems.h"
#include "alarmlist/macroexpansion.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "database/databasecalls.h"
#include "database/dispids.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/variantchange.h"
#include "platform/framework/keystate.h"
#include "platform/framework/olemessagefilter.h"
#include "platform/framework/waitcursor.h"

#include <QScopeGuard>

namespace {

// The alarm event's property that is the event's datapoint.
constexpr std::u16string_view kDatapointProperty = u"Datapoint";
// How long the thread's message filter lets the database take before a message counts as pending.
constexpr std::chrono::milliseconds kReadDelay{20000};

// The given datapoint getter is called, and a failure throws through throwIfDatabaseFailed. The
// returned BSTR is moved into the SharedText.
SharedText textOf(HRESULT (IDatapoint::*get)(BSTR*), IDatapoint& datapoint)
{
    BSTR text;
    throwIfDatabaseFailed((datapoint.*get)(&text));
    return SharedText(std::move(text));
}

}  // namespace

void CTaroxAlarmListCtrl::ReloadEvents()
{
    if (m_list) ReloadIntoList();
    // The toolbar, the sort arrows and the status line are brought in line with the list even when
    // there is no list.
    UpdateToolBarState();
    if (m_listItems) m_listItems->UpdateSortArrows();
    UpdateStatusLine();
}

void CTaroxAlarmListCtrl::ReloadIntoList()
{
    // m_list must be set. The timer stops so no timer read interleaves with the reload. m_loaded
    // stays false during the read, so BuildEvent raises no NewAlarm for events that are merely
    // reloaded.
    killTimer(TIMER_READ);
    m_list->DeleteAllItems();
    m_events.clear();
    m_loaded = false;
    m_readError.reset();
    m_lastRead = 0.0;
    // With a database, events are read from the age cutoff without touching the view, and then the
    // periodic read starts; without one, only design mode shows samples.
    if (m_database) {
        const DATE since = ageCutoff();
        const WaitCursor wait;
        ReadEventsNoting(since, false);
        setTimer(TIMER_READ, kReadPeriod);
    } else if (!ambientUserMode()) {
        AddDesignSamples();
    }
    // The view is rebuilt once after all inserts instead of receiving each event on its own.
    m_list->RebuildView();
    m_loaded = true;
}

void CTaroxAlarmListCtrl::onTimer(unsigned)
{
    // The timer stops during the read, so a slow read queues no further ticks. It reads back one
    // day (DATE counts days), but ReadEvents stops at the newest held event anyway.
    killTimer(TIMER_READ);
    ReadEventsNoting(now() - 1.0, true);
    setTimer(TIMER_READ, kReadPeriod);
    UpdateStatusLine();
}

void CTaroxAlarmListCtrl::ReadEventsNoting(DATE since, bool insertIntoView)
{
    try {
        ReadEvents(since, insertIntoView);
        // Only a full read clears the error and moves m_lastRead; a failure keeps both the events
        // read so far and the previous m_lastRead.
        m_readError.reset();
        m_lastRead = now();
    } catch (const AutomationException& e) {
        // The list keeps what was read and says that it could not read on; the next read goes on from there.
        m_readError = e;
    }
}

// The database's alarm event cursor is walked from newest to oldest. The walk stops on Escape
// held, an empty id, an id not above the newest held one, a time before since, or no next record.
void CTaroxAlarmListCtrl::ReadEvents(DATE since, bool insertIntoView)
{
    if (!m_database) return;
    ComPtr<IDispatch> object;
    throwIfDatabaseFailed(m_database->get_AlarmEvents(object.put()));
    HRESULT h = E_POINTER;
    const ComPtr<IAlarmEvent> cursor = object.as<IAlarmEvent>(&h);
    throwIfFailed(h);
    const MessageFilterSettings filter(kReadDelay);
    Read read;
    // For each type, this records whether each format's macros name only the datapoint;
    // expandedText then expands those once per datapoint and type within this read.
    for (std::size_t type = 0; type < kEventTypeCount; ++type) {
        read.eventTextOfDatapoint[type] = MacrosNameOnly(toUtf16(m_typeSettings[type].eventFormat), kDatapointProperty);
        read.textOfDatapoint[type] = MacrosNameOnly(toUtf16(m_typeSettings[type].textFormat), kDatapointProperty);
    }
    // m_read points at this stack object only for the read's duration; the scope guard clears it
    // on every exit, including exceptions.
    m_read = &read;
    // Also after a read nested in a host's NewAlarm handler (a format put
    // reloads): what this read learned may be stale then, so it asks again.
    const auto endOfRead = qScopeGuard([this] { m_read = nullptr; });
    const SharedText newest = m_events.empty() ? SharedText() : m_events.back().id;
    for (;;) {
        if (isKeyDown(Qt::Key_Escape)) break;
        BSTR id;
        throwIfDatabaseFailed(cursor->get_ID(&id));
        if (id.empty()) break;
        // Everything from the newest held event on is held already.
        if (!newest.isNullOrEmpty() && std::u16string_view(id) <= newest.view()) break;
        DATE time = 0.0;
        throwIfDatabaseFailed(cursor->get_Time(&time));
        if (time < since) break;
        BuildEvent(*cursor, insertIntoView);
        const HRESULT moved = cursor->MoveNext();
        throwIfDatabaseFailed(moved);
        // A success code other than S_OK from MoveNext, such as S_FALSE, means the cursor has no
        // next record.
        if (moved != S_OK) break;
    }
}

// Returns -1 for kinds other than alarm value change and acknowledgement and for datapoints
// outside the group; otherwise it returns what AddEvent returns.
int CTaroxAlarmListCtrl::BuildEvent(IAlarmEvent& cursor, bool insertIntoView)
{
    Event event;
    throwIfDatabaseFailed(cursor.get_Kind(&event.kind));
    if (event.kind != EVENT_AlarmValueChange && event.kind != EVENT_Acknowledgement) return -1;
    throwIfDatabaseFailed(cursor.get_DatapointID(&event.datapointId));
    ComPtr<IDatapoint> datapoint;
    if (!BelongsToGroup(event.datapointId, &datapoint)) return -1;
    BSTR id;
    throwIfDatabaseFailed(cursor.get_ID(&id));
    event.id = SharedText(std::move(id));
    throwIfDatabaseFailed(cursor.get_Time(&event.time.value));
    event.time.valid = true;
    std::int32_t alarmValue = 0;
    throwIfDatabaseFailed(cursor.get_AlarmValue(&alarmValue));
    // Only the low 16 bits are kept, read as signed; e.g. 65535 becomes -1, a lower-limit alarm.
    event.alarmValue = static_cast<std::int16_t>(static_cast<std::uint16_t>(alarmValue));
    char16_t state = 0;
    throwIfDatabaseFailed(cursor.get_AlarmState(&state));
    event.alarmState = state;

    const std::size_t type = eventTypeOf(event.kind, event.alarmValue);
    const TypeSettings& settings = m_typeSettings[type];
    if (!settings.eventFormat.empty()) event.eventText = expandedText(cursor, event.datapointId, type, true);
    if (!settings.textFormat.empty()) event.text = expandedText(cursor, event.datapointId, type, false);
    // When the format is empty or expands to nothing, the datapoint's text is used, and failing
    // that its name.
    if (event.text.isNullOrEmpty()) event.text = datapointText(event.datapointId, *datapoint, false);
    if (event.text.isNullOrEmpty()) event.text = datapointText(event.datapointId, *datapoint, true);

    const int result = AddEvent(std::move(event), insertIntoView);
    // NewAlarm fires only for active events once a load has finished, and after AddEvent, so the
    // event is already held when the handler runs.
    if (m_loaded && state == kStateActive) FireNewAlarm(&cursor);
    return result;
}

SharedText CTaroxAlarmListCtrl::datapointText(std::int32_t datapointId, IDatapoint& datapoint, bool name)
{
    const auto get = name ? &IDatapoint::get_Name : &IDatapoint::get_Text;
    // Outside a read, every call asks the database; within a read, each datapoint's text and name
    // are fetched at most once.
    if (!m_read) return textOf(get, datapoint);
    ReadDatapoint& met = m_read->datapoints[datapointId];
    std::optional<SharedText>& known = name ? met.name : met.text;
    if (!known) known = textOf(get, datapoint);
    return *known;
}

SharedText CTaroxAlarmListCtrl::expandedText(IAlarmEvent& cursor, std::int32_t datapointId, std::size_t type,
                                             bool eventFormat)
{
    const TypeSettings& settings = m_typeSettings[type];
    const std::string& format = eventFormat ? settings.eventFormat : settings.textFormat;
    const auto expand = [&] { return SharedText(ExpandMacros(cursor, toUtf16(format))); };
    // Formats that use more than the datapoint's properties are expanded per event, since their
    // result can differ between events of one datapoint.
    if (!m_read || !(eventFormat ? m_read->eventTextOfDatapoint : m_read->textOfDatapoint)[type]) return expand();
    ReadDatapoint& met = m_read->datapoints[datapointId];
    std::optional<SharedText>& known = (eventFormat ? met.eventTexts : met.texts)[type];
    if (!known) known = expand();
    return *known;
}

bool CTaroxAlarmListCtrl::BelongsToGroup(std::int32_t datapointId, ComPtr<IDatapoint>* datapoint)
{
    if (!m_database) return false;
    // With no group and no datapoint object wanted, this answers true without any lookup.
    if (m_alarmGroup.empty() && !datapoint) return true;
    // Rejections are cached in m_rejectedDatapoints across reads; accepted datapoint objects are
    // cached only in the current read.
    if (m_rejectedDatapoints.contains(datapointId)) return false;
    if (m_read) {
        const auto met = m_read->datapoints.find(datapointId);
        if (met != m_read->datapoints.end() && met->second.object) {
            if (datapoint) *datapoint = met->second.object;
            return true;
        }
    }
    ComPtr<IDatapoint> object = datapointById(*m_database, datapointId);
    bool belongs = m_alarmGroup.empty();
    if (!belongs) {
        // Exactly the group's name: letter case and blanks count.
        Variant group, name;
        // Membership requires an exact match of the group name. A missing AlarmGroup property, or
        // one that cannot be converted to text, counts as outside the group.
        belongs = SUCCEEDED(object->get_Property(Variant(u"AlarmGroup"), &group)) &&
                  SUCCEEDED(VariantChangeType(&name, group, 0, VT_BSTR)) && name.bstrVal() == toUtf16(m_alarmGroup);
    }
    if (!belongs) {
        m_rejectedDatapoints.insert(datapointId);
        return false;
    }
    if (m_read) m_read->datapoints[datapointId].object = object;
    if (datapoint) *datapoint = std::move(object);
    return true;
}

int CTaroxAlarmListCtrl::AddEvent(Event event, bool insertIntoView)
{
    const bool pendingBefore = m_events.anyAlarmPending();
    const std::uint16_t state = event.alarmState;
    const auto index = m_events.insert(std::move(event));
    if (!index) return -1;
    // The result is the view index from FilterAndInsert, or -1 for a duplicate, an event not meant
    // for the view, or no list.
    int result = -1;
    if (insertIntoView && m_list) result = m_list->FilterAndInsert(m_events[*index]);
    // Pruning starts only once kPruneFrom events are held. If any event was removed, the whole
    // view is rebuilt because view indices shift.
    if (m_events.size() >= kPruneFrom && m_events.removeOlderThan(ageCutoff()) > 0 && m_list) m_list->RebuildView();
    // An active event reports AnyAlarmPending when none was pending before. Any other event
    // reports it when pending turns from true to false.
    if (state == kStateActive ? !pendingBefore : pendingBefore && !m_events.anyAlarmPending())
        boundPropertyChanged(alarmlistdisp::DISPID_ANYALARMPENDING);
    return result;
}

void CTaroxAlarmListCtrl::AddDesignSamples()
{
    // These are four samples, one for each event type, showing the raw format texts since there is
    // no database to expand them; every datapoint id stays 0.
    struct Sample {
        const char16_t* id;
        std::int16_t kind;
        double age;  // days before now
        std::int16_t alarmValue;
        char16_t state;
    };
    static constexpr Sample samples[] = {
        {u"1", EVENT_Acknowledgement, 0.01, 1, u'Q'},
        {u"2", EVENT_AlarmValueChange, 0.08, 0, u'N'},
        {u"3", EVENT_AlarmValueChange, 0.06, 1, u'A'},
        {u"4", EVENT_AlarmValueChange, 0.04, -1, u'A'},
    };
    const DATE time = now();
    for (const Sample& s : samples) {
        const TypeSettings& settings = m_typeSettings[eventTypeOf(s.kind, s.alarmValue)];
        Event event;
        event.id = SharedText(s.id);
        event.kind = s.kind;
        // Ages are in days, so the samples fall within the last two hours; e.g. 0.08 days is about
        // 1.9 hours.
        event.time = {time - s.age, true};
        event.alarmValue = s.alarmValue;
        event.alarmState = s.state;
        event.eventText = SharedText(toUtf16(settings.eventFormat));
        event.text = SharedText(toUtf16(settings.textFormat));
        AddEvent(std::move(event), false);
    }
}
