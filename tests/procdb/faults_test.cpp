// Injected faults reach callers as the chosen result, typed and late-bound.

#include "database/databasecalls.h"
#include "database/dispids.h"
#include "demodatabase.h"
#include "platform/automation/automationexception.h"
#include "procdb/datapoint.h"
#include "procdb/history.h"

TEST_P(procdbPlant, TheNthCallOfANamedOperationFailsOnce)
{
    auto history = database->historyById(1);
    Variant times, values;
    procdb::Faults::instance().arm("History.GetValues", 2, E_ACCESSDENIED);
    EXPECT_EQ(history->GetValues(Variant(), Variant::fromDate(procdb::dateOfSecond(end - 5)), &times, &values), S_OK);
    EXPECT_EQ(history->GetValues(Variant(), Variant(), &times, &values), E_ACCESSDENIED);
    EXPECT_EQ(history->GetValues(Variant(), Variant::fromDate(procdb::dateOfSecond(end - 5)), &times, &values), S_OK)
        << "a fault fires once";

    // Late-bound calls report it with its code and a text.
    ComPtr<IDispatch> dispatch = database.as<IDispatch>();
    procdb::Faults::instance().arm("Table.Open", 1, E_OUTOFMEMORY);
    TableCursor table(*dispatch, dbtable::Datapoint);
    try {
        table.open();
        ADD_FAILURE() << "no error";
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.code(), E_OUTOFMEMORY);
        EXPECT_NE(e.description().find("Table.Open"), std::string::npos);
    }
    table.open();
    EXPECT_FALSE(table.atEnd());

    auto datapoint = database->datapointById(1);
    procdb::Faults::instance().arm("Datapoint.Property", 1, DISP_E_EXCEPTION);
    Variant group;
    EXPECT_EQ(datapoint->get_Property(Variant(u"AlarmGroup"), &group), DISP_E_EXCEPTION);
    procdb::Faults::instance().arm("AlarmEvent.MoveNext", 1, E_FAIL);
    ComPtr<IDispatch> cursor;
    ASSERT_EQ(database->get_AlarmEvents(cursor.put()), S_OK);
    EXPECT_EQ(cursor.as<IAlarmEvent>()->MoveNext(), E_FAIL);
    EXPECT_EQ(cursor.as<IAlarmEvent>()->MoveNext(), S_OK);

    procdb::Faults::instance().arm("Database.Datapoint", 1, E_ABORT);
    procdb::Faults::instance().clear();
    ComPtr<IDispatch> dp;
    EXPECT_EQ(database->get_Datapoint(Variant(std::int32_t{1}), dp.put()), S_OK) << "cleared faults do not fire";
}
