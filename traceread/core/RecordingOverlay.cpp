/*
 * Cuts a series into one copied stretch of points per file and gives each its own start time and
 * summary. Construction leaves behind how many points were taken in and whether the last file got
 * a recording; append relies on both to continue where the copying stopped. Elapsed times are not
 * stored: extents subtracts each start from the summary's times when asked.
 */
#include "core/RecordingOverlay.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

std::optional<std::size_t> firstFinite(const RawSeries &series, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        if (std::isfinite(series.times[i]) && std::isfinite(series.signalValues[i]))
            return i;
    }
    return std::nullopt;
}

} // namespace

RecordingOverlay::RecordingOverlay(const RawSeries &series) : m_covered(series.size())
{
    if (series.files.empty()) {
        addRecording(series, 0, series.size(), QString());
        return;
    }
    for (std::size_t f = 0; f < series.files.size(); ++f) {
        // Clamped so that the copies stay inside the series. With 8 points and files starting at 0
        // and 5 the stretches are [0, 5) and [5, 8); a file starting at 8 gets an empty one and so
        // no recording.
        const std::size_t from = std::min(series.files[f].firstPoint, series.size());
        const std::size_t to = f + 1 < series.files.size() ? std::min(series.files[f + 1].firstPoint, series.size())
                                                           : series.size();
        addRecording(series, from, to, series.files[f].path);
    }
    m_lastFile = series.files.size() - 1;
}

void RecordingOverlay::addRecording(const RawSeries &series, std::size_t from, std::size_t to, const QString &path)
{
    // Cleared before the early return, so that after the constructor's loop it tells about the
    // last file alone.
    m_lastFileShown = false;
    const std::optional<std::size_t> first = firstFinite(series, from, to);
    if (!first)
        return;
    Recording recording;
    recording.name = path.isEmpty() ? QString::fromLatin1(kUnnamed) : QFileInfo(path).fileName();
    recording.start = series.times[*first];
    recording.series.times.assign(series.times.begin() + std::ptrdiff_t(from), series.times.begin() + std::ptrdiff_t(to));
    recording.series.signalValues.assign(series.signalValues.begin() + std::ptrdiff_t(from),
                                         series.signalValues.begin() + std::ptrdiff_t(to));
    recording.summary = PointSummary(recording.series);
    m_recordings.push_back(std::move(recording));
    m_lastFileShown = true;
}

void RecordingOverlay::append(const RawSeries &series)
{
    if (series.size() <= m_covered)
        return;
    const std::size_t from = m_covered;
    m_covered = series.size();
    if (!m_lastFileShown) {
        // The points of that file taken in earlier held no finite one, so a recording that begins
        // at from leaves out nothing that could be drawn.
        const QString path = series.files.empty() ? QString() : series.files[m_lastFile].path;
        addRecording(series, from, series.size(), path);
        return;
    }
    RawSeries &last = m_recordings.back().series;
    last.times.insert(last.times.end(), series.times.begin() + std::ptrdiff_t(from), series.times.end());
    last.signalValues.insert(last.signalValues.end(), series.signalValues.begin() + std::ptrdiff_t(from),
                             series.signalValues.end());
    m_recordings.back().summary.append(last);
}

std::optional<DataExtents> RecordingOverlay::extents() const
{
    std::optional<DataExtents> all;
    for (const Recording &r : m_recordings) {
        const std::optional<DataExtents> &e = r.summary.extents();
        if (!e)
            continue;
        // Shifted before merging, as each recording has a start of its own: times 10 to 12 with
        // start 10 become 0 to 2. A later point at 9.5 would make the minimum -0.5.
        const DataExtents elapsed{e->timeMinimum - r.start, e->timeMaximum - r.start, e->signalMinimum,
                                  e->signalMaximum};
        if (!all) {
            all = elapsed;
            continue;
        }
        all->timeMinimum = std::min(all->timeMinimum, elapsed.timeMinimum);
        all->timeMaximum = std::max(all->timeMaximum, elapsed.timeMaximum);
        all->signalMinimum = std::min(all->signalMinimum, elapsed.signalMinimum);
        all->signalMaximum = std::max(all->signalMaximum, elapsed.signalMaximum);
    }
    return all;
}
