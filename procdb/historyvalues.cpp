#include "procdb/historyvalues.h"

#include <algorithm>

namespace procdb {

namespace {

std::int64_t keyOf(std::int64_t datapointId, std::int64_t propertyId) { return (datapointId << 16) | (propertyId & 0xFFFF); }

}  // namespace

HistoryWindowBuilder::HistoryWindowBuilder(const std::vector<HistoryColumn>& columns, std::vector<Instant> times)
    : columns_(columns),
      times_(std::move(times)),
      window_{SafeArray::vector(VT_DATE, static_cast<std::uint32_t>(times_.size())),
              SafeArray::matrix(VT_VARIANT, static_cast<std::uint32_t>(columns.size()),
                                static_cast<std::uint32_t>(times_.size()))}
{
    LocalDates localDate;
    std::ranges::transform(times_, window_.times.data<double>().begin(), localDate);
    // Members are sorted by (datapoint, property), so their keys are too.
    keys_.reserve(columns_.size());
    for (const auto& col : columns_) keys_.push_back(keyOf(col.member.datapointId, col.member.propertyId));
    if (columns_.empty())
        t_ = times_.size();
    else
        cells_ = window_.values.data<Variant>();
}

HistoryWindowBuilder::Cell HistoryWindowBuilder::cell(Instant time, std::int64_t datapointId, std::int64_t propertyId)
{
    while (t_ < times_.size() && times_[t_] > time) ++t_;
    // A value without a sample time is not part of the history.
    if (t_ == times_.size() || times_[t_] != time) return {nullptr, 0};
    const auto key = keyOf(datapointId, propertyId);
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it == keys_.end() || *it != key) return {nullptr, 0};  // a property no longer in the history
    const auto j = static_cast<std::size_t>(it - keys_.begin());
    return {&cells_[t_ * columns_.size() + j], columns_[j].valueType};
}

}  // namespace procdb
