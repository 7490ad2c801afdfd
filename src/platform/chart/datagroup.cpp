#include "datagroup.h"

#include <algorithm>

void ChartDataGroup::annotate(std::string_view annotation)
{
    annotations_.emplace(headSequence_ + size(), annotation);
}

void ChartDataGroup::appendValues(std::span<const double> values)
{
    Items& items = *items_;
    if (end_ < items.values.end()) {
        // Another group sharing the storage appended first: items equal to
        // its are taken as they are; the first that differs parts the groups.
        const std::size_t same = items.values.matching(end_, values);
        end_ += same;
        values = values.subspan(same);
        if (values.empty()) return;
        detach();
    }
    items_->values.append(values);
    end_ += values.size();
    // Items appended in bulk are checked for their order while they are in the cache.
    if (items_->watchOrder) items_->checkOrder();
}

void ChartDataGroup::append(std::span<const double> values, std::span<const std::uint8_t> flags)
{
    appendValues(values);
    if (flags.empty()) return;
    if (!flags_ && std::all_of(flags.begin(), flags.end(), [&](std::uint8_t f) { return f == flags[0]; })) {
        appendFlags(flags.size(), flags[0]);
    } else {
        if (!flags_) keepFlagsByItem(flags.size());
        flags_->append(flags);
    }
    takeInAppended();
}

void ChartDataGroup::appendFlags(std::size_t n, std::uint8_t flags)
{
    if (!flags_) {
        // The items so far all carry uniformFlags_; an empty group takes the new ones.
        if (flags == uniformFlags_ || end_ - n == head_) {
            uniformFlags_ = flags;
            return;
        }
        keepFlagsByItem(n);
    }
    flags_->append(n, flags);
}

void ChartDataGroup::keepFlagsByItem(std::size_t pending)
{
    // From the summary's first block on, so every block it reads has its flags.
    const std::uint64_t start = head_ - head_ % 64;
    flags_.emplace();
    flags_->restartAt(start);
    flags_->append(static_cast<std::size_t>(end_ - pending - start), uniformFlags_);
    summary_.reset(start);
}

void ChartDataGroup::detach()
{
    auto own = std::make_shared<Items>(*items_);
    own->values.truncate(end_);
    own->orderChecked = std::min(own->orderChecked, end_);
    if (own->lastDescent >= end_) own->lastDescent = own->orderChecked = 0;
    items_ = std::move(own);
}

void ChartDataGroup::follow(const ChartDataGroup& leader)
{
    if (!empty() || items_ == leader.items_) return;
    items_ = leader.items_;
    head_ = end_ = leader.end_;
    flags_.reset();
    uniformFlags_ = 0;
    summary_.reset(head_);
}

void ChartDataGroup::releaseFront()
{
    summary_.forgetBefore(head_);
    if (flags_) flags_->dropBefore(head_);
    if (items_->values.begin() + ChunkedList<double>::chunkSize > head_) return;
    if (items_.use_count() > 1) {
        // Shared storage stays whole for the others; this group goes on in a
        // storage of its own that shares the chunks it still needs.
        detach();
    }
    items_->values.dropBefore(head_);
}

void ChartDataGroup::popFront(std::size_t n)
{
    n = std::min(n, size());
    head_ += n;
    headSequence_ += n;
    annotations_.erase(annotations_.begin(), annotations_.lower_bound(headSequence_));
    releaseFront();
}

void ChartDataGroup::clear()
{
    headSequence_ += size();
    const bool watchOrder = items_->watchOrder;
    if (items_.use_count() > 1)
        items_ = std::make_shared<Items>();
    else
        *items_ = Items{};
    items_->watchOrder = watchOrder;
    head_ = end_ = 0;
    uniformFlags_ = 0;
    flags_.reset();
    annotations_.clear();
    summary_.reset();
}

RangeSummary::Result ChartDataGroup::summarize(std::size_t first, std::size_t last) const
{
    summaryWatched_ = true;
    updateSummary();
    return summary_.query(summaryItems(), head_ + first, head_ + std::min(last, size()));
}

std::uint8_t ChartDataGroup::flagsIn(std::size_t first, std::size_t last) const
{
    if (!flags_) return first < std::min(last, size()) ? uniformFlags_ : 0;
    return summarize(first, last).flags;
}

void ChartDataGroup::Items::checkOrder()
{
    for (std::uint64_t pos = std::max(orderChecked, values.begin() + 1); pos < values.end();) {
        // Piece by piece, each item against the one before it.
        const auto piece = values.piece(pos, values.end() - pos);
        double before = values[pos - 1];
        for (std::size_t k = 0; k < piece.size(); ++k) {
            if (piece[k] < before) lastDescent = pos + k;
            before = piece[k];
        }
        pos += piece.size();
    }
    orderChecked = values.end();
}

bool ChartDataGroup::nonDecreasing() const
{
    Items& items = *items_;
    items.watchOrder = true;
    items.checkOrder();
    if (items.lastDescent < end_) return items.lastDescent <= head_;
    // The last descent lies among items another group appended beyond this
    // one's end (it has not taken them yet): look at this group's own.
    for (std::uint64_t pos = head_ + 1; pos < end_; ++pos)
        if (items.values[pos] < items.values[pos - 1]) return false;
    return true;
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
