#pragma once
// One list of data items of a chart: values with a null flag, a digital flag
// and an optional annotation text, oldest first. Items are appended at the
// end and dropped from the front; both are cheap, and the values lie in one
// contiguous block so drawing can read them without copying.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/types.h"
#include "platform/chart/rangesummary.h"

// How a group's line is drawn.
struct ChartStyle {
    OLE_COLOR color = 0;
    std::int32_t lineType = 0;   // 0 solid .. 4 dash-dot-dot
    std::int32_t lineWidth = 0;  // 0 or less: the default width
};

class ChartDataGroup {
public:
    enum : std::uint8_t { NullFlag = 1, DigitalFlag = 2 };

    std::size_t size() const { return values_.size() - head_; }
    // The running number of item 0: items keep their numbers while the front
    // is dropped and more are appended, so a drawing can tell what changed.
    std::uint64_t firstSequence() const { return headSequence_; }
    bool empty() const { return size() == 0; }
    // Items the group has room for without growing, dropped ones included.
    std::size_t capacity() const { return values_.capacity(); }
    // Makes room for n more items, growing geometrically as appending does.
    void reserve(std::size_t n)
    {
        const std::size_t needed = values_.size() + n;
        if (needed <= values_.capacity()) return;
        const std::size_t room = std::max(needed, 2 * values_.capacity());
        values_.reserve(room);
        flags_.reserve(room);
    }

    static constexpr std::uint8_t flagsOf(bool null, bool digital)
    {
        return static_cast<std::uint8_t>((null ? NullFlag : 0) | (digital ? DigitalFlag : 0));
    }

    void append(double value, bool null, bool digital = false, std::string_view annotation = {})
    {
        if (!annotation.empty()) annotate(annotation);
        values_.push_back(value);
        flags_.push_back(flagsOf(null, digital));
    }
    // Appends items without annotations in one go; flags as flagsOf gives them.
    void append(std::span<const double> values, std::span<const std::uint8_t> flags)
    {
        values_.insert(values_.end(), values.begin(), values.end());
        flags_.insert(flags_.end(), flags.begin(), flags.end());
        takeInAppended();
    }
    // Appends items without annotations that all carry the same flags.
    void append(std::span<const double> values, std::uint8_t flags)
    {
        values_.insert(values_.end(), values.begin(), values.end());
        flags_.insert(flags_.end(), values.size(), flags);
        takeInAppended();
    }
    // Drops up to n items from the front.
    void popFront(std::size_t n = 1);
    void clear();

    double value(std::size_t i) const { return values_[head_ + i]; }
    bool isNull(std::size_t i) const { return flags_[head_ + i] & NullFlag; }
    bool isDigital(std::size_t i) const { return flags_[head_ + i] & DigitalFlag; }
    std::string_view annotation(std::size_t i) const;

    std::span<const double> values() const { return {values_.data() + head_, size()}; }
    std::span<const std::uint8_t> flags() const { return {flags_.data() + head_, size()}; }

    // The smallest and largest non-null value of items [first, last) and the
    // union of their flags, in time independent of the range's length.
    RangeSummary::Result summarize(std::size_t first, std::size_t last) const;
    // True when the items' values never decrease. A group asked once (the
    // times of a series) keeps checking its order as items are appended.
    bool nonDecreasing() const;

    // The group's own annotation (the legend text of a series) and line style.
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    const ChartStyle& style() const { return style_; }
    void setStyle(const ChartStyle& style) { style_ = style; }

private:
    // Notes the annotation of the item about to be appended.
    void annotate(std::string_view annotation);
    void updateSummary() const { summary_.extend(values_, flags_); }
    // Notes the last descent among the items not checked yet.
    void checkOrder() const;
    // The order of items appended in bulk is checked while they are in the cache.
    void takeInAppended()
    {
        if (watchOrder_) checkOrder();
    }

    std::vector<double> values_;
    std::vector<std::uint8_t> flags_;
    std::size_t head_ = 0;             // first live item; the space before it is reclaimed in bulk
    std::uint64_t headSequence_ = 0;   // running number of the item at head_
    std::map<std::uint64_t, std::string> annotations_;  // by running number; most items have none
    mutable RangeSummary summary_{NullFlag};            // over the storage, brought up to date when asked
    mutable bool watchOrder_ = false;                   // nonDecreasing was asked
    mutable std::size_t orderChecked_ = 0;              // storage positions checked for descents
    mutable std::size_t lastDescent_ = 0;               // last storage position below its predecessor (0: none)
    std::string label_;
    ChartStyle style_;
};

// The data groups of a chart, by index; a group is made on first use.
class ChartDataStore {
public:
    ChartDataGroup& group(std::size_t index);
    const ChartDataGroup* find(std::size_t index) const;
    std::size_t groupCount() const { return groups_.size(); }
    // Empties every group, keeping labels and styles.
    void clearItems();

private:
    std::deque<ChartDataGroup> groups_;  // a group's reference stays valid while later groups are made
};
