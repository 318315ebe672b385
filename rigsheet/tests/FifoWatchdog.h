#pragma once

// Test support: a FIFO in place of a file, and a watchdog that frees a reader
// blocked on it, so that a test of a faulty reader fails instead of hanging.

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Started before a read that must not block on the FIFO at `path`. If the
// read has not finished after the grace period, the watchdog opens the FIFO
// for writing and closes it again, which ends the blocked open() or read().
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &path, std::chrono::milliseconds grace = std::chrono::seconds(2))
        : m_path(QFile::encodeName(path))
        , m_thread([this, grace] { watch(grace); })
    {
    }

    ~FifoWatchdog() { finish(); }

    // Call once the read has returned. True when the reader had to be freed.
    bool finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_freed;
    }

private:
    void watch(std::chrono::milliseconds grace)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_done; }))
            return;
        // Opening the write end succeeds once a reader waits on the FIFO.
        while (!m_done) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                m_freed = true;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; });
        }
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_freed = false;
    std::thread m_thread;
};
