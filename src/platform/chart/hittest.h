#pragma once
// Hit-test records: where the last drawing put each plotted sample.

#include <cstddef>

class ChartDisplay;

// One drawn sample at (x, yTop), or a run of samples first..last drawn in one
// pixel column between yTop and yBottom.
struct HitRecord {
    int x = 0;
    int yTop = 0;
    int yBottom = 0;
    std::size_t group = 0;  // the data group of the series' sample times
    std::size_t first = 0;
    std::size_t last = 0;
    const ChartDisplay* display = nullptr;
};

// A sample found under a point.
struct ChartHit {
    std::size_t group = 0;
    std::size_t index = 0;
};

// A record's square reaches this far from its position.
inline constexpr int hitRadius = 5;
