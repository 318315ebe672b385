/*
 * Runs the background reading thread and hands its results to the loading thread. Both threads
 * claim a file under the mutex, parse it with the mutex released, then mark it done and notify. On
 * a file's turn, take() delivers its points from the slot or reads the file directly. A load's
 * file list must outlive its detach() call.
 */
#include "core/ReadAheadWorker.h"

#include <algorithm>

ReadAheadWorker *ReadAheadWorker::instance()
{
    // Reading ahead only pays with a second core to read on.
    if (std::thread::hardware_concurrency() < 2)
        return nullptr;
    static ReadAheadWorker worker;
    return &worker;
}

ReadAheadWorker::ReadAheadWorker() : m_thread([this] { run(); }) {}

ReadAheadWorker::~ReadAheadWorker()
{
    {
        // Set under the mutex, so run() cannot miss it between testing the flag and starting to
        // wait.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ReadAheadWorker::attach(ReadAheadFiles &files)
{
    {
        const std::lock_guard lock(m_mutex);
        m_attached.push_back(&files);
    }
    m_changed.notify_all();
}

void ReadAheadWorker::detach(ReadAheadFiles &files)
{
    std::unique_lock lock(m_mutex);
    m_attached.erase(std::remove(m_attached.begin(), m_attached.end(), &files), m_attached.end());
    // Once erased, the list offers no new claims; only a read already under way is left to wait
    // for.
    m_changed.wait(lock, [&] { return m_reading != &files; });
}

void ReadAheadWorker::readAhead(ReadAheadFiles &files, qsizetype file)
{
    ReadAheadFiles::Slot &slot = files.slot(file);
    slot.result = RecReadResult{};
    // Slots are reused, so an earlier file's exception must not be raised for this one.
    slot.error = nullptr;
    try {
        slot.result = readRecFile(files.path(file), files.emptyPoints(slot), &slot.mark);
    } catch (...) {
        // An exception leaving the worker's thread would end the program; kept here, it reaches
        // the loading thread through take().
        slot.error = std::current_exception();
    }
}

void ReadAheadWorker::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        ReadAheadFiles *files = m_attached.empty() ? nullptr : m_attached.back();
        const std::optional<qsizetype> file = files ? files->claimNext() : std::nullopt;
        if (!file) {
            m_changed.wait(lock);
            continue;
        }
        // Set in the same locked stretch as the claim, so detach() cannot overlook this read.
        m_reading = files;
        lock.unlock();
        readAhead(*files, *file);
        lock.lock();
        files->finish(*file);
        m_reading = nullptr;
        m_changed.notify_all();
    }
}

RecReadResult ReadAheadWorker::take(ReadAheadFiles &files, qsizetype file, LoadBuffer &buffer, RecFileMark &mark)
{
    std::unique_lock lock(m_mutex);
    files.setTurn(file);
    m_changed.notify_all();   // the worker may read further ahead now
    for (;;) {
        switch (files.state(file)) {
        case ReadAheadFiles::State::Unclaimed:
            files.claim(file);
            lock.unlock();
            return readRecFile(files.path(file), buffer, &mark);
        case ReadAheadFiles::State::Done: {
            // Nobody else touches a finished file's slot.
            lock.unlock();
            // The file five places on shares this slot, but cannot be claimed until a later take()
            // moves the turn.
            ReadAheadFiles::Slot &slot = files.slot(file);
            if (slot.error)
                std::rethrow_exception(slot.error);
            buffer.append(slot.points->times(), slot.points->signalValues(), slot.points->size());
            mark = std::move(slot.mark);
            return slot.result;
        }
        case ReadAheadFiles::State::Claimed:
            // The worker reads it: rather than wait, read a later file ahead.
            if (const std::optional<qsizetype> ahead = files.claimNext()) {
                lock.unlock();
                readAhead(files, *ahead);
                lock.lock();
                files.finish(*ahead);
                m_changed.notify_all();
            } else {
                // Nothing within reach is unclaimed; the worker's notification after finish() ends
                // the wait, and the loop tests the state again.
                m_changed.wait(lock);
            }
            break;
        }
    }
}
