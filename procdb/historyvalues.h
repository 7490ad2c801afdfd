#pragma once
// A history's members and the window of its samples between two instants,
// filled in one pass over the value rows a storage reads.

#include <span>
#include <vector>

#include "platform/automation/instant.h"
#include "platform/automation/safearray.h"
#include "procdb/records.h"

namespace procdb {

struct HistoryColumn {
    HistoryMember member;
    std::int16_t valueType;  // DatapointValueType
};

struct HistoryWindow {
    SafeArray times;   // dates, newest first
    SafeArray values;  // Variants; member j of time t at t * members + j; empty where no sample is stored
};

// Builds a window from its sample times and then its value rows, both newest
// first. The values are placed straight into the array's storage: one pass
// over the rows, no copy per sample.
class HistoryWindowBuilder {
public:
    // The columns in their fixed order (datapoint id, then property id); the
    // sample times newest first, shown as local dates.
    HistoryWindowBuilder(const std::vector<HistoryColumn>& columns, std::vector<Instant> times);

    struct Cell {
        Variant* value;          // nullptr: the row is not part of the window
        std::int16_t valueType;  // of the cell's datapoint
    };
    // Where the value of a row goes: nowhere for a value without a sample time
    // or of a property no longer in the history.
    Cell cell(Instant time, std::int64_t datapointId, std::int64_t propertyId);
    // True once the rows have passed the oldest sample time: no further row has a cell.
    bool complete() const { return t_ == times_.size(); }

    HistoryWindow take() { return std::move(window_); }

private:
    const std::vector<HistoryColumn>& columns_;
    std::vector<Instant> times_;
    std::vector<std::int64_t> keys_;
    HistoryWindow window_;
    std::span<Variant> cells_;
    std::size_t t_ = 0;
};

}  // namespace procdb
