#pragma once

#include <QSet>
#include <QString>

#include <optional>

// The names that came to and went from a folder, noted by the system's file
// notifications (inotify), so that a look at a folder of years of recordings
// checks the few names that changed instead of reading it whole. Kept only
// on file systems of this machine, whose every change the notifications
// report: on a network share or a FUSE mount, where another machine's
// changes go unreported, and on Windows, none is kept.
class RawDataFolderJournal
{
public:
    RawDataFolderJournal() = default;
    ~RawDataFolderJournal();
    RawDataFolderJournal(const RawDataFolderJournal &) = delete;
    RawDataFolderJournal &operator=(const RawDataFolderJournal &) = delete;

    // Starts a new journal of the folder, before it is read; false, and no
    // journal, where none can be kept.
    bool start(const QString &folder);
    void stop();
    bool isKept() const;

    // The names that changed since start() or the last call, each once (they
    // may have come, gone, or both); nothing when the journal lost track (too
    // many changes at once, the folder itself moved or went), which stops
    // it: the folder must then be read whole.
    std::optional<QSet<QString>> take();

private:
    int m_fd = -1;
};
