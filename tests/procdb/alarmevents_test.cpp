// The alarm event cursor, acknowledgement and notifications from the simulator thread.

#include <QDateTime>

#include "database/databasecalls.h"
#include "database/dispids.h"
#include "demodatabase.h"
#include "eventsink.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/connectionpoint.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/automation/oledate.h"
#include "procdb/datapoint.h"

namespace {

// Returns the database's event cursor as IAlarmEvent; the tests treat its first position as the
// newest event.
ComPtr<IAlarmEvent> cursorOf(procdb::Database& db)
{
    ComPtr<IDispatch> cursor;
    EXPECT_EQ(db.get_AlarmEvents(cursor.put()), S_OK);
    return cursor.as<IAlarmEvent>();
}

// Writes alarm events and their datapoints' alarm values and states, as the simulator does.
void writeAlarms(procdb::Database& db, std::vector<procdb::AlarmEventRecord> alarms)
{
    procdb::SimulationBatch batch;
    batch.alarms = std::move(alarms);
    // Only alarms are set in the batch, and db.nextBatch() supplies the batch number that
    // writeSimulation stores with it.
    db.storage().writeSimulation(batch, db.nextBatch());
}

// An active alarm of the demo database, made so by the test.
std::int32_t raiseAlarm(procdb::Database& db, std::int32_t id)
{
    // A value change to alarm value 1 with state 'A', which makes the datapoint acknowledgeable.
    writeAlarms(db, {{EVENT_AlarmValueChange, currentInstant(), id, 1, u'A', {}, {}}});
    return id;
}

}  // namespace

TEST_P(procdbPlant, CursorWalksAllEventsFromTheNewestAcrossPages)
{
    // The number of events already in the database, so that the walk below can account for each
    // one.
    const auto expected = database->storage().summary().alarmEvents;
    ASSERT_GT(expected, 0);
    // Enough events that the walk crosses several pages.
    std::vector<procdb::AlarmEventRecord> events;
    for (int i = 0; i < 600; ++i)
        events.push_back({EVENT_AlarmValueChange, instantOf(50000.0 + i * 1e-4), 1 + i % 20, i % 3 - 1, u'N', {}, {}});
    writeAlarms(*database, events);
    auto cursor = cursorOf(*database);
    std::u16string previous;
    std::int64_t count = 0;
    HRESULT moved = S_OK;
    // The current event is read before each move, so the newest one is counted and the loop ends
    // on the first MoveNext that is not S_OK.
    do {
        BSTR id;
        ASSERT_EQ(cursor->get_ID(&id), S_OK);
        if (count) {
            // IDs are twelve-digit, zero-padded strings, so string order matches numeric order and
            // decreasing IDs mean older events.
            EXPECT_LT(id, previous) << "each move goes to an older event";
        }
        previous = id;
        std::int16_t kind = 0;
        ASSERT_EQ(cursor->get_Kind(&kind), S_OK);
        EXPECT_TRUE(kind == EVENT_AlarmValueChange || kind == EVENT_Acknowledgement);
        ++count;
    } while ((moved = cursor->MoveNext()) == S_OK);
    EXPECT_EQ(moved, S_FALSE);
    // Every event is met exactly once across the page boundaries.
    EXPECT_EQ(count, expected + 600);
    BSTR past;
    ASSERT_EQ(cursor->get_ID(&past), S_OK);
    // Past the end, ID reads as empty, Time fails with E_UNEXPECTED, and further moves keep
    // returning S_FALSE.
    EXPECT_TRUE(past.empty()) << "empty past the end";
    DATE time;
    EXPECT_EQ(cursor->get_Time(&time), E_UNEXPECTED);
    EXPECT_EQ(cursor->MoveNext(), S_FALSE);
}

TEST_P(procdbPlant, AcknowledgementWritesAnEventSetsQAndNotifies)
{
    auto sink = makeComObject<RecordingSink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(database->FindConnectionPoint(IDatabaseEvents::iid, point.put()), S_OK);
    std::uint32_t cookie = 0;
    // The cookie from Advise is what Unadvise takes at the end of the test.
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);

    const std::int32_t id = raiseAlarm(*database, 3);
    auto dp = database->datapointById(id);
    // The newline stays part of the comment, as the readback below shows.
    ASSERT_EQ(dp->Acknowledge(u"Pump checked\nby hand"), S_OK);
    char16_t state = 0;
    ASSERT_EQ(dp->get_AlarmState(&state), S_OK);
    EXPECT_EQ(state, u'Q');
    // The state is now 'Q', so a second acknowledgement is refused.
    EXPECT_EQ(dp->Acknowledge(u"again"), E_FAIL) << "only an active, unacknowledged alarm is acknowledged";

    // The single-change notification, on the acknowledging thread.
    ASSERT_TRUE(sink->waitFor([&](const RecordingSink::Call& c) { return c.id == dbdisp::Events_PropertyChanged; }));
    const auto calls = sink->calls();
    // Writing the alarm through storage raised no call of its own: only the acknowledgement
    // notified, with one change.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].changes, (std::vector<std::pair<std::int16_t, std::int32_t>>{{PROP_AlarmState, id}}));

    // The newest event is the acknowledgement, with user and comment by name.
    auto cursor = cursorOf(*database);
    std::int16_t kind = 0;
    char16_t eventState = 0;
    std::int32_t eventDatapoint = 0, value = 0;
    // These results are not checked; the zero starting values make the expectations below fail if
    // a getter wrote nothing.
    cursor->get_Kind(&kind);
    cursor->get_AlarmState(&eventState);
    cursor->get_DatapointID(&eventDatapoint);
    cursor->get_AlarmValue(&value);
    EXPECT_EQ(kind, EVENT_Acknowledgement);
    EXPECT_EQ(eventState, u'Q');
    EXPECT_EQ(eventDatapoint, id);
    // The acknowledgement event keeps the alarm value 1 that was raised.
    EXPECT_EQ(value, 1);
    DispatchDriver late(cursor.as<IDispatch>());
    // Asked by the name "comment" here and "Comment" below, because lookup ignores letter case.
    EXPECT_EQ(late.getProperty(late.idOfName(u"comment")), Variant(u"Pump checked\nby hand"));
    // The user is the database's user name turned into a string by Variant::fromAnsi.
    EXPECT_EQ(late.getProperty(late.idOfName(u"User")), Variant::fromAnsi(database->userName()));
    EXPECT_FALSE(database->userName().empty());
    EXPECT_EQ(late.getProperty(late.idOfName(u"Kind")), Variant(std::int16_t{259}));
    EXPECT_EQ(late.getProperty(late.idOfName(u"AlarmState")), Variant(u"Q"));
    EXPECT_EQ(late.getProperty(late.idOfName(u"ID")).vt(), VT_BSTR);
    EXPECT_EQ(late.getProperty(late.idOfName(u"Time")).vt(), VT_DATE);
    EXPECT_EQ(late.getProperty(late.idOfName(u"AlarmValue")), Variant(std::int32_t{1}));

    // "Datapoint" is the datapoint object, itself answering by name.
    const Variant datapoint = late.getProperty(late.idOfName(u"Datapoint"));
    ASSERT_EQ(datapoint.vt(), VT_DISPATCH);
    DispatchDriver dpLate(ComPtr<IDispatch>(datapoint.pdispVal()));
    // Datapoint 3 of the demo plant answers by name as TI103 in the Boiler group.
    EXPECT_EQ(dpLate.getProperty(dpLate.idOfName(u"Name")), Variant(u"TI103"));
    EXPECT_EQ(dpLate.getProperty(dpLate.idOfName(u"Text")), Variant(u"Flue gas temperature"));
    EXPECT_EQ(dpLate.getProperty(dpLate.idOfName(u"AlarmGroup")), Variant(u"Boiler"));

    // A comment is data: quotes and SQL in it are stored as written.
    raiseAlarm(*database, 4);
    const std::u16string hostile = u"'); DELETE FROM AlarmEvent; --";
    ASSERT_EQ(database->datapointById(4)->Acknowledge(hostile), S_OK);
    DispatchDriver newest(cursorOf(*database).as<IDispatch>());
    // The text reads back unchanged as the newest event's comment: it was stored as data, and the
    // events are still there to read.
    EXPECT_EQ(newest.getProperty(newest.idOfName(u"Comment")), Variant(hostile));
    point->Unadvise(cookie);
}

TEST_P(procdbPlant, SimulatorThreadAnnouncesChangesInBatches)
{
    auto sink = makeComObject<RecordingSink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(database->FindConnectionPoint(IDatabaseEvents::iid, point.put()), S_OK);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    procdb::Simulator simulator(database, procdb::demoPlant());
    // Every line the simulator thread reports becomes a test failure.
    simulator.start([](const std::string& line) { ADD_FAILURE() << line; });
    // The four 1-second datapoints change every second: one batch call with arrays.
    const bool batch = sink->waitFor([](const RecordingSink::Call& c) {
        // Waits for one PropertiesChanged call that carries at least four changes.
        return c.id == dbdisp::Events_PropertiesChanged && c.changes.size() >= 4;
    });
    // The simulator is stopped and the sink unadvised before the recorded calls are checked.
    simulator.stop();
    point->Unadvise(cookie);
    ASSERT_TRUE(batch);
    for (const auto& call : sink->calls()) {
        // Each recorded call must come from a thread other than the test's.
        EXPECT_NE(call.thread, std::this_thread::get_id()) << "fired from the simulator thread";
        for (const auto& [prop, id] : call.changes) {
            EXPECT_TRUE(prop == PROP_ActualValue || prop == PROP_AlarmValue || prop == PROP_AlarmState);
            EXPECT_TRUE(id >= 1 && id <= 20);
        }
    }
}

TEST(procdbSimulator, OneChangeGoesOutAsASingleNotification)
{
    // A fresh database with a single datapoint sampled every second; with no excursion, only its
    // actual value changes.
    QTemporaryDir dir;
    auto database = procdb::Database::create(dir.filePath("one.db").toStdString());
    procdb::Plant plant;
    plant.alarmGroups = {"Boiler"};
    plant.points = {procdb::demoPlant().points[0]};
    plant.points[0].definition.samplingInterval = 1;
    plant.points[0].excursion = 0;  // no alarm in this short run
    plant.histories = {{1, "One", 1, {1}}};
    procdb::installPlant(*database, plant);
    auto sink = makeComObject<RecordingSink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(database->FindConnectionPoint(IDatabaseEvents::iid, point.put()), S_OK);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    procdb::Simulator simulator(database, plant);
    simulator.start([](const std::string& line) { ADD_FAILURE() << line; });
    const bool single = sink->waitFor([](const RecordingSink::Call& c) {
        // A single change must arrive as PropertyChanged, not as a one-element batch.
        return c.id == dbdisp::Events_PropertyChanged &&
               c.changes == std::vector<std::pair<std::int16_t, std::int32_t>>{{PROP_ActualValue, 1}};
    });
    simulator.stop();
    EXPECT_TRUE(single);
    EXPECT_NE(sink->calls().front().thread, std::this_thread::get_id());
}

TEST(procdbSimulator, LimitCrossingsWriteEventsAndReturnToNormal)
{
    const auto& fast = procdb::demoPlant().points[4];  // PI201, upward disturbances
    std::int32_t alarm = 0;
    std::vector<std::int32_t> transitions;
    // Walks two excursion periods one step at a time, feeding each alarm value back in and
    // recording only the changes.
    for (std::int64_t s = 0; s < 2 * fast.excursionPeriod; ++s) {
        const std::int32_t next = procdb::nextAlarmValue(fast, procdb::pointValue(fast, s), alarm);
        if (next != alarm) transitions.push_back(next);
        alarm = next;
    }
    // Each disturbance raises the upper alarm once and it clears on its own.
    EXPECT_EQ(transitions, (std::vector<std::int32_t>{1, 0, 1, 0}));
    // The same point and step give the same value every time.
    EXPECT_EQ(procdb::pointValue(fast, 12345), procdb::pointValue(fast, 12345)) << "deterministic";
}

TEST_P(procdbPlant, CursorHandsOutTheEventsDatapointAndRaisesForAMissingOne)
{
    // The event for datapoint 9999 is the newer one, so the cursor starts on a datapoint that does
    // not exist.
    writeAlarms(*database, {{EVENT_AlarmValueChange, instantOf(50000.0), 2, 1, u'A', {}, {}},
                            {EVENT_AlarmValueChange, instantOf(50001.0), 9999, 1, u'A', {}, {}}});
    DispatchDriver late(cursorOf(*database).as<IDispatch>());
    const DISPID datapointId = late.idOfName(u"Datapoint");
    // Reading Datapoint for a missing datapoint throws AutomationException instead of returning an
    // empty value.
    EXPECT_THROW(late.getProperty(datapointId), AutomationException) << "the newest event's datapoint does not exist";
    const std::u16string newestId = late.getProperty(late.idOfName(u"ID")).bstrVal();
    EXPECT_EQ(newestId.size(), 12u) << "identifiers are zero-padded to twelve digits";
    // MoveNext called by name goes to the older event, whose datapoint 2 exists.
    late.invokeMethod(late.idOfName(u"MoveNext"));
    const Variant datapoint = late.getProperty(datapointId);
    ASSERT_EQ(datapoint.vt(), VT_DISPATCH);
    DispatchDriver dpLate(ComPtr<IDispatch>(datapoint.pdispVal()));
    EXPECT_EQ(dpLate.getProperty(dpLate.idOfName(u"DatapointID")), Variant(std::int32_t{2}));
}

TEST_P(procdbPlant, NamesMatchWithoutLetterCase)
{
    DispatchDriver late(cursorOf(*database).as<IDispatch>());
    const DISPID kind = late.idOfName(u"Kind");
    EXPECT_EQ(late.idOfName(u"kIND"), kind);
    // The Kelvin sign matches k after case folding, while the dotless ı below does not match i.
    EXPECT_EQ(late.idOfName(u"\u212Aind"), kind) << "the Kelvin sign folds to k";
    // A prefix, a longer name and a look-alike letter all fail the lookup.
    for (const char16_t* other : {u"Kin", u"Kinds", u"K\u0131nd"})
        EXPECT_THROW(late.idOfName(other), AutomationException) << "a name that only resembles a column";
}
