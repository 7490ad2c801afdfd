#pragma once
// A chart: its data store and the components that show it.

#include <memory>
#include <utility>
#include <vector>

#include "platform/chart/components.h"
#include "platform/chart/datagroup.h"

class Chart {
public:
    ChartDataStore& data() { return data_; }
    const ChartDataStore& data() const { return data_; }

    // Creates a component owned by the chart.
    template <class T, class... Args>
    T* add(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

    const std::vector<std::unique_ptr<ChartComponent>>& components() const { return components_; }

private:
    ChartDataStore data_;
    std::vector<std::unique_ptr<ChartComponent>> components_;
};
