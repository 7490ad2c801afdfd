/*
 * Opens process database files and hands their database or history objects to a control through
 * IDispatch properties. Open and automation errors are turned into HostError messages that name
 * the file and the history. When a history is missing, the message lists the histories the
 * database has, read by walking its History table in ObjectID order. openShownDatabase tries
 * read-write access first and falls back to read-only, reporting the reason through a note.
 * colourUncolouredDatapoints fills in only the datapoint colours that are still zero, taking them
 * from the default sequence.
 */
#include "historysource.h"

#include <iterator>
#include <string>
#include <vector>

#include "database/dispids.h"
#include "errormessage.h"
#include "history/defaultcolors.h"
#include "hosterror.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "procdb/database.h"

namespace {

// The names of the database's histories, walking its History table in id order.
std::vector<std::string> historyNames(procdb::Database& database)
{
    // The table is used as a cursor: the sort is set before Open, then Field and MoveNext are read
    // until EndOfTable, and the table is closed at the end.
    const DispatchDriver table(database.table(u"History"));
    table.putProperty(dbdisp::Table_Sort, Variant(std::u16string(u"ObjectID")));
    table.invokeMethod(dbdisp::Table_Open);
    std::vector<std::string> names;
    while (!table.getProperty(dbdisp::Table_EndOfTable).boolVal()) {
        names.push_back(toAnsi(table.getProperty(dbdisp::Table_Field, {Variant(std::u16string(u"Name"))}).bstrVal()));
        table.invokeMethod(dbdisp::Table_MoveNext);
    }
    table.invokeMethod(dbdisp::Table_Close);
    return names;
}

// "; its histories: "A", "B"" for a history name the database does not know.
std::string listOfHistories(procdb::Database& database)
{
    std::vector<std::string> names;
    try {
        names = historyNames(database);
    } catch (const std::exception&) {
        return {};  // the history's own error says enough
    }
    // An empty table gets its own wording instead of a bare "; its histories:" prefix.
    if (names.empty()) return "; it has no histories";
    std::string text = "; its histories:";
    // The first name follows the colon and later names follow a comma, so names A and B give: ;
    // its histories: "A", "B"
    for (const auto& name : names) text += (text.ends_with(':') ? " \"" : ", \"") + name + "\"";
    return text;
}

}  // namespace

ComPtr<procdb::Database> openDatabase(const std::string& databasePath, procdb::Access access)
{
    try {
        return procdb::Database::open(databasePath, access);
    } catch (const std::exception& e) {
        throw HostError("cannot open the process database " + procdb::shownDatabaseName(databasePath) + ": " +
                        e.what());
    }
}

ComPtr<procdb::Database> openShownDatabase(const std::string& databasePath,
                                           const std::function<void(const std::string&)>& note)
{
    try {
        // The read-write attempt comes first. Its error text goes into the note, and a failure of
        // the read-only fallback raises HostError through openDatabase.
        return procdb::Database::open(databasePath, procdb::Access::ReadWrite);
    } catch (const std::exception& e) {
        note(procdb::shownDatabaseName(databasePath) + " is shown read-only; alarms cannot be acknowledged: " +
             e.what());
        return openDatabase(databasePath);
    }
}

namespace {

ComPtr<IDispatch> historyOf(procdb::Database& database, const std::string& databasePath,
                            const std::string& historyName)
{
    try {
        return database.history(Variant(toUtf16(historyName)));
    } catch (const AutomationException& e) {
        throw HostError("cannot read the history \"" + historyName + "\" of " +
                        procdb::shownDatabaseName(databasePath) + ": " +
                        describeError(e) + (e.code() == E_INVALIDARG ? listOfHistories(database) : ""));
    }
}

}  // namespace

void assignHistory(const DispatchDriver& control, const std::string& databasePath, const std::string& historyName)
{
    // Opens the file read-only with the default access. The local reference is released on return,
    // while the history object assigned to the control keeps the database open.
    assignHistory(control, openDatabase(databasePath), databasePath, historyName);
}

void assignHistory(const DispatchDriver& control, const ComPtr<procdb::Database>& database,
                   const std::string& databasePath, const std::string& historyName)
{
    const ComPtr<IDispatch> history = historyOf(*database, databasePath, historyName);
    try {
        control.putProperty(control.idOfName(u"History"), Variant(history));
    } catch (const AutomationException& e) {
        throw HostError("the control refused the history \"" + historyName + "\": " + describeError(e));
    }
}

void colourUncolouredDatapoints(const DispatchDriver& control)
{
    const DISPID colour = control.idOfName(u"DatapointColor");
    // The count is read once, before the loop, and indices run from 1 to that count inclusive.
    const std::int32_t count = control.getProperty(control.idOfName(u"DatapointCount")).lVal();
    std::size_t next = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        // Datapoint indices are passed to the control as 16-bit integers.
        const Variant index(static_cast<std::int16_t>(i));
        if (control.getProperty(colour, {index}).lVal() != 0) continue;
        // next advances only for datapoints coloured here. With colours already set on datapoints
        // 1 and 3 of four, for example, datapoints 2 and 4 get the first and second default
        // colours.
        const OLE_COLOR c = kDefaultColors[next++ % std::size(kDefaultColors)];
        control.putProperty(colour, Variant(static_cast<std::int32_t>(c)), {index});
    }
}

void assignDatabase(const DispatchDriver& control, const std::string& databasePath)
{
    // The single-file form opens the database read-only before handing it to the control.
    assignDatabase(control, openDatabase(databasePath), databasePath);
}

void assignDatabase(const DispatchDriver& control, const ComPtr<procdb::Database>& database,
                    const std::string& databasePath)
{
    try {
        // The control receives the database object through its IDispatch interface, wrapped in a
        // Variant.
        control.putProperty(control.idOfName(u"Database"), Variant(database.as<IDispatch>()));
    } catch (const AutomationException& e) {
        throw HostError("the control refused the database " + procdb::shownDatabaseName(databasePath) + ": " +
                        describeError(e));
    }
}
