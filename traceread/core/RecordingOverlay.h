#pragma once

#include "core/ChartViewModel.h"
#include "core/PointSummary.h"
#include "core/RawSeries.h"

#include <QString>

#include <optional>
#include <vector>

// The recordings of a series (the files of its load) each as a series of its
// own, to be drawn one over the other against the time elapsed since each
// one's first point. The points are copied (16 bytes a point while the
// overlay lasts) and keep their times as read; each recording's elapsed time
// counts from its first finite point in data order. Files that gave no
// finite point make no recording. A series that comes from no files is one
// recording, named kUnnamed.
class RecordingOverlay
{
public:
    static constexpr const char *kUnnamed = "Instrument 1";

    struct Recording
    {
        QString name;          // the file's name without its folder
        double start = 0.0;    // time of its first finite point: elapsed time 0
        RawSeries series;
        PointSummary summary;
    };

    RecordingOverlay() = default;
    explicit RecordingOverlay(const RawSeries &series);

    // Takes in the points the series gained at its end since (the earlier
    // ones unchanged): they belong to its last file.
    void append(const RawSeries &series);

    const std::vector<Recording> &recordings() const { return m_recordings; }
    // Over all recordings, times as elapsed days; nothing without finite points.
    std::optional<DataExtents> extents() const;

private:
    // Adds points [from, to) of the series as a recording of its own, if any is finite.
    void addRecording(const RawSeries &series, std::size_t from, std::size_t to, const QString &path);

    std::vector<Recording> m_recordings;
    std::size_t m_covered = 0;      // points of the series taken in
    std::size_t m_lastFile = 0;     // index in series.files of the last file, or 0 when there are none
    bool m_lastFileShown = false;   // whether the last file has a recording (the last one)
};
