#pragma once

#include <cstddef>
#include <vector>

// The raw data series: the points the viewer shows, in the order they were
// read (files in load order, each file's lines in file order). Never sorted;
// several files loaded newest first make the times jump back between files.
struct RawSeries {
    std::vector<double> times;    // date-time day numbers (days since 30 Dec 1899)
    // Same length as times. Not named "signals": that is a Qt keyword macro,
    // and a member of that name breaks every file that includes QObject.
    std::vector<double> signalValues;

    std::size_t size() const { return times.size(); }
    bool empty() const { return times.empty(); }
};
