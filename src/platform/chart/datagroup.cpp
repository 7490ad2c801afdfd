#include "datagroup.h"

#include <algorithm>

void ChartDataGroup::annotate(std::string_view annotation)
{
    annotations_.emplace(headSequence_ + size(), annotation);
}

void ChartDataGroup::popFront(std::size_t n)
{
    n = std::min(n, size());
    head_ += n;
    headSequence_ += n;
    annotations_.erase(annotations_.begin(), annotations_.lower_bound(headSequence_));
    // Reclaim the dropped front once it outweighs the live items, so a long
    // running series neither grows nor pays per dropped item.
    if (head_ >= 1024 && head_ >= size()) {
        values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(head_));
        flags_.erase(flags_.begin(), flags_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
        summary_.reset();
        orderChecked_ = lastDescent_ = 0;
    }
}

void ChartDataGroup::clear()
{
    headSequence_ += size();
    values_.clear();
    flags_.clear();
    head_ = 0;
    annotations_.clear();
    summary_.reset();
    orderChecked_ = lastDescent_ = 0;
}

RangeSummary::Result ChartDataGroup::summarize(std::size_t first, std::size_t last) const
{
    updateSummary();
    return summary_.query(values_, flags_, head_ + first, head_ + std::min(last, size()));
}

void ChartDataGroup::checkOrder() const
{
    for (std::size_t pos = std::max<std::size_t>(orderChecked_, 1); pos < values_.size(); ++pos)
        if (values_[pos] < values_[pos - 1]) lastDescent_ = pos;
    orderChecked_ = values_.size();
}

bool ChartDataGroup::nonDecreasing() const
{
    watchOrder_ = true;
    checkOrder();
    return lastDescent_ <= head_;
}

std::string_view ChartDataGroup::annotation(std::size_t i) const
{
    const auto it = annotations_.find(headSequence_ + i);
    return it == annotations_.end() ? std::string_view() : std::string_view(it->second);
}

ChartDataGroup& ChartDataStore::group(std::size_t index)
{
    if (index >= groups_.size()) groups_.resize(index + 1);
    return groups_[index];
}

const ChartDataGroup* ChartDataStore::find(std::size_t index) const
{
    return index < groups_.size() ? &groups_[index] : nullptr;
}

void ChartDataStore::clearItems()
{
    for (auto& g : groups_) g.clear();
}
