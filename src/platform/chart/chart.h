#pragma once
// A chart: its data store, the objects it owns, the components it draws in
// order, and the hit-test records of its last drawing.

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/chart/component.h"
#include "platform/chart/datagroup.h"
#include "platform/chart/hittest.h"

class ChartDisplay;

// The chart library's data error: a sample whose time and value disagree on being missing.
struct ChartDataError {
    static constexpr int code = 7;
};

class Chart {
public:
    ChartDataStore& data() { return data_; }
    const ChartDataStore& data() const { return data_; }

    // Creates an object owned by the chart.
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        owned_.push_back(std::move(object));
        return raw;
    }
    // Adds a component (made by make) to the drawing, after those added before.
    void add(ChartComponent* component) { drawn_.push_back(component); }
    const std::vector<ChartComponent*>& components() const { return drawn_; }

    // The chart rectangle, if it has one (printing uses the whole device).
    const std::optional<RECT>& rect() const { return rect_; }
    void setRect(std::optional<RECT> rect) { rect_ = rect; }

    // Component fills; switched off for transparent drawing on high-resolution devices.
    bool fillsEnabled() const { return fillsEnabled_; }
    void setFillsEnabled(bool enabled) { fillsEnabled_ = enabled; }

    // Draws every component in order. The hit-test records are renewed; a
    // ChartDataError ends the drawing and propagates.
    void draw(DeviceContext& dc);
    // True while draw runs.
    bool drawing() const { return drawing_; }

    void addHitRecord(const HitRecord& record) { hits_.push_back(record); }
    void addHitRecords(std::span<const HitRecord> records) { hits_.insert(hits_.end(), records.begin(), records.end()); }
    const std::vector<HitRecord>& hitRecords() const { return hits_; }
    // The last drawn sample whose square around it contains `point`.
    std::optional<ChartHit> hitTest(POINT point) const;
    // The plot whose rectangle contains `point`, if any.
    ChartDisplay* plotAt(POINT point) const;
    // The plot that draws data group `group`, if any.
    const ChartDisplay* plotOf(std::size_t group) const;

private:
    ChartDataStore data_;
    std::vector<std::unique_ptr<ChartObject>> owned_;
    std::vector<ChartComponent*> drawn_;
    std::optional<RECT> rect_;
    bool fillsEnabled_ = true;
    bool drawing_ = false;
    std::vector<HitRecord> hits_;
};
