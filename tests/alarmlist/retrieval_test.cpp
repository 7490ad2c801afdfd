// Reading alarm events into the list, against real process databases, and
// against a scripted cursor where the database must misbehave.

#include "alarmlisttest.h"

#include <QKeyEvent>
#include <QTemporaryDir>

#include "alarmlist/alarmlistids.h"
#include "database/dispids.h"
#include "platform/framework/olemessagefilter.h"
#include "procdb/database.h"
#include "procdb/datapoint.h"
#include "procdb/faults.h"
#include "procdb/simulator.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"
#include "scripteddatabase.h"
#include "platform/automation/callbacksink.h"


// A process database of its own with datapoints in groups and events at chosen times.
class AlarmListPlantTest : public AlarmListTest {
protected:
    // Five datapoints, ids 1 to 5, in the order listed. Only DP1 is in "Boiler" exactly. DP2 to
    // DP5 differ by letter case, a trailing blank, another group and no group.
    AlarmListPlantTest()
    {
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
            procdb::addAlarmGroup(c, "Boiler", "Kessel");
            const std::pair<const char*, const char*> points[] = {
                {"Boiler", "Kesseltemperatur"}, {"boiler", "lower case"}, {"Boiler ", "trailing blank"},
                {"TankFarm", "Tank"}, {"", "no group"}};
            std::int32_t id = 1;
            for (const auto& [group, text] : points) {
                procdb::DatapointDef d;
                d.id = id;
                d.name = "DP" + std::to_string(id++);
                d.text = text;
                d.alarmGroup = group;
                procdb::addDatapoint(c, d);
            }
        });
    }
    // The fault singleton outlives the fixture, so armed faults are cleared for the next test.
    ~AlarmListPlantTest() override { procdb::Faults::instance().clear(); }

    // Adds an event and returns its identifier.
    std::u16string addEvent(DATE time, std::int32_t datapoint, std::int32_t value, char16_t state,
                            std::int16_t kind = EVENT_AlarmValueChange)
    {
        // Inserts the event and sets the datapoint's current alarm value and state to match. It
        // returns the event's identifier in the form the list holds it.
        return procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
            const auto id = procdb::insertAlarmEvent(c, {kind, instantOf(time), datapoint, value, state, "op", "checked"});
            procdb::setAlarm(c, datapoint, value, state);
            return procdb::eventIdentifier(id);
        });
    }
    // Putting Database starts a full reload at once, as the tests check m_events right after the
    // call.
    void useDatabase() { put(u"Database", Variant(database.as<IDispatch>())); }
    std::vector<std::int32_t> heldDatapoints() const
    {
        std::vector<std::int32_t> ids;
        for (const auto& e : ctrl->m_events) ids.push_back(e.datapointId);
        return ids;
    }
    const AlarmListEvent* heldEvent(const std::u16string& id) const
    {
        // A linear search of the held events. It returns null when the identifier is not held.
        for (const auto& e : ctrl->m_events)
            if (e.id.view() == id) return &e;
        return nullptr;
    }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the database object goes before the temporary
    // directory that holds its file.
    ComPtr<procdb::Database> database;
};

TEST_F(AlarmListPlantTest, AnEmptyDatabaseLeavesTheListEmptyAndStartsTheTimer)
{
    useDatabase();
    EXPECT_TRUE(ctrl->m_events.empty());
    EXPECT_TRUE(ctrl->timerRunning(CTaroxAlarmListCtrl::TIMER_READ));
    EXPECT_TRUE(ctrl->m_loaded);
    EXPECT_EQ(get(u"AnyAlarmPending"), Variant(false));
    // Even an empty reload clears the view once and rebuilds it once.
    EXPECT_EQ(view.deletes, 1);
    EXPECT_EQ(view.rebuilds, 1);
}

TEST_F(AlarmListPlantTest, WithoutTheListViewNothingIsRead)
{
    addEvent(clock - 0.1, 1, 1, u'A');
    // With no list view attached, putting Database reads nothing and does not start the timer.
    ctrl->attachListView(nullptr);
    useDatabase();
    EXPECT_TRUE(ctrl->m_events.empty());
    EXPECT_FALSE(ctrl->timerRunning(CTaroxAlarmListCtrl::TIMER_READ));
}

TEST_F(AlarmListPlantTest, GroupMembershipIsTheExactNameAndRejectionsAreCached)
{
    // The times rise 1e-4 days per datapoint, so the held order is datapoint 1 to 5.
    for (std::int32_t dp = 1; dp <= 5; ++dp) addEvent(clock - 0.1 + dp * 1e-4, dp, 1, u'A');
    useDatabase();
    EXPECT_EQ(heldDatapoints(), (std::vector<std::int32_t>{1, 2, 3, 4, 5})) << "an empty group lists every group";
    EXPECT_TRUE(ctrl->m_rejectedDatapoints.empty());

    put(u"AlarmGroup", Variant(u"Boiler"));
    EXPECT_EQ(heldDatapoints(), std::vector<std::int32_t>{1});
    EXPECT_EQ(ctrl->m_rejectedDatapoints, (std::set<std::int32_t>{2, 3, 4, 5}))
        << "letter case, a trailing blank, another group and no group all differ";

    // A rejected datapoint is not asked again, even after its group changed in the database.
    procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) { c.exec("UPDATE Datapoint SET AlarmGroup = 'Boiler'"); });
    // All datapoints are now "Boiler" in the database. BelongsToGroup(2) answers false from the
    // rejection cache without a lookup, so the single armed fault is left for the lookup of
    // datapoint 1.
    procdb::Faults::instance().arm("Database.Datapoint", 1, E_FAIL);
    EXPECT_FALSE(ctrl->BelongsToGroup(2));
    EXPECT_EQ(errorOf([&] { ctrl->BelongsToGroup(1); }), E_FAIL) << "a member is asked every time";
    ctrl->Refresh();
    EXPECT_EQ(heldDatapoints(), std::vector<std::int32_t>{1});

    // Putting the same group again clears the cache, so the changed groups are read and all five
    // datapoints are held.
    put(u"AlarmGroup", Variant(u"Boiler"));
    EXPECT_EQ(heldDatapoints(), (std::vector<std::int32_t>{1, 2, 3, 4, 5})) << "putting the group empties the cache";
}

TEST_F(AlarmListPlantTest, AFullReloadReachesBackToMidnightOfTheDayMaximumAgeGives)
{
    // Now is 13 December, 10:30; MaximumAge 1.0 reaches back to 12 December, 00:00.
    addEvent(makeDate(2026, 12, 11, 23, 59, 59), 1, 1, u'A');
    // The window is inclusive at midnight: the event at 12 December 00:00 is held, while the one a
    // second earlier is not.
    const auto atMidnight = addEvent(makeDate(2026, 12, 12), 1, 0, u'N');
    const auto morning = addEvent(makeDate(2026, 12, 12, 8, 0, 0), 1, -1, u'A');
    const auto today = addEvent(makeDate(2026, 12, 13, 10, 0, 0), 4, 1, u'A', EVENT_AlarmValueChange);
    procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
        procdb::insertAlarmEvent(c, {260, instantOf(clock - 0.01), 1, 0, u'N', {}, {}});  // another kind: skipped
    });
    useDatabase();
    EXPECT_EQ(heldIds(), (std::vector<std::u16string>{atMidnight, morning, today}));

    // A MaximumAge of 0 keeps only events from today's midnight on, so only the 10:00 event
    // remains.
    put(u"MaximumAge", Variant::fromDate(0.0));
    EXPECT_EQ(heldIds(), std::vector<std::u16string>{today}) << "0 days: since today's midnight";
}

TEST_F(AlarmListPlantTest, EventsCarryTheirTypeTextsAndAcknowledgements)
{
    const auto came = addEvent(clock - 0.02, 1, 0x10001, u'A');  // only the low 16 bits count
    useDatabase();
    const AlarmListEvent* e = heldEvent(came);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, EVENT_AlarmValueChange);
    EXPECT_EQ(e->alarmValue, 1);
    EXPECT_EQ(e->alarmState, u'A');
    EXPECT_EQ(e->datapointId, 1);
    EXPECT_TRUE(e->time.valid);
    EXPECT_NEAR(e->time.value, clock - 0.02, 1e-9);
    // With the default formats, an alarm-value change in state 'A' reads "Gekommen", and the text
    // is the datapoint's text.
    EXPECT_EQ(e->eventText.view(), u"Gekommen");
    EXPECT_EQ(e->text.view(), u"Kesseltemperatur");

    // The operator acknowledges; the timer's read brings the acknowledgement.
    ASSERT_EQ(database->datapointById(1)->Acknowledge(u"Ventil geprüft"), S_OK);
    // The acknowledgement arrives as a new event of its own, with state 'Q', on the next timer
    // read.
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    ASSERT_EQ(ctrl->m_events.size(), 2u);
    const AlarmListEvent& ack = ctrl->m_events.back();
    EXPECT_EQ(ack.kind, EVENT_Acknowledgement);
    EXPECT_EQ(ack.alarmState, u'Q');
    EXPECT_EQ(ack.eventText.view(), u"Quittiert " + toUtf16(database->userName()) + u": Ventil geprüft");
    EXPECT_EQ(ack.text.view(), u"Kesseltemperatur");
    // Only timer reads insert single rows into the view. A full reload rebuilds it instead.
    EXPECT_EQ(view.inserted, std::vector<std::u16string>{std::u16string(ack.id.view())}) << "timer reads insert into the view";
    EXPECT_TRUE(ctrl->timerRunning(CTaroxAlarmListCtrl::TIMER_READ));

    // An empty event format leaves the event column null; an empty text falls back to the text, then the name.
    put(u"EventFormat", Variant(u""), {Variant(std::int16_t{2})});
    // Index 2 is the type the coming alarm uses, as the expectations below show. The unknown macro
    // expands to an empty text, so the datapoint's text is used, and with that emptied too, its
    // name DP1.
    put(u"TextFormat", Variant(u"$(Missing)"), {Variant(std::int16_t{2})});
    procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) { c.exec("UPDATE Datapoint SET Text = '' WHERE DatapointID = 1"); });
    ctrl->Refresh();
    e = heldEvent(came);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->eventText.isNull());
    EXPECT_EQ(e->text.view(), u"DP1");
}

TEST_F(AlarmListPlantTest, AReadAsksEachDatapointOnceAndItsEventsShareTheTexts)
{
    const auto first = addEvent(clock - 0.03, 1, 1, u'A');
    const auto second = addEvent(clock - 0.02, 1, 2, u'A');
    useDatabase();
    const AlarmListEvent* a = heldEvent(first);
    const AlarmListEvent* b = heldEvent(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->text.view(), u"Kesseltemperatur");
    // Equal data pointers show the two events share one buffer and do not each hold a copy.
    EXPECT_EQ(a->text.view().data(), b->text.view().data()) << "one buffer for the datapoint's text";
    EXPECT_EQ(a->eventText.view().data(), b->eventText.view().data()) << "one buffer for a format without macros";

    // A format that names the event itself is expanded for each event.
    put(u"TextFormat", Variant(u"$(Datapoint.Text)/$(AlarmValue)"), {Variant(std::int16_t{2})});
    // Because the format names the event's own alarm value, it is expanded once per event and no
    // longer shared.
    ctrl->Refresh();
    EXPECT_EQ(heldEvent(first)->text.view(), u"Kesseltemperatur/1");
    EXPECT_EQ(heldEvent(second)->text.view(), u"Kesseltemperatur/2");

    // The next read asks the database again.
    procdb::sqliteOf(database->storage()).with(
        [](procdb::Connection& c) { c.exec("UPDATE Datapoint SET Text = 'Vorlauf' WHERE DatapointID = 1"); });
    // After the datapoint's text changes in the database, a new read fetches it again. Events
    // already held keep the text they were read with.
    const auto third = addEvent(clock - 0.01, 1, 3, u'A');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    ASSERT_TRUE(heldEvent(third));
    EXPECT_EQ(heldEvent(third)->text.view(), u"Vorlauf/3");
    EXPECT_EQ(heldEvent(second)->text.view(), u"Kesseltemperatur/2");
}

TEST_F(AlarmListPlantTest, NewAlarmFiresOnlyForReadsAfterTheReload)
{
    addEvent(clock - 0.2, 1, 1, u'A');
    std::vector<std::u16string> alarms;
    // The sink records the "ID" property of the first argument for DISPID 1 only and ignores any
    // other event.
    auto sink = makeComObject<CallbackSink>(alarmlistids::DIID_DTaroxAlarmListEvents, [&](DISPID id, DISPPARAMS& p) {
        if (id != 1) return;
        // The cursor stands on the new event while the handler runs.
        DispatchDriver alarm(ComPtr<IDispatch>(p.rgvarg[0].pdispVal()));
        alarms.push_back(alarm.getProperty(alarm.idOfName(u"ID")).bstrVal());
    });
    ComPtr<IConnectionPoint> point;
    ctrl->FindConnectionPoint(alarmlistids::DIID_DTaroxAlarmListEvents, point.put());
    std::uint32_t sinkCookie = 0;
    point->Advise(sink.get(), &sinkCookie);
    useDatabase();
    EXPECT_TRUE(alarms.empty()) << "never during a full reload";

    view.hides = true;  // the view showing it or not does not matter
    // A coming alarm on datapoint 4 and its going event are read in one timer read, and only the
    // coming one fires.
    const auto newer = addEvent(clock - 0.1, 4, 1, u'A');
    addEvent(clock - 0.05, 4, 0, u'N');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(alarms, std::vector<std::u16string>{newer});
    point->Unadvise(sinkCookie);
}

TEST_F(AlarmListPlantTest, TheTimerReadsOnlyEventsNewerThanTheNewestHeldAndOfTheLastDay)
{
    // A MaximumAge of 5 days lets the full reload take the event from 3 days ago. The timer's read
    // reaches back only one day.
    put(u"MaximumAge", Variant::fromDate(5.0));
    const auto held = addEvent(clock - 3.0, 1, 1, u'A');
    useDatabase();
    ASSERT_EQ(heldIds(), std::vector<std::u16string>{held});
    // Newer by identifier but older than a day: the timer stops there.
    addEvent(clock - 1.5, 1, 0, u'N');
    const auto recent = addEvent(clock - 0.5, 1, 1, u'A');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(heldIds(), (std::vector<std::u16string>{held, recent}));
    // A second read with nothing newer than the newest held event adds nothing.
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(heldIds().size(), 2u) << "nothing new: nothing read";
}

TEST_F(AlarmListPlantTest, AnyAlarmPendingIsAnnouncedWhenItChanges)
{
    useDatabase();
    // Only changes of AnyAlarmPending are recorded, each as one DISPID 20 entry.
    ChangeRecorder& changes = recordChanges();
    addEvent(clock - 0.3, 1, 1, u'A');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(get(u"AnyAlarmPending"), Variant(true));
    EXPECT_EQ(changes.changes, std::vector<DISPID>{20});
    addEvent(clock - 0.2, 4, 1, u'A');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(changes.changes, std::vector<DISPID>{20}) << "still pending: no change";
    addEvent(clock - 0.1, 1, 0, u'N');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(get(u"AnyAlarmPending"), Variant(true)) << "datapoint 4 is still active";
    addEvent(clock - 0.05, 4, 0, u'N');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    // With datapoint 1 and datapoint 4 both gone, no datapoint's newest event is active, so the
    // value changes back and a second 20 is recorded.
    EXPECT_EQ(get(u"AnyAlarmPending"), Variant(false)) << "the newest event of each datapoint counts";
    EXPECT_EQ(changes.changes, (std::vector<DISPID>{20, 20}));
}

TEST_F(AlarmListPlantTest, OldEventsArePrunedFromTwoHundredHeldEventsOn)
{
    useDatabase();
    for (const std::size_t held : {199u, 200u}) {
        SCOPED_TRACE(held);
        // Each pass starts from the same clock and an empty event table.
        clock = makeDate(2026, 12, 13, 10, 30, 0);
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) { c.exec("DELETE FROM AlarmEvent"); });
        // One event short of the count, from 11 December 22:30 on, 1.44 minutes apart.
        for (std::size_t i = 0; i + 1 < held; ++i) addEvent(clock - 1.5 + static_cast<double>(i) * 1e-3, 1, 0, u'N');
        put(u"MaximumAge", Variant::fromDate(2.0));
        ASSERT_EQ(ctrl->m_events.size(), held - 1);
        ctrl->m_maximumAge = 1.0;  // as the date picker sets it, without a reload
        // The counter is reset so that only a rebuild caused by pruning is counted.
        view.rebuilds = 0;
        addEvent(clock - 0.1, 1, 1, u'A');
        ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
        // The cutoff is yesterday's midnight, 12 December 00:00 = clock - 1.4375: 63 events lie before it.
        const bool pruned = held >= 200;
        EXPECT_EQ(ctrl->m_events.size(), pruned ? held - 63 : held);
        EXPECT_EQ(view.rebuilds, pruned ? 1 : 0);
        if (pruned) {
            EXPECT_GE(ctrl->m_events.front().time.value, clock - 1.4375);
        }
    }
}

TEST_F(AlarmListPlantTest, DesignModeShowsFourSamplesWithUnexpandedFormats)
{
    // In design mode, Refresh ignores any database and holds four sample events. They have
    // identifiers "1" to "4", datapoint 0 and unexpanded formats, and no read timer runs.
    ctrl->setAmbientUserMode(false);
    ctrl->Refresh();
    ASSERT_EQ(heldIds(), (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
    const std::pair<const char16_t*, std::uint16_t> expected[] = {
        {u"Quittiert $(User): $(Comment)", u'Q'}, {u"Gegangen", u'N'}, {u"Gekommen", u'A'}, {u"Gekommen", u'A'}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ctrl->m_events[i].eventText.view(), expected[i].first);
        EXPECT_EQ(ctrl->m_events[i].text.view(), u"$(Datapoint.Text)");
        EXPECT_EQ(ctrl->m_events[i].alarmState, expected[i].second);
        EXPECT_EQ(ctrl->m_events[i].datapointId, 0);
    }
    EXPECT_NEAR(ctrl->m_events[0].time.value, clock - 0.01, 1e-9);
    EXPECT_NEAR(ctrl->m_events[1].time.value, clock - 0.08, 1e-9);
    EXPECT_EQ(get(u"AnyAlarmPending"), Variant(true));
    EXPECT_FALSE(ctrl->timerRunning(CTaroxAlarmListCtrl::TIMER_READ));

    // Back in user mode with no database, Refresh leaves no samples.
    ctrl->setAmbientUserMode(true);
    ctrl->Refresh();
    EXPECT_TRUE(ctrl->m_events.empty()) << "no samples in user mode";
}

TEST_F(AlarmListTest, AnEqualIdentifierIsIgnoredInOneReadAndInALaterOne)
{
    auto scripted = makeComObject<ScriptedDatabase>();
    // The rows come newest first and include "0002" twice. The list holds them oldest first,
    // keeping only the first "0002" it reads, the one at clock − 0.2.
    scripted->rows = {{u"0003", clock - 0.1}, {u"0002", clock - 0.2}, {u"0002", clock - 0.3}, {u"0001", clock - 0.4}};
    put(u"Database", Variant(static_cast<IDispatch*>(scripted.get())));
    EXPECT_EQ(heldIds(), (std::vector<std::u16string>{u"0001", u"0002", u"0003"}));
    EXPECT_NEAR(ctrl->m_events[1].time.value, clock - 0.2, 1e-9) << "the first of the two stays";
    EXPECT_EQ(ctrl->m_events[1].text.view(), u"Pumpe") << "no macro resolves: the datapoint's text";
    // AddEvent returns -1 for an identifier already held and does not touch the view.
    EXPECT_EQ(ctrl->AddEvent(ctrl->m_events[2], true), -1) << "an event held already";
    EXPECT_TRUE(view.inserted.empty());
}

TEST_F(AlarmListTest, EscapeEndsARead)
{
    auto scripted = makeComObject<ScriptedDatabase>();
    for (int i = 9; i >= 0; --i) scripted->rows.push_back({u"000" + std::u16string(1, u'0' + i), clock - 0.5 + i * 0.01});
    // Escape is pressed while the cursor moves to row 2, after three rows have been read, so the
    // read stops there.
    scripted->onMove = [&](std::size_t row) {
        if (row != 2) return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(ctrl->window(), &press);
    };
    put(u"Database", Variant(static_cast<IDispatch*>(scripted.get())));
    EXPECT_EQ(heldIds(), (std::vector<std::u16string>{u"0007", u"0008", u"0009"})) << "stopped before the fourth";
    // The key is released before reading again. With the hook cleared, Refresh then reads all ten
    // rows.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(ctrl->window(), &release);
    scripted->onMove = nullptr;
    ctrl->Refresh();
    EXPECT_EQ(ctrl->m_events.size(), 10u);
}

TEST_F(AlarmListPlantTest, AReadRestoresTheMessageFilterAndKeepsWhatItReadWhenTheDatabaseFails)
{
    OleMessageFilter filter;
    // The sink samples the thread's message filter while an event fires in the middle of a read.
    // The checks after each read show whether the filter was restored.
    setThreadMessageFilter(&filter);
    for (int i = 0; i < 5; ++i) addEvent(clock - 0.5 + i * 0.01, 1, 1, u'A');
    bool busyDuringRead = true;
    std::chrono::milliseconds delayDuringRead{};
    auto sink = makeComObject<CallbackSink>(alarmlistids::DIID_DTaroxAlarmListEvents, [&](DISPID, DISPPARAMS&) {
        busyDuringRead = filter.isBusyDialogEnabled();
        delayDuringRead = filter.messagePendingDelay();
    });
    ComPtr<IConnectionPoint> point;
    ctrl->FindConnectionPoint(alarmlistids::DIID_DTaroxAlarmListEvents, point.put());
    std::uint32_t sinkCookie = 0;
    point->Advise(sink.get(), &sinkCookie);

    // The third event's time fails: two are kept, the error is discarded, the timer runs.
    procdb::Faults::instance().arm("AlarmEvent.Time", 5, E_FAIL);
    // A full reload through put swallows the read error. The events read before the failure stay
    // held.
    useDatabase();
    EXPECT_EQ(ctrl->m_events.size(), 2u);
    EXPECT_TRUE(ctrl->timerRunning(CTaroxAlarmListCtrl::TIMER_READ));
    EXPECT_TRUE(filter.isBusyDialogEnabled());
    // After the failed read the filter is back at its own settings: busy dialog on and a 5000 ms
    // delay.
    EXPECT_EQ(filter.messagePendingDelay(), std::chrono::milliseconds(5000));

    // A failing datapoint lookup ends the read as well, raised to the caller.
    addEvent(clock - 0.1, 4, 1, u'A');
    procdb::Faults::instance().arm("Database.Datapoint", 1, E_ACCESSDENIED);
    // Called directly, ReadEvents raises the lookup's error to the caller and still restores the
    // filter.
    EXPECT_EQ(errorOf([&] { ctrl->ReadEvents(clock - 1.0, true); }), E_ACCESSDENIED);
    EXPECT_TRUE(filter.isBusyDialogEnabled());

    // A read that succeeds runs with the busy dialog off and a delay of 20 s, and restores them.
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    // The timer read fires the new alarm on datapoint 4, which lets the sink sample the filter
    // during a read that works.
    EXPECT_EQ(ctrl->m_events.size(), 3u);
    EXPECT_FALSE(busyDuringRead);
    EXPECT_EQ(delayDuringRead, std::chrono::milliseconds(20000));
    EXPECT_TRUE(filter.isBusyDialogEnabled());
    EXPECT_EQ(filter.messagePendingDelay(), std::chrono::milliseconds(5000));
    point->Unadvise(sinkCookie);
    setThreadMessageFilter(nullptr);
}

TEST(AlarmListDemoPlant, EveryGroupListsTheSimulatorsAlarmsOfItsOwnDatapoints)
{
    ensureApplication();
    FreshRegistry registry;
    QTemporaryDir dir;
    auto database = procdb::Database::create(dir.filePath("demo.db").toStdString());
    procdb::installPlant(*database, procdb::demoPlant());
    procdb::Simulator simulator(database, procdb::demoPlant());
    const std::int64_t end = procdb::currentSecond();
    // The simulator runs the 86400 seconds up to now, so MaximumAge 2.0 covers everything it
    // wrote.
    simulator.setLastSecond(end - 86400);
    simulator.advanceTo(end, false);

    auto ctrl = makeComObject<CTaroxAlarmListCtrl>();
    ctrl->createWindow(nullptr, QRect(0, 0, 400, 300));
    RecordingListView view;
    ctrl->attachListView(&view);
    ctrl->SetMaximumAge({2.0});
    ctrl->SetDatabase(database.as<IDispatch>());
    const std::size_t all = ctrl->m_events.size();
    std::size_t sum = 0;
    for (const auto& group : procdb::demoPlant().alarmGroups) {
        SCOPED_TRACE(group);
        ctrl->SetAlarmGroup(group);
        ASSERT_FALSE(ctrl->m_events.empty());
        bool came = false;
        for (const auto& e : ctrl->m_events) {
            // Datapoint ids are the 1-based positions of the points in the demo plant.
            const auto& point = procdb::demoPlant().points.at(static_cast<std::size_t>(e.datapointId - 1));
            EXPECT_EQ(point.definition.alarmGroup, group);
            EXPECT_EQ(e.text.view(), toUtf16(point.definition.text));
            came = came || (e.kind == EVENT_AlarmValueChange && e.alarmValue != 0 && e.alarmState == u'A');
        }
        EXPECT_TRUE(came) << "a coming alarm";
        sum += ctrl->m_events.size();
    }
    // Each group's events belong to its own datapoints, and the counts add up to the unfiltered
    // count, so each event falls in exactly one group.
    EXPECT_EQ(sum, all) << "the groups share out every event";
    // The view is detached before it goes out of scope, which happens before ctrl is released, so
    // the control keeps no pointer to it.
    ctrl->attachListView(nullptr);
}
