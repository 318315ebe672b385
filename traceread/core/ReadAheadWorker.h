#pragma once

#include "core/LoadBuffer.h"
#include "core/ReadAheadFiles.h"
#include "core/RecReader.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// One thread, kept for the program's run, that reads and parses the files of
// a load ahead of their turn while the loading thread appends them in order.
// Loads attach while they run; when a load starts inside another (from the
// events the outer one lets through), the worker serves the inner one only,
// until it detaches. One mutex and one condition variable guard everything
// the two threads share.
class ReadAheadWorker
{
public:
    // The program's worker, started on first use; null on a machine with one core.
    static ReadAheadWorker *instance();

    ReadAheadWorker();
    ~ReadAheadWorker();
    ReadAheadWorker(const ReadAheadWorker &) = delete;
    ReadAheadWorker &operator=(const ReadAheadWorker &) = delete;

    // While files are attached, the worker reads ahead in them.
    void attach(ReadAheadFiles &files);
    // Stops reading ahead in files; returns once no file of theirs is being read.
    void detach(ReadAheadFiles &files);

    // Called by the loading thread for each file in order: the file's outcome,
    // its points appended to buffer, where its reading stopped in mark. Reads
    // the file itself when nobody has claimed it; while the worker reads it,
    // reads a later file ahead or waits. An exception raised while reading
    // the file is raised here.
    RecReadResult take(ReadAheadFiles &files, qsizetype file, LoadBuffer &buffer, RecFileMark &mark);

private:
    void run();
    static void readAhead(ReadAheadFiles &files, qsizetype file);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ReadAheadFiles *> m_attached;   // innermost load last
    ReadAheadFiles *m_reading = nullptr;        // whose file the worker reads now
    bool m_stopping = false;
    std::thread m_thread;   // last: starts once everything above is set up
};
