#pragma once
// Reading a history's members and its samples within a time window.

#include <vector>

#include "platform/automation/safearray.h"
#include "platform/automation/instant.h"
#include "procdb/writer.h"

namespace procdb {

class Connection;

struct HistoryColumn {
    HistoryMember member;
    std::int16_t valueType;  // DatapointValueType
};

// The history's datapoint properties in their fixed order (datapoint id, then property id).
std::vector<HistoryColumn> historyColumns(Connection& c, std::int32_t objectId);

struct HistoryWindow {
    SafeArray times;   // dates, newest first
    SafeArray values;  // Variants; member j of time t at t * members + j; empty where no sample is stored
};

// The samples with from <= time <= to, their times as local dates. The values
// are built straight into the array's storage: one pass over the rows, no copy
// per sample.
HistoryWindow readHistoryWindow(Connection& c, std::int32_t objectId, const std::vector<HistoryColumn>& columns,
                                Instant from, Instant to);

}  // namespace procdb
