#include "historysource.h"

#include "errormessage.h"
#include "hosterror.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "procdb/database.h"

ComPtr<IDispatch> openHistory(const std::string& databasePath, const std::string& historyName)
{
    ComPtr<procdb::Database> database;
    try {
        database = procdb::Database::open(databasePath);
    } catch (const std::exception& e) {
        throw HostError("cannot open the process database " + databasePath + ": " + e.what());
    }
    try {
        return database->history(Variant(toUtf16(historyName)));
    } catch (const AutomationException& e) {
        throw HostError("cannot read the history \"" + historyName + "\" of " + databasePath + ": " +
                        describeError(e));
    }
}

void assignHistory(const DispatchDriver& control, const std::string& databasePath, const std::string& historyName)
{
    const ComPtr<IDispatch> history = openHistory(databasePath, historyName);
    try {
        control.putProperty(control.idOfName(u"History"), Variant(history));
    } catch (const AutomationException& e) {
        throw HostError("the control refused the history \"" + historyName + "\": " + describeError(e));
    }
}
