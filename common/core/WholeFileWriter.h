#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace common {

class ReplacementFile;

// Who may use a file written by WholeFileWriter. On Windows the file takes
// the access of its folder, and these are not used.
struct FileAccess
{
    // Permission bits, such as 0640, and the group by name. When either is
    // asked for, the file is the writer's own, with those (a group that
    // cannot be set fails the write). When neither is, a file that is
    // replaced keeps its mode, its group (where the writer is among the
    // group's members) and, written by root, its owner; a new file gets the
    // mode the umask gives, group-writable besides in a folder a group shares
    // (setgid and group-writable), whose group it takes.
    std::optional<unsigned> permissions;
    QString group;
    // A symbolic link at the path: false writes the file it leads to and the
    // link stays; true puts the file in place of the link, never writing
    // through it.
    bool replaceLink = false;
};

// The one way the programs write a whole file: the target is either replaced
// complete or not changed at all. The bytes go to a new file in the target's
// folder; every write is checked, the data is synced to the disk, and only
// then is the new file renamed over the target. Any failure leaves the old
// file byte for byte as it was and no new file behind, and keeps the system's
// reason ("No space left on device", "Read-only file system", "Permission
// denied"). Nothing is buffered: each write() reaches the system at once, so
// large files can be streamed in blocks.
//
// A target that is a folder or any other file that is not a regular one
// (a FIFO, a device) is refused, and so is a file that the user may not
// write, as it could not be written in place either.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(QString path, FileAccess access = {});
    // Drops the new file unless it was committed.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // Creates the new file beside the target; false with the reason when the
    // folder cannot take it or the target cannot be replaced.
    bool open();
    // Appends the bytes; false with the reason when they could not all be
    // written, and for every write after a failure.
    bool write(const char *data, qint64 size);
    bool write(QByteArrayView bytes) { return write(bytes.data(), bytes.size()); }
    // Syncs the new file and renames it over the target; false with the
    // reason (the old file unchanged) after any failure before or now.
    bool commit();
    // Drops the new file; the target stays as it was.
    void discard();

    const QString &path() const { return m_path; }
    // The system's reason for the first failure; empty while there is none.
    const QString &errorString() const { return m_error; }

private:
    bool fail(QString reason);

    QString m_path;
    FileAccess m_access;
    std::unique_ptr<ReplacementFile> m_file;
    QString m_error;
};

// Writes `bytes` as the whole file at `path`, as WholeFileWriter does.
// Empty when written, else the system's reason.
QString writeWholeFile(const QString &path, QByteArrayView bytes, const FileAccess &access = {});

// "Unable to write to <path>: <reason>", the path as the operator sees it.
QString unableToWriteMessage(const QString &path, const QString &reason);

} // namespace common
