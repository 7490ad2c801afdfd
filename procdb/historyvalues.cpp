#include "procdb/historyvalues.h"

#include <algorithm>

#include "procdb/columnvalue.h"

namespace procdb {

namespace {

std::int64_t keyOf(std::int64_t datapointId, std::int64_t propertyId) { return (datapointId << 16) | (propertyId & 0xFFFF); }

}  // namespace

std::vector<HistoryColumn> historyColumns(Connection& c, std::int32_t objectId)
{
    auto st = c.prepare(
        "SELECT h.DatapointID, h.PropID, coalesce(d.ValueType, 1) FROM HistoryDatapointProp h "
        "LEFT JOIN Datapoint d ON d.DatapointID = h.DatapointID WHERE h.ObjectID = ? ORDER BY h.DatapointID, h.PropID");
    st.bind(1, objectId);
    std::vector<HistoryColumn> columns;
    while (st.step()) {
        columns.push_back({{static_cast<std::int32_t>(st.integer(0)), static_cast<std::int16_t>(st.integer(1))},
                           static_cast<std::int16_t>(st.integer(2))});
    }
    return columns;
}

HistoryWindow readHistoryWindow(Connection& c, std::int32_t objectId, const std::vector<HistoryColumn>& columns,
                                Instant from, Instant to)
{
    std::vector<Instant> times;
    {
        auto st = c.prepare(
            "SELECT Time FROM HistoryTime WHERE ObjectID = ? AND Time >= ? AND Time <= ? ORDER BY Time DESC");
        st.bind(1, objectId).bind(2, from).bind(3, to);
        while (st.step()) times.push_back(st.integer(0));
    }
    const auto n = static_cast<std::uint32_t>(times.size());
    const auto count = static_cast<std::uint32_t>(columns.size());
    HistoryWindow window{SafeArray::vector(VT_DATE, n), SafeArray::matrix(VT_VARIANT, count, n)};
    LocalDates localDate;
    std::ranges::transform(times, window.times.data<double>().begin(), localDate);
    if (count == 0 || n == 0) return window;

    // Members are sorted by (datapoint, property), so their keys are too.
    std::vector<std::int64_t> keys;
    for (const auto& col : columns) keys.push_back(keyOf(col.member.datapointId, col.member.propertyId));
    auto cells = window.values.data<Variant>();

    auto st = c.prepare(
        "SELECT Time, DatapointID, PropID, Value FROM HistoryValue WHERE ObjectID = ? AND Time >= ? AND Time <= ? "
        "ORDER BY Time DESC");
    st.bind(1, objectId).bind(2, from).bind(3, to);
    std::size_t t = 0;
    while (st.step()) {
        const Instant time = st.integer(0);
        while (t < n && times[t] > time) ++t;
        if (t == n) break;
        if (times[t] != time) continue;  // a value without a sample time is not part of the history
        const auto key = keyOf(st.integer(1), st.integer(2));
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        if (it == keys.end() || *it != key) continue;  // a property no longer in the history
        const auto j = static_cast<std::size_t>(it - keys.begin());
        cells[t * count + j] = datapointValue(st, 3, columns[j].valueType);
    }
    return window;
}

}  // namespace procdb
