#pragma once
// The rows SqliteStorage writes: plant definitions, samples, datapoint state
// and alarm events. Each runs on a connection the caller holds (inside the
// storage's lock, usually inside a transaction), through cached prepared
// statements.

#include <span>
#include <string>
#include <vector>

#include "procdb/records.h"
#include "procdb/sqlite.h"

namespace procdb {

void addAlarmGroup(Connection& c, const std::string& name, const std::string& text);
void addDatapoint(Connection& c, const DatapointDef& datapoint);
// The names of the fixed property ids (-3001 to -3007).
void addFixedProperties(Connection& c);
void addHistory(Connection& c, std::int32_t objectId, const std::string& name, std::int32_t samplingInterval,
                const std::vector<HistoryMember>& members);

// A sample time of a history; the values of that time follow with storeSample.
void storeSampleTime(Connection& c, std::int32_t objectId, Instant time);
void storeSample(Connection& c, std::int32_t objectId, Instant time, const HistoryMember& member, const Variant& value);

void setActualValue(Connection& c, std::int32_t datapointId, const Variant& value);
void setAlarm(Connection& c, std::int32_t datapointId, std::int32_t alarmValue, char16_t alarmState);
// Returns the new event's id.
std::int64_t insertAlarmEvent(Connection& c, const AlarmEventRecord& event);

// Records changes in the change journal, in the transaction that makes them,
// for the database objects of other processes; `source` is the writing
// database object's, which announces them itself. The oldest entries beyond
// the journal's length are dropped.
// `batch` tells one announcement from the next.
void journalChanges(Connection& c, std::span<const PropertyChange> changes, std::int64_t source, std::int64_t batch);

}  // namespace procdb
