// The database, table, history and datapoint objects against a demo database,
// called the way the controls call them.

#include <thread>

#include "database/databasecalls.h"
#include "database/dispids.h"
#include "demodatabase.h"
#include "oldlayout.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/marshal.h"
#include "platform/automation/oledate.h"
#include "platform/automation/safearray.h"
#include "procdb/datapoint.h"
#include "procdb/history.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"

namespace {

// Gets the fixture database's IProcessDatabase interface, through which the typed datapoint and
// history calls below go.
ComPtr<IProcessDatabase> typed(const ComPtr<procdb::Database>& db) { return db.as<IProcessDatabase>(); }

}  // namespace

TEST_P(procdbPlant, TablesServeTheHistoryDatapointWalk)
{
    // The walk that loads a history's datapoints from the tables.
    ComPtr<IDispatch> dispatch = database.as<IDispatch>();
    // The outer cursor lists history object 2's members sorted by datapoint, then property. Its
    // sort and filter are set before open. The inner cursor is reopened for each member with a
    // filter of its own.
    TableCursor members(*dispatch, dbtable::HistoryDatapointProp);
    members.setSort(u"[DatapointID], [PropID]");
    members.setFilter(u"[ObjectID]=2");
    members.open();
    std::vector<std::pair<std::u16string, std::int16_t>> seen;
    TableCursor datapoints(*dispatch, dbtable::Datapoint);
    for (; !members.atEnd(); members.moveNext()) {
        const Variant prop = members.field(u"PropID");
        // PropID arrives as a 16-bit integer, so iVal below reads it.
        ASSERT_EQ(prop.vt(), VT_I2);
        // DatapointID is read as a 32-bit integer and written into the filter as decimal text. The
        // following asserts demand exactly one matching Datapoint row.
        datapoints.setFilter(u"[DatapointID]=" + QString::number(members.field(u"DatapointID").lVal()).toStdU16String());
        datapoints.open();
        ASSERT_FALSE(datapoints.atEnd());
        seen.emplace_back(datapoints.field(u"Name").bstrVal(), prop.iVal());
        datapoints.moveNext();
        EXPECT_TRUE(datapoints.atEnd());
        // Closed after each member so that the next pass opens it afresh under its new filter.
        datapoints.close();
    }
    members.close();
    const std::vector<std::pair<std::u16string, std::int16_t>> expected{
        {u"TI101", PROP_ActualValue}, {u"TI102", PROP_ActualValue}, {u"TI103", PROP_ActualValue},
        {u"TI104", PROP_ActualValue}, {u"PI203", PROP_ActualValue}, {u"FI403", PROP_ActualValue}};
    // Six members, each with the ActualValue property, in DatapointID order because of the sort.
    EXPECT_EQ(seen, expected);

    TableCursor props(*dispatch, dbtable::DatapointProp);
    props.setFilter(u"[PropID]=-3006");
    props.open();
    // The field is asked for in lower case and still found, so field names match in any letter
    // case.
    EXPECT_EQ(props.field(u"name"), Variant(u"AlarmValue"));

    TableCursor groups(*dispatch, dbtable::AlarmGroup);
    groups.open();
    std::vector<std::u16string> names;
    for (; !groups.atEnd(); groups.moveNext()) names.push_back(groups.field(u"Name").bstrVal());
    // No sort is set, yet the three groups are expected in this alphabetical order.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Boiler", u"TankFarm", u"Utilities"}));

    // The record a history control can be given as its source.
    TableCursor histories(*dispatch, u"History");
    // A quoted text literal selects the history by its name.
    histories.setFilter(u"[Name]='Boiler'");
    histories.open();
    EXPECT_EQ(histories.field(u"ObjectID"), Variant(std::int32_t{2}));
    // The cursor's table object returns, as Table_Database, the very dispatch pointer the cursor
    // was built from.
    EXPECT_EQ(DispatchDriver(ComPtr<IDispatch>(histories.table())).getProperty(dbdisp::Table_Database).pdispVal(),
              dispatch.get());
}

TEST_P(procdbPlant, TablesRefuseBadNamesAndHostileFiltersAndStayIntact)
{
    ComPtr<IDispatch> dispatch = database.as<IDispatch>();
    // Each case runs one call and names the SCODE its AutomationException must carry. The hostile
    // filter and sort fail as soon as they are set, before any open.
    struct Case {
        const char* what;
        std::function<void()> call;
        SCODE code;
    } cases[] = {
        {"unknown table", [&] { TableCursor(*dispatch, u"sqlite_master"); }, E_INVALIDARG},
        {"injected filter",
         [&] { TableCursor(*dispatch, dbtable::Datapoint).setFilter(u"[DatapointID]=1; DROP TABLE Datapoint"); },
         E_INVALIDARG},
        {"injected sort", [&] { TableCursor(*dispatch, dbtable::Datapoint).setSort(u"Name; DELETE FROM Datapoint"); },
         E_INVALIDARG},
        {"unknown field",
         [&] {
             TableCursor t(*dispatch, dbtable::Datapoint);
             t.open();
             // A column name carrying extra SQL is refused as an unknown field.
             t.field(u"Name FROM Datapoint --");
         },
         E_INVALIDARG},
        {"field past the end",
         [&] {
             TableCursor t(*dispatch, dbtable::Datapoint);
             t.setFilter(u"[DatapointID]=999");
             t.open();
             EXPECT_TRUE(t.atEnd());
             // No row has ID 999, so the cursor starts at its end. Reading a field there is
             // E_UNEXPECTED, not E_INVALIDARG.
             t.field(u"Name");
         },
         E_UNEXPECTED},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call threw nothing.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const AutomationException& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
            EXPECT_FALSE(e.description().empty()) << c.what;
        }
    }
    TableCursor all(*dispatch, dbtable::Datapoint);
    all.open();
    int rows = 0;
    for (; !all.atEnd(); all.moveNext()) ++rows;
    // All 20 rows remain afterwards, so neither the injected DROP nor the DELETE ran.
    EXPECT_EQ(rows, 20);
}

TEST_P(procdbPlant, DatapointAnswersTypedAndByName)
{
    auto dp = datapointById(*typed(database), 5);
    BSTR name, text;
    ASSERT_EQ(dp->get_Name(&name), S_OK);
    ASSERT_EQ(dp->get_Text(&text), S_OK);
    EXPECT_EQ(name, u"PI201");
    EXPECT_EQ(text, u"Steam drum pressure");
    ComPtr<IDispatch> type;
    ASSERT_EQ(dp->get_Type(type.put()), S_OK);
    std::int16_t valueType = 0;
    ASSERT_EQ(type.as<IDatapointType>()->get_ValueType(&valueType), S_OK);
    // The value type uses the database's DPVT numbering, which the message contrasts with variant
    // type codes.
    EXPECT_EQ(valueType, DPVT_REAL) << "the database's numbering, not a variant type";

    Variant group, lo, hi, actual, byId;
    // Property takes a column name as text. Further down it also takes a 16-bit property ID, which
    // must give the same value as the typed getter.
    ASSERT_EQ(dp->get_Property(Variant(u"AlarmGroup"), &group), S_OK);
    EXPECT_EQ(group, Variant(u"Boiler"));
    ASSERT_EQ(dp->get_AlarmLoLimit(&lo), S_OK);
    ASSERT_EQ(dp->get_AlarmHiLimit(&hi), S_OK);
    ASSERT_EQ(lo.vt(), VT_R8);
    EXPECT_LT(lo.dblVal(), hi.dblVal());
    ASSERT_EQ(dp->get_ActualValue(&actual), S_OK);
    ASSERT_EQ(actual.vt(), VT_R8);
    ASSERT_EQ(dp->get_Property(Variant(std::int16_t{PROP_AlarmHiLimit}), &byId), S_OK);
    EXPECT_EQ(byId, hi);
    Variant none;
    // An unknown column comes back as E_INVALIDARG in the return value; nothing is thrown.
    EXPECT_EQ(dp->get_Property(Variant(u"NoSuchColumn"), &none), E_INVALIDARG);

    // A digital datapoint's values are booleans.
    auto pump = datapointById(*typed(database), 15);
    // Datapoint 15 is digital: its value is VT_BOOL and its type reports DPVT_BOOL.
    ASSERT_EQ(pump->get_ActualValue(&actual), S_OK);
    EXPECT_EQ(actual.vt(), VT_BOOL);
    ASSERT_EQ(pump->get_Type(type.put()), S_OK);
    ASSERT_EQ(type.as<IDatapointType>()->get_ValueType(&valueType), S_OK);
    EXPECT_EQ(valueType, DPVT_BOOL);

    // Late-bound by name, any letter case; the default value is the name.
    DispatchDriver late(dp.as<IDispatch>());
    // idOfName resolves names in any letter case. Property takes its column as an argument, which
    // also matches in any case.
    EXPECT_EQ(late.getProperty(late.idOfName(u"unit")), Variant(u"bar"));
    EXPECT_EQ(late.getProperty(late.idOfName(u"TEXT")), Variant(u"Steam drum pressure"));
    EXPECT_EQ(late.getProperty(late.idOfName(u"Property"), {Variant(u"alarmgroup")}), Variant(u"Boiler"));
    // DISPID_VALUE, the default member, yields the name.
    EXPECT_EQ(late.getProperty(DISPID_VALUE), Variant(u"PI201"));
    // An unknown name throws from idOfName rather than yielding a failure code.
    EXPECT_THROW(late.idOfName(u"Nonsense"), AutomationException);

    ComPtr<IDispatch> missing;
    // No datapoint has ID 4711, so the typed lookup returns E_INVALIDARG.
    EXPECT_EQ(typed(database)->get_Datapoint(Variant(std::int32_t{4711}), missing.put()), E_INVALIDARG);
}

TEST_P(procdbPlant, HistoryDeliversWindowsNewestFirstInSampleMajorOrder)
{
    auto history = database->historyById(2);  // six datapoints every 10 s
    Variant ids, props;
    // Two parallel arrays come back: datapoint IDs as 32-bit integers and property IDs as 16-bit
    // integers.
    ASSERT_EQ(history->GetDatapoints(&ids, &props), S_OK);
    ASSERT_EQ(ids.vt(), VT_ARRAY | VT_I4);
    ASSERT_EQ(props.vt(), VT_ARRAY | VT_I2);
    const auto idList = ids.array().data<std::int32_t>();
    // The IDs are in DatapointID order, the same six the table walk found.
    EXPECT_EQ(std::vector<std::int32_t>(idList.begin(), idList.end()), (std::vector<std::int32_t>{1, 2, 3, 4, 7, 13}));
    std::int32_t interval = 0;
    ASSERT_EQ(history->get_SamplingInterval(&interval), S_OK);
    EXPECT_EQ(interval, 10);
    ComPtr<IDispatch> db;
    ASSERT_EQ(history->get_Database(db.put()), S_OK);
    EXPECT_EQ(db.get(), database.as<IDispatch>().get());

    // The last ten minutes: 60 samples of 6 datapoints; remove one stored value.
    const DATE from = procdb::dateOfSecond(end - 600 + 1);
    Variant times, values;
    ASSERT_EQ(history->GetValues(Variant(), Variant::fromDate(from), &times, &values), S_OK);
    ASSERT_EQ(times.vt(), VT_ARRAY | VT_DATE);
    ASSERT_EQ(values.vt(), VT_ARRAY | VT_VARIANT);
    const auto span = times.array().data<double>();
    const std::vector<double> t(span.begin(), span.end());
    ASSERT_EQ(t.size(), 60u);
    EXPECT_TRUE(std::is_sorted(t.rbegin(), t.rend())) << "newest first";
    EXPECT_GE(t.back(), from);
    // The values array is 6 datapoints by 60 times, and the datapoint index runs fastest in
    // memory.
    EXPECT_EQ(values.array().count(0), 6u);
    EXPECT_EQ(values.array().count(1), 60u);

    // Cell (j, v) is the value of datapoint j at time v, as stored.
    const auto cells = values.array().data<Variant>();
    const std::int64_t newest = dateToQDateTime(t[0]).toSecsSinceEpoch();
    const auto& plant = procdb::demoPlant().points;
    // Flat index is time*6 + slot. Slot 4 holds ID 7, which is plant point 6 because plant indices
    // are IDs minus one. Its value is compared at the newest second.
    EXPECT_EQ(cells[0 * 6 + 4], procdb::pointValue(plant[6], newest));          // PI203
    // Slot 5 holds ID 13, plant point 12. Time slot 3 lies 3 × 10 s = 30 s older.
    EXPECT_EQ(cells[3 * 6 + 5], procdb::pointValue(plant[12], newest - 30));    // FI403, three samples older

    // Removes datapoint 3's value at history 2's second-newest time, which is t[1], and keeps that
    // time's HistoryTime row.
    executeSql(*database, R"(DELETE FROM "HistoryValue" WHERE "ObjectID" = 2 AND "DatapointID" = 3 AND "Time" = )"
                          R"((SELECT "Time" FROM "HistoryTime" WHERE "ObjectID" = 2 ORDER BY "Time" DESC LIMIT 1 OFFSET 1))");
    // The bounds run newest first, from t[1] down to t[2] inclusive, so two times come back.
    ASSERT_EQ(history->GetValues(Variant::fromDate(t[1]), Variant::fromDate(t[2]), &times, &values), S_OK);
    ASSERT_EQ(times.array().size(), 2u);
    // Slot 2 is ID 3: its cell at t[1] is empty, while the neighbouring slot and its own cell one
    // time older still hold reals.
    EXPECT_TRUE(values.array().data<Variant>()[0 * 6 + 2].isEmpty()) << "a missing sample is empty";
    EXPECT_EQ(values.array().data<Variant>()[0 * 6 + 1].vt(), VT_R8);
    EXPECT_EQ(values.array().data<Variant>()[1 * 6 + 2].vt(), VT_R8);

    // Late-bound with by-reference out arguments, and a bound that is no date.
    DispatchDriver late(history.as<IDispatch>());
    Variant lateTimes, lateValues;
    // The out arrays go in as by-reference variants. Equal bounds select the newest time alone:
    // one time and six values.
    late.invokeMethod(12, {Variant::fromDate(t[0]), Variant::fromDate(t[0]), Variant::byRef(&lateTimes),
                           Variant::byRef(&lateValues)});
    EXPECT_EQ(lateTimes.array().size(), 1u);
    EXPECT_EQ(lateValues.array().size(), 6u);
    // A text bound that is not a date fails with DISP_E_TYPEMISMATCH.
    EXPECT_EQ(history->GetValues(Variant(u"yesterday-ish"), Variant(), &times, &values), DISP_E_TYPEMISMATCH);
}

TEST_P(procdbPlant, DatabaseCrossesToAnotherThreadAsTheSameObject)
{
    ComPtr<IMarshalStream> stream;
    // The stream is detached, so CoGetInterfaceAndReleaseStream on the other thread takes it over
    // and releases it.
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IProcessDatabase::iid, typed(database).get(), stream.put()), S_OK);
    IMarshalStream* raw = stream.detach();
    std::u16string name;
    std::thread([&] {
        ComPtr<IProcessDatabase> there;
        ASSERT_EQ(CoGetInterfaceAndReleaseStream(raw, IProcessDatabase::iid, there.putVoid()), S_OK);
        // The unmarshalled pointer equals the original, so the other thread uses the database
        // object itself.
        EXPECT_EQ(there.get(), typed(database).get());
        // name is written only on the thread and read only after join.
        datapointById(*there, 1)->get_Name(&name);
    }).join();
    EXPECT_EQ(name, u"TI101");
}

TEST_F(procdbDemoDatabase, FileOfTheFirstLayoutOpensWithItsValueTypesRenumbered)
{
    // The first layout kept variant type codes: 5 for reals, 11 for booleans, 8 for texts.
    database = nullptr;
    {
        procdb::Connection c(path(), procdb::Access::ReadWrite);
        c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        // Puts the value types into the first layout's codes: rows holding 9 get 11, all others
        // get 5. Datapoint 20 then gets 8.
        c.exec("UPDATE Datapoint SET ValueType = CASE ValueType WHEN 9 THEN 11 ELSE 5 END");
        c.exec("UPDATE Datapoint SET ValueType = 8 WHERE DatapointID = 20");
    }
    // Also turns times into local dates, drops the change journal and sets user_version to 1.
    procdb::storeOldLayout(path(), 1);
    auto layoutOfFile = [&] {
        procdb::Connection c(path(), procdb::Access::ReadOnly);
        auto version = c.prepare("PRAGMA user_version");
        EXPECT_TRUE(version.step());
        // user_version holds the file's layout number.
        return version.integer(0);
    };
    // A reader sees the new numbers and leaves the file at layout 1; a writer renumbers the file.
    for (const auto access : {procdb::Access::ReadOnly, procdb::Access::ReadWrite}) {
        SCOPED_TRACE(access == procdb::Access::ReadOnly ? "reader" : "writer");
        // Each pass opens the file anew, first as reader and then as writer. Both must report the
        // new DPVT codes.
        database = procdb::Database::open(path(), access);
        auto typeOf = [&](std::int32_t id) {
            ComPtr<IDispatch> type;
            EXPECT_EQ(datapointById(*typed(database), id)->get_Type(type.put()), S_OK);
            std::int16_t valueType = 0;
            EXPECT_EQ(type.as<IDatapointType>()->get_ValueType(&valueType), S_OK);
            return valueType;
        };
        EXPECT_EQ(typeOf(5), DPVT_REAL);
        EXPECT_EQ(typeOf(15), DPVT_BOOL);
        EXPECT_EQ(typeOf(20), DPVT_TEXT);

        // Digital values still come as booleans.
        Variant times, values;
        // History 4's first cell, datapoint P501, must still be boolean after the renumbering.
        ASSERT_EQ(database->historyById(4)->GetValues(Variant(), Variant::fromDate(procdb::dateOfSecond(end - 600)),
                                                      &times, &values),
                  S_OK);
        ASSERT_GT(times.array().size(), 0u);
        EXPECT_EQ(values.array().data<Variant>()[0].vt(), VT_BOOL) << "P501";
        // The object is released before the file is read, so the layout number on disk is final.
        database = nullptr;
        // The writer stores layout 3; the reader leaves layout 1 unchanged.
        EXPECT_EQ(layoutOfFile(), access == procdb::Access::ReadOnly ? 1 : 3);
    }
}

// The behaviour tests of this program, in every file, on both storages.
INSTANTIATE_TEST_SUITE_P(Engines, procdbPlant, kEngines, engineName);
