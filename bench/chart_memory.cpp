// Memory a chart takes for its samples: a program holding only the history
// control's chart fills 16 series with n samples each (default 10 000 000),
// as a fetch leaves them (times shared by the series), in blocks so that no
// copy of the data lives outside the chart, paints it once (which builds the
// range summaries), and prints its peak resident size per series sample
// against the target of 10 bytes.
//
//   bench_chart_memory [samples per series]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "benchchart.h"

namespace {

// The peak resident size of this process in bytes, from /proc.
double peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0.0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000000;
    if (n == 0) {
        std::cerr << "usage: bench_chart_memory [samples per series > 0]\n";
        return 2;
    }
    auto ctrl = makeBenchChart();
    QImage image = makeImage(kWidth, kHeight, 96);
    paintBenchChart(*ctrl, image);
    const double before = peakResidentBytes();

    auto& data = ctrl->m_chart->data();
    for (int k = 0; k < kSeries; ++k) {
        data.group(2 * k).clear();
        data.group(2 * k + 1).clear();
        if (k > 0) data.group(2 * k).follow(data.group(0));
    }
    constexpr std::size_t kBlock = 4096;
    std::vector<double> times(kBlock), values(kBlock);
    std::vector<double> walk(kSeries, 50.0);
    std::mt19937 random(17);
    std::normal_distribution<double> step(0.0, 0.8);
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t m = std::min(kBlock, n - begin);
        for (std::size_t i = 0; i < m; ++i)
            times[i] = kEnd - kRange + kRange * (static_cast<double>(begin + i) + 0.5) / static_cast<double>(n);
        for (int k = 0; k < kSeries; ++k) {
            for (std::size_t i = 0; i < m; ++i)
                values[i] = walk[k] = std::clamp(walk[k] + step(random), 2.0, 98.0);
            data.group(2 * k).append(std::span(times.data(), m), ChartDataGroup::flagsOf(false, false));
            data.group(2 * k + 1).append(std::span(values.data(), m), ChartDataGroup::flagsOf(false, false));
        }
    }
    paintBenchChart(*ctrl, image);

    const double peak = peakResidentBytes();
    const double samples = static_cast<double>(n) * kSeries;
    std::printf("series samples: %zu x %d\n", n, kSeries);
    std::printf("peak resident: %.1f MB (%.1f MB before the samples)\n", peak / 1e6, before / 1e6);
    std::printf("bytes per series sample: %.2f (target <= 10), of it the samples alone: %.2f\n", peak / samples,
                (peak - before) / samples);
    return 0;
}
