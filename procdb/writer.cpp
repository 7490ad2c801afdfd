/*
 * Writes the process database's rows with one SQL statement per call, prepared on the caller's
 * connection, bound by position from 1 and run at once. Nothing here begins or commits a
 * transaction. A history's header row goes in before its member rows. storeSampleTime is called
 * for a time before storeSample stores that time's values.
 */
#include "procdb/writer.h"

#include "database/dispids.h"
#include "procdb/columnvalue.h"
#include "procdb/storage.h"

namespace procdb {

namespace {

// An empty text is written as NULL, so a datapoint without an alarm group or unit has NULL in
// those columns rather than an empty string.
void bindOptional(Statement& st, int index, const std::string& text)
{
    if (text.empty()) {
        st.bindNull(index);
    } else {
        st.bind(index, text);
    }
}

}  // namespace

void addAlarmGroup(Connection& c, const std::string& name, const std::string& text)
{
    auto st = c.prepare("INSERT INTO AlarmGroup (Name, Text) VALUES (?, ?)");
    st.bind(1, name).bind(2, text).run();
}

void addDatapoint(Connection& c, const DatapointDef& d)
{
    auto st = c.prepare(
        "INSERT INTO Datapoint (DatapointID, Name, Text, ValueType, AlarmGroup, Unit, SamplingInterval, NominalValue, "
        "AlarmLoLimit, AlarmHiLimit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, d.id).bind(2, d.name).bind(3, d.text).bind(4, d.valueType);
    bindOptional(st, 5, d.alarmGroup);
    bindOptional(st, 6, d.unit);
    st.bind(7, d.samplingInterval);
    bindVariant(st, 8, d.nominalValue);
    bindVariant(st, 9, d.alarmLoLimit);
    bindVariant(st, 10, d.alarmHiLimit);
    st.run();
}

void addFixedProperties(Connection& c)
{
    // One insert per fixed property, each run before the next one is prepared.
    for (const auto& [id, name] : fixedProperties()) {
        auto st = c.prepare("INSERT INTO DatapointProp (PropID, Name) VALUES (?, ?)");
        st.bind(1, id).bind(2, std::string_view(name)).run();
    }
}

void addHistory(Connection& c, std::int32_t objectId, const std::string& name, std::int32_t samplingInterval,
                const std::vector<HistoryMember>& members)
{
    auto st = c.prepare("INSERT INTO History (ObjectID, Name, SamplingInterval) VALUES (?, ?, ?)");
    st.bind(1, objectId).bind(2, name).bind(3, samplingInterval).run();
    for (const auto& m : members) {
        auto member = c.prepare("INSERT INTO HistoryDatapointProp (ObjectID, DatapointID, PropID) VALUES (?, ?, ?)");
        member.bind(1, objectId).bind(2, m.datapointId).bind(3, m.propertyId).run();
    }
}

void storeSampleTime(Connection& c, std::int32_t objectId, Instant time)
{
    // OR IGNORE makes SQLite skip a row that violates a uniqueness constraint instead of failing
    // the statement.
    auto st = c.prepare("INSERT OR IGNORE INTO HistoryTime (ObjectID, Time) VALUES (?, ?)");
    st.bind(1, objectId).bind(2, time).run();
}

void storeSample(Connection& c, std::int32_t objectId, Instant time, const HistoryMember& member, const Variant& value)
{
    // OR REPLACE deletes a row that conflicts on a uniqueness constraint and inserts this one, so
    // a later value for the same key wins.
    auto st = c.prepare(
        "INSERT OR REPLACE INTO HistoryValue (ObjectID, Time, DatapointID, PropID, Value) VALUES (?, ?, ?, ?, ?)");
    st.bind(1, objectId).bind(2, time).bind(3, member.datapointId).bind(4, member.propertyId);
    bindVariant(st, 5, value);
    st.run();
}

void setActualValue(Connection& c, std::int32_t datapointId, const Variant& value)
{
    auto st = c.prepare("UPDATE Datapoint SET ActualValue = ? WHERE DatapointID = ?");
    bindVariant(st, 1, value);
    st.bind(2, datapointId).run();
}

void setAlarm(Connection& c, std::int32_t datapointId, std::int32_t alarmValue, char16_t alarmState)
{
    auto st = c.prepare("UPDATE Datapoint SET AlarmValue = ?, AlarmState = ? WHERE DatapointID = ?");
    st.bind(1, alarmValue).bind(2, stateText(alarmState)).bind(3, datapointId).run();
}

std::int64_t insertAlarmEvent(Connection& c, const AlarmEventRecord& e)
{
    auto st = c.prepare(
        "INSERT INTO AlarmEvent (Kind, Time, DatapointID, AlarmValue, AlarmState, User, Comment) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, e.kind).bind(2, e.time).bind(3, e.datapointId).bind(4, e.alarmValue);
    st.bind(5, stateText(e.alarmState));
    // Only acknowledgements carry a user and a comment; every other kind stores NULL in both.
    if (e.kind == EVENT_Acknowledgement) {
        st.bind(6, e.user).bind(7, e.comment);
    } else {
        st.bindNull(6).bindNull(7);
    }
    st.run();
    // Read straight after run, before any other insert on this connection, so the id is this
    // event's.
    return c.lastInsertId();
}

void journalChanges(Connection& c, std::span<const PropertyChange> changes, std::int64_t source, std::int64_t batch)
{
    // Without changes, the prune below would use the id of some earlier insert, so the function
    // returns before pruning too.
    if (changes.empty()) return;
    for (const auto& change : changes) {
        auto st = c.prepare("INSERT INTO DatapointChange (DatapointID, PropID, Source, Batch) VALUES (?, ?, ?, ?)");
        st.bind(1, change.datapointId).bind(2, change.propertyId).bind(3, source).bind(4, batch).run();
    }
    auto prune = c.prepare("DELETE FROM DatapointChange WHERE ChangeID <= ?");
    // lastInsertId is the last change just inserted. With ids 901 to 1000 and a journal length of
    // 100, rows up to 900 are deleted and the newest 100 stay.
    prune.bind(1, c.lastInsertId() - kJournalLength).run();
}

}  // namespace procdb
