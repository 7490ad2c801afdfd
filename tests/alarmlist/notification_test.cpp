// The alarm list's database notifications: the sink's answers, the two
// notification modes, reading shortly after an alarm changed, and the worker
// thread's start and end, against a real process database and against a
// relay where the database must misbehave.

#include "alarmlisttest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <malloc.h>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "database/dispids.h"
#include "platform/automation/safearray.h"
#include "platform/registry/regkey.h"
#include "procdb/database.h"
#include "procdb/faults.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"
#include "relaydatabase.h"

using namespace std::chrono_literals;

namespace {

// Dispatches the calling thread's events until pred holds or timeout passes; whether it holds.
bool pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!pred()) {
        if (elapsed.elapsed() >= timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void pump(std::chrono::milliseconds time)
{
    pumpUntil([] { return false; }, time);
}

// Bytes the C library's heap has handed out and not taken back.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

int threadCount() { return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {})); }

}  // namespace

// A process database with two datapoints in group Boiler (1, 2) and two in TankFarm (3, 4).
class NotificationTest : public AlarmListTest {
protected:
    NotificationTest()
    {
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
            procdb::addAlarmGroup(c, "Boiler", "Kessel");
            procdb::addAlarmGroup(c, "TankFarm", "Tanklager");
            for (std::int32_t id = 1; id <= 4; ++id) {
                procdb::DatapointDef d;
                d.id = id;
                d.name = "DP" + std::to_string(id);
                d.text = "Messstelle " + std::to_string(id);
                d.alarmGroup = id <= 2 ? "Boiler" : "TankFarm";
                procdb::addDatapoint(c, d);
            }
        });
        put(u"AlarmGroup", Variant(u"Boiler"));
    }

    // The control of this test, made after the registry's "NotifyInSecondThread" is set (none: removed).
    void useNotifyMode(std::optional<std::uint32_t> value)
    {
        RegKey key;
        ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Brantel\\Tarox\\Tarox\\Settings"), ERROR_SUCCESS);
        if (value) {
            const std::vector<std::uint8_t> bytes{std::uint8_t(*value), std::uint8_t(*value >> 8),
                                                  std::uint8_t(*value >> 16), std::uint8_t(*value >> 24)};
            ASSERT_EQ(key.setValue("NotifyInSecondThread", REG_DWORD, bytes), ERROR_SUCCESS);
        } else
            key.deleteValue("NotifyInSecondThread");
        makeControl();
        put(u"AlarmGroup", Variant(u"Boiler"));
    }
    void useDatabase(const ComPtr<IProcessDatabase>& db) { put(u"Database", Variant(db.as<IDispatch>())); }
    ComPtr<RelayDatabase> relay(bool hasConnectionPoint = true)
    {
        return makeComObject<RelayDatabase>(database.as<IProcessDatabase>(), hasConnectionPoint);
    }
    std::u16string addEvent(DATE time, std::int32_t datapoint)
    {
        return procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
            const auto id = procdb::insertAlarmEvent(c, {EVENT_AlarmValueChange, instantOf(time), datapoint, 1, u'A', {}, {}});
            procdb::setAlarm(c, datapoint, 1, u'A');
            return procdb::eventIdentifier(id);
        });
    }
    void announce(std::int16_t property, std::int32_t datapoint)
    {
        const procdb::PropertyChange change{property, datapoint};
        database->announce({&change, 1});
    }
    HRESULT invokeSink(DISPID id, std::vector<Variant> args, Variant* result = nullptr)
    {
        DISPPARAMS params{args.data(), nullptr, static_cast<std::uint32_t>(args.size()), 0};
        return ctrl->m_xDatabaseEventSink.Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr,
                                                 nullptr);
    }

    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
};

TEST_F(NotificationTest, TheSinkAnswersItsThreeInterfacesAndCountsNoReferences)
{
    auto& sink = ctrl->m_xDatabaseEventSink;
    for (const IID& iid : {IUnknown::iid, IDispatch::iid, IDatabaseEvents::iid}) {
        void* object = nullptr;
        EXPECT_EQ(sink.QueryInterface(iid, &object), S_OK);
        EXPECT_EQ(object, static_cast<IDatabaseEvents*>(&sink));
    }
    void* object = &sink;
    EXPECT_EQ(sink.QueryInterface(IProcessDatabase::iid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(sink.AddRef(), 1u);
    EXPECT_EQ(sink.Release(), 0u);
    std::uint32_t count = 7;
    DISPID id = 0;
    const char16_t* name = u"Name";
    EXPECT_EQ(sink.GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(sink.GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(sink.GetIDsOfNames(GUID_NULL, &name, 1, 0, &id), E_NOTIMPL);
}

// On the control's thread a notification schedules at once, so whether a
// datapoint of the other group was asked about shows in the rejected set.
TEST_F(NotificationTest, InvokeAnswersEachDispatchIdAndDeliversOnlyAlarmChanges)
{
    useNotifyMode(0);
    useDatabase(database.as<IProcessDatabase>());
    const auto i2s = [](std::vector<std::int16_t> v) {
        SafeArray a = SafeArray::vector(VT_I2, static_cast<std::uint32_t>(v.size()));
        std::copy(v.begin(), v.end(), a.data<std::int16_t>().begin());
        return Variant(std::move(a));
    };
    const auto i4s = [](std::vector<std::int32_t> v) {
        SafeArray a = SafeArray::vector(VT_I4, static_cast<std::uint32_t>(v.size()));
        std::copy(v.begin(), v.end(), a.data<std::int32_t>().begin());
        return Variant(std::move(a));
    };
    using I2 = std::int16_t;
    using I4 = std::int32_t;
    struct Case {
        const char* what;
        DISPID id;
        std::vector<Variant> args;  // last argument first, as they arrive
        HRESULT expected;
        std::set<std::int32_t> rejected;
    };
    const Case cases[] = {
        {"alarm value", 1, {Variant(I4{4}), Variant(I2{-3006})}, S_OK, {4}},
        {"alarm state", 1, {Variant(I4{3}), Variant(I2{-3007})}, S_OK, {3}},
        {"actual value", 1, {Variant(I4{4}), Variant(I2{-3002})}, S_OK, {}},
        {"numbers of other types", 1, {Variant(I2{4}), Variant(I4{-3006})}, S_OK, {4}},
        {"not a number", 1, {Variant(u"vier"), Variant(I2{-3006})}, S_OK, {}},
        {"three arguments", 1, {Variant(I4{4}), Variant(I2{-3006}), Variant(I4{0})}, S_OK, {}},
        {"one argument", 1, {Variant(I4{4})}, S_OK, {}},
        {"arrays", 3, {i4s({1, 3, 4}), i2s({-3006, -3002, -3007})}, S_OK, {4}},
        {"datapoints beyond the property ids", 3, {i4s({3, 4}), i2s({-3006})}, S_OK, {3}},
        {"property ids as 32 bits", 3, {i4s({4}), i4s({-3006})}, DISP_E_BADVARTYPE, {}},
        {"single values", 3, {Variant(I4{4}), Variant(I2{-3006})}, DISP_E_BADVARTYPE, {}},
        {"one array", 3, {i4s({4})}, DISP_E_BADVARTYPE, {}},
        {"id 2", 2, {Variant(I4{4}), Variant(I2{-3006})}, DISP_E_MEMBERNOTFOUND, {}},
        {"id 7", 7, {}, DISP_E_MEMBERNOTFOUND, {}},
    };
    for (const Case& c : cases) {
        ctrl->m_rejectedDatapoints.clear();
        Variant result(I4{99});
        EXPECT_EQ(invokeSink(c.id, c.args, &result), c.expected) << c.what;
        EXPECT_TRUE(result.isEmpty()) << c.what << ": the result is cleared";
        EXPECT_EQ(ctrl->m_rejectedDatapoints, c.rejected) << c.what;
    }
    Variant name;
    EXPECT_EQ(invokeSink(0, {}, &name), S_OK);
    EXPECT_EQ(name, Variant(u"AlarmListCtrl"));
    EXPECT_EQ(invokeSink(0, {}), S_OK) << "without a result variant";
}

// Without the registry value the worker connects; with 0 the control's thread does.
TEST_F(NotificationTest, TheRegistryValueChoosesTheThreadThatConnects)
{
    struct Case {
        std::optional<std::uint32_t> value;
        bool worker;
    };
    for (const Case c : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}}) {
        const std::string what = c.value ? "value " + std::to_string(*c.value) : "no value";
        useNotifyMode(c.value);
        const auto db = relay();
        useDatabase(db);
        ASSERT_EQ(db->finders().size(), 1u) << what;
        EXPECT_EQ(db->finders()[0] != std::this_thread::get_id(), c.worker) << what;
        EXPECT_EQ(ctrl->m_notifyThread.started(), c.worker) << what;
        EXPECT_NE(ctrl->m_adviseCookie, 0u) << what;
        EXPECT_TRUE(db->events.hasSinks()) << what;

        // The worker's sink only posts: the datapoint is asked about when the message arrives.
        const Variant args[] = {Variant(std::int16_t{-3006}), Variant(std::int32_t{4})};
        db->events.fire(dbdisp::Events_PropertyChanged, args);
        EXPECT_EQ(ctrl->m_rejectedDatapoints.contains(4), !c.worker) << what;
        EXPECT_TRUE(pumpUntil([&] { return ctrl->m_rejectedDatapoints.contains(4); }, 2000ms)) << what;

        ctrl->destroyWindow();
        EXPECT_FALSE(db->events.hasSinks()) << what;
        EXPECT_FALSE(ctrl->m_notifyThread.started()) << what;
        EXPECT_EQ(ctrl->m_adviseCookie, 0u) << what;
    }
}

// A database may notify from any thread; the control's data is touched only on its own.
TEST_F(NotificationTest, NotificationsFromAnotherThreadReachTheControlThroughItsWindowInBothModes)
{
    for (const std::uint32_t mode : {0u, 1u}) {
        useNotifyMode(mode);
        useDatabase(database.as<IProcessDatabase>());
        std::thread([&] { announce(PROP_AlarmState, 4); }).join();
        EXPECT_TRUE(ctrl->m_rejectedDatapoints.empty()) << mode;
        EXPECT_TRUE(pumpUntil([&] { return ctrl->m_rejectedDatapoints.contains(4); }, 2000ms)) << mode;
    }
}

TEST_F(NotificationTest, ADatapointOfAnotherGroupIsRejectedOnceAndNotAskedAgain)
{
    useNotifyMode(0);
    const auto db = relay();
    useDatabase(db);
    const Variant other[] = {Variant(std::int16_t{-3007}), Variant(std::int32_t{3})};
    db->events.fire(dbdisp::Events_PropertyChanged, other);
    EXPECT_EQ(db->lookups, 1);
    EXPECT_TRUE(ctrl->m_rejectedDatapoints.contains(3));
    db->events.fire(dbdisp::Events_PropertyChanged, other);
    EXPECT_EQ(db->lookups, 1) << "a rejected datapoint is not asked again";

    // A datapoint of the group is asked at every notification.
    const Variant member[] = {Variant(std::int16_t{-3007}), Variant(std::int32_t{1})};
    db->events.fire(dbdisp::Events_PropertyChanged, member);
    db->events.fire(dbdisp::Events_PropertyChanged, member);
    EXPECT_EQ(db->lookups, 3);
    EXPECT_EQ(ctrl->m_rejectedDatapoints, std::set<std::int32_t>{3});

    // With no group every notification schedules without asking.
    put(u"AlarmGroup", Variant(u""));
    db->events.fire(dbdisp::Events_PropertyChanged, other);
    EXPECT_EQ(db->lookups, 3);
}

TEST_F(NotificationTest, AFailingMembershipTestDropsTheNotification)
{
    useNotifyMode(0);
    useDatabase(database.as<IProcessDatabase>());
    procdb::Faults::instance().arm("Database.Datapoint", 1, E_ACCESSDENIED);
    announce(PROP_AlarmValue, 3);
    EXPECT_TRUE(ctrl->m_rejectedDatapoints.empty());
    procdb::Faults::instance().clear();
    announce(PROP_AlarmValue, 3);
    EXPECT_TRUE(ctrl->m_rejectedDatapoints.contains(3));
}

// Each notification restarts the 200 ms wait: an event added before each of
// five notifications 25 ms apart is read in one read, not before 200 ms after
// the last notification.
TEST_F(NotificationTest, NotificationsInQuickSuccessionLeadToOneRead200MillisecondsAfterTheLast)
{
    useDatabase(database.as<IProcessDatabase>());
    ASSERT_TRUE(view.inserted.empty());
    std::vector<std::u16string> added;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 last = 0;
    for (int i = 0; i < 5; ++i) {
        added.push_back(addEvent(clock - 0.01 + i * 0.001, 1 + i % 2));
        announce(PROP_AlarmState, 1 + i % 2);
        last = elapsed.elapsed();
        pump(25ms);
        ASSERT_TRUE(view.inserted.empty()) << "read after notification " << i;
    }
    ASSERT_TRUE(pumpUntil([&] { return !view.inserted.empty(); }, 3000ms));
    const qint64 read = elapsed.elapsed();
    EXPECT_EQ(view.inserted, std::vector<std::u16string>(added.rbegin(), added.rend())) << "all five in one read";
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(read - last, 190);
    EXPECT_TRUE(ctrl->timerRunning(CTaroxAlarmListCtrl::TIMER_READ)) << "the read restarts the timer";
}

TEST_F(NotificationTest, PuttingDatabaseTwiceStopsTheFirstWorkerAndStartsASecond)
{
    const auto first = relay();
    const auto second = relay();
    useDatabase(first);
    ASSERT_TRUE(first->events.hasSinks());
    useDatabase(second);
    EXPECT_FALSE(first->events.hasSinks());
    const auto firstFinders = first->finders();
    ASSERT_EQ(firstFinders.size(), 2u) << "connected and disconnected";
    EXPECT_EQ(firstFinders[0], firstFinders[1]) << "by the first worker";
    EXPECT_NE(firstFinders[0], std::this_thread::get_id());
    ASSERT_TRUE(second->events.hasSinks());
    ASSERT_EQ(second->finders().size(), 1u);
    EXPECT_NE(second->finders()[0], std::this_thread::get_id());
    EXPECT_TRUE(ctrl->m_notifyThread.started());

    const Variant args[] = {Variant(std::int16_t{-3006}), Variant(std::int32_t{4})};
    first->events.fire(dbdisp::Events_PropertyChanged, args);
    pump(50ms);
    EXPECT_TRUE(ctrl->m_rejectedDatapoints.empty()) << "the first database is no longer heard";
    second->events.fire(dbdisp::Events_PropertyChanged, args);
    EXPECT_TRUE(pumpUntil([&] { return ctrl->m_rejectedDatapoints.contains(4); }, 2000ms));

    put(u"Database", Variant());
    EXPECT_FALSE(second->events.hasSinks());
    EXPECT_FALSE(ctrl->m_notifyThread.started());
}

TEST_F(NotificationTest, ADatabaseWithoutTheConnectionPointStillFillsByItsTimer)
{
    for (const std::uint32_t mode : {0u, 1u}) {
        useNotifyMode(mode);
        const auto db = relay(false);
        useDatabase(db);
        EXPECT_EQ(ctrl->m_adviseCookie, 0u) << mode;
        EXPECT_EQ(ctrl->m_notifyThread.started(), mode == 1) << "the worker runs unconnected";
        auto expected = heldIds();
        expected.push_back(addEvent(clock - 0.01, 1));
        ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
        EXPECT_EQ(heldIds(), expected) << mode;
        ctrl->destroyWindow();
        EXPECT_FALSE(ctrl->m_notifyThread.started()) << mode;
    }
}

// A worker that does not end within 5000 ms cannot be terminated: it still
// holds the control's sink in the database, so the control waits until it
// has ended and the database holds the sink no longer.
TEST_F(NotificationTest, AWorkerThatEndsLateIsWaitedForUntilItHasEnded)
{
    const auto db = relay();
    std::atomic<bool> slow = false;
    db->onFind = [&] {
        if (slow) std::this_thread::sleep_for(5500ms);
    };
    useDatabase(db);
    ASSERT_TRUE(db->events.hasSinks());
    slow = true;
    QElapsedTimer elapsed;
    elapsed.start();
    ctrl->destroyWindow();
    EXPECT_GE(elapsed.elapsed(), 5500);
    EXPECT_FALSE(db->events.hasSinks());
    EXPECT_FALSE(ctrl->m_notifyThread.started());
}

// A storm of notifications from another thread, at 10 000 a second for 10
// seconds, while a writer adds alarm events: each new event is read once, the
// control's thread never stops answering for more than 100 ms, and neither
// threads nor memory are left behind (the heap after the storm holds no more
// than after its first second, apart from the events read since).
TEST_F(NotificationTest, ANotificationStormLeavesTheListCorrectAndTheWindowResponsive)
{
    useDatabase(database.as<IProcessDatabase>());
    const int threadsBefore = threadCount();

    constexpr int kPerSecond = 10000;
    constexpr auto kDuration = 10s;
    std::atomic<bool> done = false;
    std::atomic<bool> settled = false;  // the storm's first second has passed
    std::vector<std::u16string> added;
    std::thread storm([&] {
        using clock_type = std::chrono::steady_clock;
        const auto start = clock_type::now();
        const int total = kPerSecond * static_cast<int>(kDuration.count());
        for (int n = 0; n < total; n += 100) {
            // Every 100 notifications a new alarm event, of the group and of the other group by turns.
            added.push_back(addEvent(clock - 0.5 + n * 1e-6, 1 + (n / 100) % 4));
            for (int i = 0; i < 100; ++i)
                announce(i % 2 ? PROP_AlarmState : PROP_ActualValue, 1 + (n + i) % 4);
            std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000LL * (n + 100) / kPerSecond));
            if (n + 100 == kPerSecond) settled = true;
        }
        done = true;
    });

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    ticker.start(10);
    pumpUntil([&] { return settled.load(); }, kDuration + 30s);
    const std::size_t heapAfterFirstSecond = heapInUse();
    pumpUntil([&] { return done.load(); }, kDuration + 30s);
    storm.join();
    // The read comes 200 ms after the last notification.
    std::vector<std::u16string> expected;
    for (std::size_t i = 0; i < added.size(); ++i)
        if (i % 4 < 2) expected.push_back(added[i]);
    pumpUntil([&] { return view.inserted.size() >= expected.size(); }, 5000ms);
    pump(300ms);
    ticker.stop();

    std::vector<std::u16string> inserted = view.inserted;
    std::sort(inserted.begin(), inserted.end());
    EXPECT_EQ(inserted, expected) << "each new event of the group read once";
    EXPECT_EQ(heldIds(), expected);
    RecordProperty("longestTimerGapMs", static_cast<int>(longestGap));
#if !defined(__SANITIZE_THREAD__)
    // Code built for the race checker runs several times slower; there the gap measures the checker.
    EXPECT_LE(longestGap, 10 + 100) << "the event loop stopped for " << longestGap - 10 << " ms";
#endif
    EXPECT_EQ(threadCount(), threadsBefore);
    // 90 000 notifications followed the first second: a leak of a few bytes each shows.
    const auto growth = static_cast<std::int64_t>(heapInUse()) - static_cast<std::int64_t>(heapAfterFirstSecond);
    RecordProperty("heapGrowthBytes", static_cast<int>(growth));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers keep their own heap, which this count does not see.
    EXPECT_LE(growth, 1024 * 1024) << "the heap grew by " << growth << " bytes during the storm";
#endif
}
