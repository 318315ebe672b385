#pragma once

#include "core/RawSeries.h"
#include "core/RecFileMark.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the per-file loop of a load tells the window. Called on the GUI thread
// between files, never per line.
class LoadObserver
{
public:
    virtual ~LoadObserver() = default;
    virtual void processEvents() = 0;                    // let pending window messages be processed
    virtual void fileStarted(const QString &path) = 0;   // message panel "Loading ... " + path
    virtual void fileFailed(const QString &path) = 0;    // "Unable to access raw data file: " + path
    virtual void progressChanged(int percent) = 0;       // (i + 1) * 100 / n, remainder dropped
};

// "Unable to access raw data file: " + path as shown: what the operator is told of a file that failed.
QString unableToAccessMessage(const QString &path);

// Whether a second thread reads and parses files ahead of their turn (where
// the machine has a second core). Either way the load reads the same points
// and tells the observer the same things in the same order.
enum class ReadAhead { On, Off };

// Reads the files in order into one load buffer (20000 points per file,
// grown if a load holds more) and returns its points, with where each file's
// points begin (RawSeries::files, every path given). Per file: process
// events, report the start, read; a file that cannot be opened or read (a
// FIFO or device included), or holds a malformed number, is reported and
// keeps the points taken from it; after a good read events are processed
// once more; then the progress. A file read ahead is read as it was then,
// else as it is on its turn. Each file is read in bounded pieces, so a large
// recording never needs its bytes and its points in memory at once.
// With marks, tells for each file where its reading stopped (RecFileMark), so
// that Follow can go on from there.
// Reentrant: a load started from processEvents() runs to its end on its own
// buffer before this one goes on.
RawSeries loadRawDataFiles(const QStringList &paths, LoadObserver &observer, ReadAhead readAhead = ReadAhead::On,
                           std::vector<RecFileMark> *marks = nullptr);
