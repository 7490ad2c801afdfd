#pragma once
// One list of data items of a chart: values with a null flag, a digital flag
// and an optional annotation text, oldest first. Items are appended at the
// end and dropped from the front; both are cheap at any length, since the
// values lie in chunks that never move (see chunkedlist.h).
//
// Memory per item is what a long series is made of: a value (8 bytes) and,
// on value groups, its block summary (under half a byte). The flags are kept
// once while all items carry the same ones, as nearly all do, and the times
// of the series one fetch filled are held once for all of them (`follow`).

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/types.h"
#include "platform/chart/chunkedlist.h"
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

    ChartDataGroup() : items_(std::make_shared<Items>()) {}

    std::size_t size() const { return static_cast<std::size_t>(end_ - head_); }
    // The running number of item 0: items keep their numbers while the front
    // is dropped and more are appended, so a drawing can tell what changed.
    std::uint64_t firstSequence() const { return headSequence_; }
    bool empty() const { return size() == 0; }
    // Items the group's storage has room for, dropped ones not yet freed included.
    std::size_t capacity() const { return items_->values.capacity() + (flags_ ? flags_->capacity() : 0); }

    static constexpr std::uint8_t flagsOf(bool null, bool digital)
    {
        return static_cast<std::uint8_t>((null ? NullFlag : 0) | (digital ? DigitalFlag : 0));
    }

    void append(double value, bool null, bool digital = false, std::string_view annotation = {})
    {
        if (!annotation.empty()) annotate(annotation);
        appendValues(std::span(&value, 1));
        appendFlags(1, flagsOf(null, digital));
        takeInAppended();
    }
    // Appends items without annotations in one go; flags as flagsOf gives them.
    void append(std::span<const double> values, std::span<const std::uint8_t> flags);
    // Appends items without annotations that all carry the same flags.
    void append(std::span<const double> values, std::uint8_t flags)
    {
        appendValues(values);
        appendFlags(values.size(), flags);
        takeInAppended();
    }
    // An empty group takes its values from here on from the leader's
    // storage: the values both append alike (the times of the series of one
    // fetch) are held once. Each keeps its own flags, annotations and front.
    void follow(const ChartDataGroup& leader);
    // Drops up to n items from the front.
    void popFront(std::size_t n = 1);
    void clear();

    double value(std::size_t i) const { return items_->values[head_ + i]; }
    bool isNull(std::size_t i) const { return flagAt(i) & NullFlag; }
    bool isDigital(std::size_t i) const { return flagAt(i) & DigitalFlag; }
    std::string_view annotation(std::size_t i) const;

    // The smallest and largest non-null value of items [first, last) and the
    // union of their flags, in time independent of the range's length.
    RangeSummary::Result summarize(std::size_t first, std::size_t last) const;
    // The union of the flags of items [first, last) alone, without the values' summary.
    std::uint8_t flagsIn(std::size_t first, std::size_t last) const;
    // True when the items' values never decrease. A group asked once (the
    // times of a series) keeps checking its order as items are appended,
    // also after being emptied.
    bool nonDecreasing() const;

    // The group's own annotation (the legend text of a series) and line style.
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    const ChartStyle& style() const { return style_; }
    void setStyle(const ChartStyle& style) { style_ = style; }

private:
    // Values, perhaps shared with other groups, and their order.
    struct Items {
        ChunkedList<double> values;
        bool watchOrder = false;       // a group asked for the order
        std::uint64_t orderChecked = 0;  // positions checked for descents
        std::uint64_t lastDescent = 0;   // last position below its predecessor (0: none)
        void checkOrder();
    };

    // Notes the annotation of the item about to be appended.
    void annotate(std::string_view annotation);
    void appendValues(std::span<const double> values);
    // Flags of the n items just appended.
    void appendFlags(std::size_t n, std::uint8_t flags);
    // Keeps the flags item by item from now on; the last `pending` items have none yet.
    void keepFlagsByItem(std::size_t pending);
    // Takes the items into storage of this group's own, keeping their positions.
    void detach();
    std::uint8_t flagAt(std::size_t i) const { return flags_ ? (*flags_)[head_ + i] : uniformFlags_; }
    RangeSummary::Items summaryItems() const { return {items_->values, flags_ ? &*flags_ : nullptr, uniformFlags_}; }
    void updateSummary() const { summary_.extend(summaryItems(), end_); }
    // A group whose summary was asked for (the values of a drawn series)
    // summarises appended items at once, while they are in the cache, and
    // keeps doing so after being emptied: its first paint after new data
    // then costs by pixels, not by samples.
    void takeInAppended()
    {
        if (summaryWatched_) updateSummary();
    }
    // Lets go of what lies before the front.
    void releaseFront();

    std::shared_ptr<Items> items_;
    std::uint64_t head_ = 0;           // position of the first live item in items_
    std::uint64_t end_ = 0;            // position after the last item of this group
    std::uint64_t headSequence_ = 0;   // running number of the item at head_
    // The flags: while every item carries the same ones they are kept once.
    std::uint8_t uniformFlags_ = 0;
    std::optional<ChunkedList<std::uint8_t>> flags_;  // by position, once the items' flags differ
    std::map<std::uint64_t, std::string> annotations_;  // by running number; most items have none
    mutable RangeSummary summary_{NullFlag};            // by position, brought up to date when asked
    mutable bool summaryWatched_ = false;               // summarize was asked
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
