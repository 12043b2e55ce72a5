#pragma once
// What the figures of a run are given as: the fastest and the median of the
// repetitions, besides Google Benchmark's own mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace benchstats {

inline double Min(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline double Max(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The middle value (the mean of the two middle ones), 0 for none.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Repetitions with their minimum, reported as aggregates only.
inline benchmark::internal::Benchmark* MinAndMedian(benchmark::internal::Benchmark* b, int repetitions)
{
    return b->Repetitions(repetitions)->ComputeStatistics("min", Min)->ReportAggregatesOnly(true);
}

} // namespace benchstats
