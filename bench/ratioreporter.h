#pragma once
// Prints, after the usual report, how each measured benchmark compares with
// its baseline from the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

struct RatioTarget {
    std::string measured;  // benchmark names as reported
    std::string baseline;  // empty: the target is a time in milliseconds
    double target;         // the ratio (or time) it must stay under
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioTarget> targets) : targets_(std::move(targets)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the fastest one counts: it is the one least
        // disturbed by other work on the machine.
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
            benchmark::BenchmarkName name = run.run_name;
            name.repetitions.clear();
            const auto [it, added] = perIteration_.emplace(name.str(), time);
            if (!added) it->second = std::min(it->second, time);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& t : targets_) {
            const auto m = perIteration_.find(t.measured);
            if (t.baseline.empty()) {
                if (m != perIteration_.end())
                    std::cout << t.measured << " = " << m->second * 1e3 << " ms (target <= " << t.target << " ms)\n";
                continue;
            }
            const auto b = perIteration_.find(t.baseline);
            if (m == perIteration_.end() || b == perIteration_.end()) continue;
            std::cout << t.measured << " / " << t.baseline << " = " << m->second / b->second << " (target <= "
                      << t.target << ")\n";
        }
    }

private:
    std::vector<RatioTarget> targets_;
    std::map<std::string, double> perIteration_;
};
