/*
 * Reads a list of files in order into one load buffer and returns its points as a single series.
 * Each file passes through the same steps: the observer hears of its start, its points are
 * appended, then a failure or success and the progress are reported. The reading goes either
 * directly to the file reader or through the read-ahead worker, which a scope object ties to this
 * load's file list.
 */
#include "core/RawDataLoader.h"

#include "common/core/FileNameBytes.h"

#include "core/LoadBuffer.h"
#include "core/ReadAheadFiles.h"
#include "core/ReadAheadWorker.h"
#include "core/RecReader.h"

namespace {

// The worker reads ahead in a load's files for as long as the load runs,
// however it ends.
class ReadAheadScope
{
public:
    ReadAheadScope(ReadAheadWorker *worker, ReadAheadFiles &files) : m_worker(worker), m_files(files)
    {
        if (m_worker)
            m_worker->attach(m_files);
    }
    ~ReadAheadScope()
    {
        if (m_worker)
            m_worker->detach(m_files);
    }
    ReadAheadScope(const ReadAheadScope &) = delete;
    ReadAheadScope &operator=(const ReadAheadScope &) = delete;

    RecReadResult read(qsizetype file, LoadBuffer &buffer, RecFileMark &mark)
    {
        return m_worker ? m_worker->take(m_files, file, buffer, mark) : readRecFile(m_files.path(file), buffer, &mark);
    }

private:
    ReadAheadWorker *const m_worker;
    ReadAheadFiles &m_files;
};

} // namespace

QString unableToAccessMessage(const QString &path)
{
    return QStringLiteral("Unable to access raw data file: ") + common::shownFileName(path);
}

RawSeries loadRawDataFiles(const QStringList &paths, LoadObserver &observer, ReadAhead readAhead,
                           std::vector<RecFileMark> *marks)
{
    // Our own copy: a nested load may run in processEvents().
    ReadAheadFiles files(paths);
    const qsizetype count = files.count();
    LoadBuffer buffer(static_cast<std::size_t>(count));
    ReadAheadWorker *const worker = readAhead == ReadAhead::On && count > 1 ? ReadAheadWorker::instance() : nullptr;
    // Declared after files, so it is destroyed first: its destructor waits until the worker has
    // let go of files, even when an exception ends the loop.
    ReadAheadScope reader(worker, files);
    if (marks)
        marks->assign(static_cast<std::size_t>(count), RecFileMark{});

    std::vector<SeriesFile> parts;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &path = files.path(i);
        // Noted before the read, so a file that gives no points still has its place: after files
        // of 100 and 50 points, the third begins at 150.
        parts.push_back({buffer.size(), path});
        observer.processEvents();
        observer.fileStarted(path);
        RecFileMark mark;
        const RecReadResult result = reader.read(i, buffer, mark);
        if (marks)
            (*marks)[static_cast<std::size_t>(i)] = std::move(mark);
        if (result.status == RecReadResult::Status::Ok)
            observer.processEvents();
        else
            observer.fileFailed(path);
        // count is at least 1 in here; three files give 33, 66 and 100.
        observer.progressChanged(static_cast<int>((i + 1) * 100 / count));
    }
    RawSeries series = buffer.take();
    series.files = std::move(parts);
    return series;
}
