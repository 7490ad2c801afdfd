#pragma once
// The alarm list control: lists the alarm events of one alarm group of the
// process database, newest events kept in identifier order, with texts made
// from macro formats per event type.

#include <QDateEdit>
#include <QLabel>
#include <QPointer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "alarmlist/alarmlistids.h"
#include "alarmlist/databaseeventsink.h"
#include "alarmlist/event.h"
#include "alarmlist/eventlist.h"
#include "alarmlist/filtercriteria.h"
#include "alarmlist/notifythread.h"
#include "database/interfaces.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/comobject.h"
#include "platform/automation/connectionpoint.h"
#include "platform/automation/dispatchmap.h"
#include "platform/framework/olecontrol.h"
#include "platform/framework/persistfileimpl.h"
#include "platform/widgets/listprint.h"
#include "platform/widgets/toolbar.h"

class AlarmListItems;
class AlarmListView;

class CTaroxAlarmListCtrl final : public ComObject<DispatchImpl<CTaroxAlarmListCtrl>, OleControl> {
public:
    using Event = AlarmListEvent;
    using TypeSettings = AlarmListTypeSettings;
    using XDatabaseEventSink = AlarmListDatabaseEventSink;
    using CNotifyThread = AlarmListNotifyThread;

    static constexpr unsigned TIMER_READ = 1;
    static constexpr int kReadPeriod = 10000;   // ms
    static constexpr int kNotifiedReadDelay = 200;  // ms from a database notification to the read
    static constexpr std::size_t kPruneFrom = 200;  // events held before old ones are pruned

    // Commands of the toolbar, and the refresh the date picker posts (WM_APP + 0x37).
    enum : unsigned {
        ID_FILTER_ALL = 38210,
        ID_FILTER_ACTIVE = 38211,
        ID_FILTER_UNACKNOWLEDGED = 38212,
        ID_REFRESH = 38213,
        ID_FILTER_ROW = 38214,
        ID_PRINT = 38215,
        ID_DETAILS = 38216,
        ID_SAVE = 38217,
        WM_APP_REFRESH = 0x8000 + 0x37,
    };
    // Identifiers of the child windows.
    static constexpr int kToolBarId = 1001;
    static constexpr int kListId = 1002;
    static constexpr int kDatePickerId = 1003;


    CTaroxAlarmListCtrl();
    ~CTaroxAlarmListCtrl() override;

    static const DispatchMap<CTaroxAlarmListCtrl>& dispatchMap();

    // A new control without stored properties keeps its defaults.
    void InitNew() {}
    // The persisted configuration (format version 1.12; older versions load
    // without the entries they did not have).
    void DoPropExchange(PropExchange& px) override;

    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
    // The general and the display page, then the stock colour page.
    std::vector<CLSID> propertyPages() const override;
    // Hosts embed the control through IOleObject and IOleControl, and load and
    // save its persisted properties through IPersistFile.
    void* queryExtra(REFIID riid) override
    {
        if (void* persistFile = m_persistFile.find(riid)) return persistFile;
        return queryEmbedding(riid);
    }

    // ---- automation interface ----
    OleColor GetTextColor(std::int16_t type) const;
    void SetTextColor(std::int16_t type, OleColor value);
    std::string GetEventFormat(std::int16_t type) const;
    void SetEventFormat(std::int16_t type, const std::string& value);
    std::string GetTextFormat(std::int16_t type) const;
    void SetTextFormat(std::int16_t type, const std::string& value);
    std::string GetTimeFormat() const { return m_timeFormat; }
    void SetTimeFormat(const std::string& value);
    ComPtr<IDispatch> GetDatabase() const;
    void SetDatabase(const ComPtr<IDispatch>& value);
    std::string GetAlarmGroup() const { return m_alarmGroup; }
    void SetAlarmGroup(const std::string& value);
    ComPtr<IDispatch> GetSelectedDatapoint() const;
    std::string GetSelectedAlarmEventID() const;
    std::int16_t GetAlarmStateFilter() const { return m_alarmStateFilter; }
    void SetAlarmStateFilter(std::int16_t value);
    AutomationDate GetMaximumAge() const { return {m_maximumAge}; }
    void SetMaximumAge(AutomationDate value);
    std::string GetUserFilter() const { return m_userFilter; }
    void SetUserFilter(const std::string& value);
    bool GetFilterRowVisible() const;
    void SetFilterRowVisible(bool value);
    std::int16_t GetSortColumn() const { return m_sortColumn; }
    void SetSortColumn(std::int16_t value);
    bool GetSortAscending() const { return m_sortAscending; }
    void SetSortAscending(bool value);
    bool GetToolBarVisible() const { return m_toolBarVisible; }
    void SetToolBarVisible(bool value);
    void Print();
    void SaveAs(const std::string& fileName);
    void ShowDetails();
    std::int16_t GetSymbol(std::int16_t type) const;
    void SetSymbol(std::int16_t type, std::int16_t value);
    bool GetAnyAlarmPending() const { return m_events.anyAlarmPending(); }
    OleColor GetBackColor() const { return {backColor()}; }
    void SetBackColorProperty(OleColor value) { setBackColor(value.value); }
    ComPtr<IDispatch> GetFont() { return fontObject(); }
    void SetFontProperty(const ComPtr<IDispatch>& font) { setFontObject(font); }
    void Refresh();
    // The automation method Refresh: the reload, and its read's failure
    // raised to the caller, so that a host learns that the list is not whole.
    void RefreshMethod();

    // ---- events to the host ----
    void FireClick();
    // Returns DoDefault as the host's handlers left it.
    bool FireDblClick();
    void FireNewAlarm(IDispatch* alarm);

    // ---- event retrieval ----
    void ReloadEvents();
    // Reads the events newer than the newest held and not older than since;
    // raises an automation error when the database fails.
    void ReadEvents(DATE since, bool insertIntoView);
    int BuildEvent(IAlarmEvent& cursor, bool insertIntoView);
    // Whether the datapoint belongs to the alarm group; the datapoint object
    // is handed out through datapoint when asked for and it belongs.
    bool BelongsToGroup(std::int32_t datapointId, ComPtr<IDatapoint>* datapoint = nullptr);
    int AddEvent(Event event, bool insertIntoView);
    // What the status line says, empty when the last read worked: that the
    // events could not be read, or since when the database has not answered,
    // with the database's reason.
    std::string StatusText() const;

    // ---- database notifications ----
    // Connects the sink to the database's events, on this thread or through
    // the worker as m_notifyInSecondThread says; nothing without a database
    // object or while connected.
    void ConnectDatabaseEvents();
    // Closes the connection and stops the worker.
    void DisconnectDatabaseEvents();
    // A datapoint's alarm changed: reads new events shortly if it belongs to the alarm group.
    void ScheduleRead(std::int32_t datapointId);

    // The list view, while its window exists (null otherwise).
    void attachListView(AlarmListView* list) { m_list = list; }

    // ---- filtering and sorting ----
    // Holds new filter criteria (none: no text filtering) and rebuilds, unless they filter the same.
    void SetFilterCriteria(std::unique_ptr<FilterCriteria> criteria);
    // Shows or hides the list heading's filter row.
    void ShowFilterRow(bool show);
    // A click on a column heading: sorts by it, or turns its direction.
    void OnColumnClick(int column);

    // ---- window ----
    bool OnCommand(unsigned id) override;
    // Enables and checks the toolbar's buttons as the control's state says.
    void UpdateToolBarState();
    // The list view's window and its items, while the window exists.
    AlarmListItems* listItems() const { return m_listItems.get(); }
    ToolBar* toolBar() const { return m_toolBar; }
    // The line above the list that shows StatusText while there is one.
    QLabel* statusLine() const { return m_statusLine; }
    QDateEdit* datePicker() const { return m_datePicker; }
    // The date picker's date changed: the list reaches back to midnight of the picked day.
    void OnDateChanged();

    // ---- printing and saving ----
    // The print job of Print (mayAsk false) and of the print command: the
    // default printer, else, when mayAsk, the one the user picks. S_OK, E_FAIL
    // (no printer, an empty list, a job that fails) or E_ABORT (the user
    // cancelled the print dialog).
    HRESULT PrintList(bool mayAsk);
    // Writes the heading and what the list shows to a text file; raises the
    // file error when it cannot be created or written.
    void WriteListFile(const std::string& path) const;
    // The save command: the file the user picks in the save dialog.
    void OnSave();

    // The current local time, to the second; tests and benchmarks replace the clock.
    DATE now() const;
    void setClock(std::function<DATE()> clock) { m_clock = std::move(clock); }

    // ---- state (members as the behaviour texts name them) ----
    ComPtr<IProcessDatabase> m_database;
    ComPtr<IDispatch> m_otherObject;
    std::string m_alarmGroup;
    std::int16_t m_alarmStateFilter = 1;
    double m_maximumAge = 1.0;
    std::string m_userFilter;
    std::int16_t m_sortColumn = 0;
    bool m_sortAscending = false;
    bool m_toolBarVisible = true;
    XDatabaseEventSink m_xDatabaseEventSink{*this};
    AlarmListView* m_list = nullptr;
    std::set<std::int32_t> m_rejectedDatapoints;
    bool m_notifyInSecondThread = true;
    // Written by the worker during its start-up and ending.
    std::atomic<std::uint32_t> m_adviseCookie = 0;
    CNotifyThread m_notifyThread{*this};
    CEventList m_events;
    std::array<TypeSettings, kEventTypeCount> m_typeSettings;
    std::string m_timeFormat;
    std::unique_ptr<FilterCriteria> m_filter;
    std::int32_t m_toolBarHeight = 28;
    QPointer<ToolBar> m_toolBar;
    QPointer<QDateEdit> m_datePicker;
    bool m_loaded = false;
    // Why the last read failed; none after a read that worked.
    std::optional<AutomationException> m_readError;
    // When a read last worked since the last full reload began; 0 for none.
    DATE m_lastRead = 0.0;
    QPointer<QLabel> m_statusLine;
    ListPrintMetrics m_printing;  // measured when a print job starts

    // Timer 1 fired: reads the events of the last day newer than the newest held.
    void onTimer(unsigned id) override;
    // A database notification posted by the sink.
    LRESULT onMessage(unsigned message, WPARAM wParam, LPARAM lParam) override;

protected:
    void onCreate() override;
    void onDestroy() override;
    void onSize(int width, int height) override;
    void onFontChanged() override;

private:
    TypeSettings& typeSettingsAt(std::int16_t type);
    const TypeSettings& typeSettingsAt(std::int16_t type) const;
    // After a property write: modified and, unless id is 0, notify id.
    void changed(DISPID id);
    void readNotifyMode();
    // Now less MaximumAge, rounded down to midnight.
    DATE ageCutoff() const;
    void AddDesignSamples();
    // The reload's work while the list exists: empties it, reads and shows the events.
    void ReloadIntoList();
    // ReadEvents, noting whether it worked (m_readError, m_lastRead).
    void ReadEventsNoting(DATE since, bool insertIntoView);
    // Shows StatusText in the status line, or hides the line without one.
    void UpdateStatusLine();
    // Modified, notify 13, re-sort the items and show the arrows.
    void SortChanged();
    void CreateToolBar();
    void DestroyToolBar();
    // Places the toolbar, the date picker and the list for the client size and fits the columns.
    void LayoutWindow(int cx, int cy);
    void FitColumns(int cx);
    // The list draws its items again with the present settings: it asks for
    // their texts, colours and images only when it draws. A new time format
    // also gives the time column the width its widest time needs.
    void RedrawItems(bool timeFormatChanged = false);
    // The width a time cell needs for the widest time the time format writes.
    int TimeColumnWidth() const;
    void ApplyFont();
    void OnListClick();
    void OnListDoubleClick();
    void OnFilterChanged();
    void OpenDetails();

    // What one read of events has learned of the datapoints it met. A read
    // takes the database at one moment, so each datapoint's membership, its
    // texts and the expansions of formats that name nothing but the datapoint
    // are asked once per read, not once per event, and its events share those
    // texts; outside a read (null) every question goes to the database.
    struct ReadDatapoint {
        ComPtr<IDatapoint> object;  // null: not in the group
        std::optional<SharedText> text, name;
        std::array<std::optional<SharedText>, kEventTypeCount> eventTexts, texts;  // by event type
    };
    struct Read {
        std::unordered_map<std::int32_t, ReadDatapoint> datapoints;
        // By event type: whether the event format and the text format name nothing but the datapoint.
        std::array<bool, kEventTypeCount> eventTextOfDatapoint{}, textOfDatapoint{};
    };
    Read* m_read = nullptr;
    // The datapoint's Text (or Name).
    SharedText datapointText(std::int32_t datapointId, IDatapoint& datapoint, bool name);
    // The expansion of a type's event format (or text format) for the event at the cursor.
    SharedText expandedText(IAlarmEvent& cursor, std::int32_t datapointId, std::size_t type, bool eventFormat);

    ConnectionPoint m_eventPoint;
    PersistFileImpl m_persistFile{*this, alarmlistids::CLSID_TaroxAlarmList};
    std::function<DATE()> m_clock;
    std::unique_ptr<AlarmListItems> m_listItems;
};
