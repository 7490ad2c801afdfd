#pragma once
// Prints, after the usual report, how each measured benchmark compares with
// its baseline from the same run.

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

struct RatioTarget {
    std::string measured;  // benchmark names as reported
    std::string baseline;
    double target;         // the ratio it must stay under
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioTarget> targets) : targets_(std::move(targets)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                perIteration_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& t : targets_) {
            const auto m = perIteration_.find(t.measured);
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
