// The alarm list's object model and automation interface, through IDispatch.

#include "alarmlisttest.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <cmath>

#include "alarmlist/alarmlistids.h"
#include "platform/registry/regkey.h"
#include "platform/resources/resourcehandle.h"
#include "platform/resources/resourcemodule.h"
#include "procdb/database.h"
#include "../platform/automation/recordingsink.h"
#include "platform/automation/callbacksink.h"

namespace {

// Wraps an event type as a 16-bit integer Variant, the index type that the per-type properties
// take as their first argument.
const Variant type(std::int16_t t) { return Variant(t); }

// The identity of the control's event interface, for a recording sink.
struct AlarmListEvents {
    // Lets RecordingSink<AlarmListEvents> answer QueryInterface for the control's event interface,
    // so Advise on the alarm list's connection point accepts it.
    static constexpr IID iid = alarmlistids::DIID_DTaroxAlarmListEvents;
};

}  // namespace

// Index t runs over all four event types; types 2 and 3 share the same format and colour, and
// every type starts with the same text format and symbol 0.
TEST_F(AlarmListTest, StartsWithTheDefaultsOfEachEventType)
{
    const char* formats[] = {"Quittiert $(User): $(Comment)", "Gegangen", "Gekommen", "Gekommen"};
    const std::int32_t colors[] = {0x7F7F7F, 0x007F00, 0x00007F, 0x00007F};
    for (std::int16_t t = 0; t < 4; ++t) {
        EXPECT_EQ(get(u"EventFormat", {type(t)}), Variant::fromAnsi(formats[t])) << t;
        EXPECT_EQ(get(u"TextFormat", {type(t)}), Variant(u"$(Datapoint.Text)")) << t;
        EXPECT_EQ(get(u"TextColor", {type(t)}), Variant(colors[t])) << t;
        EXPECT_EQ(get(u"Symbol", {type(t)}), Variant(std::int16_t{0})) << t;
    }
    EXPECT_EQ(get(u"TimeFormat"), Variant(u""));
    EXPECT_EQ(get(u"AlarmGroup"), Variant(u""));
    EXPECT_EQ(get(u"AlarmStateFilter"), Variant(std::int16_t{1}));
    // DATE counts days, so the default maximum age is one day.
    EXPECT_EQ(get(u"MaximumAge"), Variant::fromDate(1.0));
    EXPECT_EQ(get(u"UserFilter"), Variant(u""));
    EXPECT_EQ(get(u"SortColumn"), Variant(std::int16_t{0}));
    EXPECT_EQ(get(u"SortAscending"), Variant(false));
    EXPECT_EQ(get(u"ToolBarVisible"), Variant(true));
    EXPECT_EQ(get(u"FilterRowVisible"), Variant(false));
    EXPECT_EQ(get(u"AnyAlarmPending"), Variant(false));
    EXPECT_EQ(get(u"BackColor"), Variant(std::int32_t{0xFFFFFF}));
    EXPECT_EQ(get(u"Database").pdispVal(), nullptr);
    EXPECT_EQ(get(u"SelectedAlarmEventID"), Variant(u""));
    EXPECT_EQ(get(u"SelectedDatapoint").pdispVal(), nullptr);
    // With no registry value the control notifies in a second thread, as the first registry case
    // below also expects.
    EXPECT_TRUE(ctrl->m_notifyInSecondThread);
}

TEST_F(AlarmListTest, EnglishEventFormatsComeFromTheSatellite)
{
    std::string error;
    auto english = tarox::ResourceModule::loadSatellite(ENGLISH_SATELLITE, &error);
    ASSERT_TRUE(english) << error;
    tarox::ResourceModule* german = tarox::currentResourceHandle();
    // The resource handle is switched only around construction, because the constructor reads its
    // event formats from the current resource module; restoring it at once keeps later tests on
    // the German texts.
    tarox::setResourceHandle(english.get());
    auto control = makeComObject<CTaroxAlarmListCtrl>();
    tarox::setResourceHandle(german);
    const char* formats[] = {"Acknowledged $(User): $(Comment)", "Gone", "Came", "Came"};
    for (std::size_t t = 0; t < 4; ++t) EXPECT_EQ(control->m_typeSettings[t].eventFormat, formats[t]);
}

// The indexes 4, -1, 32767 and -32768 lie on both sides of the valid range 0 to 3 and reach both
// ends of int16; get and put must both fail.
TEST_F(AlarmListTest, TypesAboveThreeAndNegativeOnesAreBadIndexes)
{
    for (const auto& [name, t, value] : {std::tuple{u"TextColor", 4, Variant(std::int32_t{1})},
                                         std::tuple{u"Symbol", -1, Variant(std::int16_t{1})},
                                         std::tuple{u"EventFormat", 32767, Variant(u"x")},
                                         std::tuple{u"TextFormat", -32768, Variant(u"x")}}) {
        // The tuple holds a plain int, so it is narrowed to the same Variant type a valid index
        // has; otherwise the failure could come from the argument type rather than the range.
        const Variant index(static_cast<std::int16_t>(t));
        EXPECT_EQ(errorOf([&] { get(name, {index}); }), DISP_E_BADINDEX) << t;
        EXPECT_EQ(errorOf([&] { put(name, value, {index}); }), DISP_E_BADINDEX) << t;
    }
    // A rejected put must not set the modified flag.
    EXPECT_FALSE(ctrl->isModified());
}

TEST_F(AlarmListTest, ReadOnlyPropertiesRefuseAPut)
{
    for (const char16_t* name : {u"SelectedDatapoint", u"SelectedAlarmEventID", u"AnyAlarmPending"})
        EXPECT_EQ(errorOf([&] { put(name, Variant()); }), CTL_E_SETNOTSUPPORTED) << toAnsi(name);
}

TEST_F(AlarmListTest, WritesMarkModifiedNotifyAndReachTheList)
{
    struct Case {
        const char16_t* name;
        Variant value;
        std::vector<Variant> indexes;
        std::vector<DISPID> notified;
        bool modified;
    };
    // Each case lists the DISPIDs the control must report as changed; Symbol 0 on type 1 repeats
    // the default, so it neither notifies nor marks the control modified, while a null Database
    // still notifies and marks it.
    const Case cases[] = {
        {u"TextColor", Variant(std::int32_t{0xFF}), {type(2)}, {1}, true},
        {u"EventFormat", Variant(u"$(Kind)"), {type(1)}, {2}, true},
        {u"TextFormat", Variant(u""), {type(3)}, {3}, true},
        {u"TimeFormat", Variant(u"hh:nn"), {}, {4}, true},
        {u"AlarmGroup", Variant(u"Boiler"), {}, {6}, true},
        {u"AlarmStateFilter", Variant(std::int16_t{7}), {}, {9}, true},
        {u"MaximumAge", Variant::fromDate(2.0), {}, {10}, true},
        {u"UserFilter", Variant(u"x"), {}, {11}, true},
        {u"SortColumn", Variant(std::int16_t{2}), {}, {13}, true},
        {u"SortAscending", Variant(true), {}, {13}, true},
        {u"ToolBarVisible", Variant(false), {}, {}, true},
        {u"Symbol", Variant(std::int16_t{0}), {type(1)}, {}, false},
        {u"Symbol", Variant(std::int16_t{3}), {type(2)}, {19}, true},
        {u"Database", Variant(static_cast<IDispatch*>(nullptr)), {}, {5}, true},
    };
    ChangeRecorder& changes = recordChanges();
    for (const Case& c : cases) {
        // The flag and the recorded changes are reset before each put so every case is judged on
        // its own.
        ctrl->setModifiedFlag(false);
        changes.changes.clear();
        // For a property put the indexes come first and the new value last.
        std::vector<Variant> args = c.indexes;
        args.push_back(c.value);
        driver.invoke(driver.idOfName(c.name), DISPATCH_PROPERTYPUT, args);
        EXPECT_EQ(changes.changes, c.notified) << toAnsi(c.name);
        EXPECT_EQ(ctrl->isModified(), c.modified) << toAnsi(c.name);
    }
    // What the list was asked: a rebuild for each filter, a sort for each sort
    // setting, the symbol images once, and a full reload for each format,
    // group and age (each reload empties the list first).
    EXPECT_EQ(view.rebuilds, 2 + 5);
    // One sort each for SortColumn and SortAscending.
    EXPECT_EQ(view.sorts, 2);
    EXPECT_EQ(view.symbolAttaches, 1);
    EXPECT_EQ(view.deletes, 5);
    // A second type getting a non-zero symbol must not attach the images again.
    put(u"Symbol", Variant(std::int16_t{4}), {type(3)});
    EXPECT_EQ(view.symbolAttaches, 1) << "attached only when the first symbol appears";
}

TEST_F(AlarmListTest, DatabaseKeepsAnObjectWithoutTheDatabaseInterfaceToHandItBack)
{
    auto other = makeComObject<RecordingSink<>>();
    // Preset rejected datapoints show whether the set survives a change of database.
    ctrl->m_rejectedDatapoints = {4, 7};
    // An object without the database interface is handed back by get but leaves m_database empty
    // and loads no events.
    put(u"Database", Variant(static_cast<IDispatch*>(other.get())));
    EXPECT_EQ(get(u"Database").pdispVal(), static_cast<IDispatch*>(other.get()));
    EXPECT_FALSE(ctrl->m_database);
    EXPECT_TRUE(ctrl->m_events.empty()) << "no events without a database";

    QTemporaryDir dir;
    auto database = procdb::Database::create(dir.filePath("p.db").toStdString());
    put(u"Database", Variant(database.as<IDispatch>()));
    EXPECT_EQ(get(u"Database").pdispVal(), database.as<IDispatch>().get());
    EXPECT_FALSE(ctrl->m_otherObject) << "the other object is released";
    EXPECT_EQ(ctrl->m_rejectedDatapoints, (std::set<std::int32_t>{4, 7})) << "kept across databases";
    // Putting null clears whichever object was held.
    put(u"Database", Variant(static_cast<IDispatch*>(nullptr)));
    EXPECT_EQ(get(u"Database").pdispVal(), nullptr);
}

TEST(AlarmListNotifyMode, ReadFromTheRegistryOnceAtConstruction)
{
    ensureApplication();
    struct Case {
        std::vector<std::uint8_t> data;  // empty: no value
        RegType type;
        bool expected;
    };
    // Only the byte count decides whether a value counts; four bytes give false when all are zero
    // and true otherwise, whatever the registry type.
    const Case cases[] = {
        {{}, REG_DWORD, true},
        {{0, 0, 0, 0}, REG_DWORD, false},
        {{1, 0, 0, 0}, REG_DWORD, true},
        {{0, 0, 0, 0}, REG_BINARY, false},  // the type is not examined
        {{0, 0}, REG_BINARY, true},         // not four bytes: ignored
    };
    for (const Case& c : cases) {
        // Each case starts from an empty registry so an earlier case's value cannot leak into it.
        FreshRegistry registry;
        if (!c.data.empty()) {
            RegKey key;
            ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Brantel\\Tarox\\Tarox\\Settings"), ERROR_SUCCESS);
            ASSERT_EQ(key.setValue("NotifyInSecondThread", c.type, c.data), ERROR_SUCCESS);
        }
        // A new control per case, since the value is read only when a control is constructed.
        EXPECT_EQ(makeComObject<CTaroxAlarmListCtrl>()->m_notifyInSecondThread, c.expected) << c.data.size();
    }
}

TEST_F(AlarmListTest, EventsReachTheHostThroughTheConnectionPoint)
{
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(ctrl->FindConnectionPoint(alarmlistids::DIID_DTaroxAlarmListEvents, point.put()), S_OK);
    IID iid;
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, alarmlistids::DIID_DTaroxAlarmListEvents);
    auto sink = makeComObject<RecordingSink<AlarmListEvents>>();
    std::uint32_t sinkCookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &sinkCookie), S_OK);

    // The three fires must reach the sink in this order: click, double click, new alarm.
    ctrl->FireClick();
    EXPECT_TRUE(ctrl->FireDblClick()) << "DoDefault stays TRUE";
    auto alarm = makeComObject<RecordingSink<>>();
    ctrl->FireNewAlarm(alarm.get());
    const auto calls = sink->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].id, -600);
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[1].id, -601);
    ASSERT_EQ(calls[1].args.size(), 1u);
    // The double click passes DoDefault by reference so a handler can change it.
    EXPECT_EQ(calls[1].args[0].vt(), VT_BYREF | VT_VARIANT);
    EXPECT_EQ(calls[2].id, 1);
    ASSERT_EQ(calls[2].args.size(), 1u);
    // NewAlarm hands the host the very alarm object it was given.
    EXPECT_EQ(calls[2].args[0].pdispVal(), static_cast<IDispatch*>(alarm.get()));

    auto denying = makeComObject<CallbackSink>(alarmlistids::DIID_DTaroxAlarmListEvents, [](DISPID id, DISPPARAMS& p) {
        // With both sinks advised, the first leaves DoDefault TRUE and this one writes FALSE,
        // which is enough to make FireDblClick return false.
        if (id == -601) *p.rgvarg[0].pvarVal() = Variant(false);
    });
    std::uint32_t denyingCookie = 0;
    ASSERT_EQ(point->Advise(denying.get(), &denyingCookie), S_OK);
    EXPECT_FALSE(ctrl->FireDblClick()) << "a handler cleared DoDefault";
    // Both sinks are unadvised so the connection point holds no references after the test.
    point->Unadvise(denyingCookie);
    point->Unadvise(sinkCookie);
}

TEST_F(AlarmListTest, WithoutATestClockNowIsTheLocalTimeToTheSecond)
{
    // An empty clock makes now() use the real local time.
    ctrl->setClock({});
    // The lower bound is floored to a whole second because now() drops the fraction; 1e-9 absorbs
    // floating-point error, and 86400 is the number of seconds in a day.
    const DATE before = std::floor(qDateTimeToDate(QDateTime::currentDateTime()) * 86400.0) / 86400.0;
    const DATE now = ctrl->now();
    const DATE after = qDateTimeToDate(QDateTime::currentDateTime());
    EXPECT_GE(now, before - 1e-9);
    EXPECT_LE(now, after);
    // now() times 86400 must lie within 1e-3 of an integer, i.e. a whole number of seconds.
    EXPECT_NEAR(now * 86400.0, std::round(now * 86400.0), 1e-3) << "whole seconds";
}
