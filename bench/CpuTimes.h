#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

// Prints the runs as usual and keeps each one's CPU time (in the run's own
// unit) by name, for the ratios a benchmark prints at the end of its run.
class CpuTimes : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    // Not a number for a run that did not take place.
    double time(const std::string &name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? std::nan("") : it->second;
    }

private:
    std::map<std::string, double> m_times;
};
