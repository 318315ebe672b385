#pragma once

#include <QString>

#include <cstddef>
#include <vector>

// Where the points of one file of a load begin in the series.
struct SeriesFile
{
    std::size_t firstPoint = 0;
    QString path;
};

// The raw data series: the points the viewer shows, in the order they were
// read (files in load order, each file's lines in file order). Never sorted;
// several files loaded newest first make the times jump back between files.
struct RawSeries {
    std::vector<double> times;    // date-time day numbers (days since 30 Dec 1899)
    // Same length as times. Not named "signals": that is a Qt keyword macro,
    // and a member of that name breaks every file that includes QObject.
    std::vector<double> signalValues;
    // The files of the load in load order, each from its first point up to
    // the next one's (points added later belong to the last file); empty
    // for points that come from no files.
    std::vector<SeriesFile> files{};

    std::size_t size() const { return times.size(); }
    bool empty() const { return times.empty(); }
};
