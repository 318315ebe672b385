#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace common {

// Why a file could or could not be read.
enum class FileStatus {
    Ok,
    Missing,      // nothing at the path (or a path through something that is no folder)
    NotRegular,   // a folder, FIFO, device or socket: never opened for reading
    Unreadable,   // there, but opening or reading it failed (no access, I/O error)
    TooLarge,     // larger than the caller's limit, or than memory allows
};

// The one way the programs open a file they read. Only a regular file is
// admitted: a FIFO would block the window in open() or read(), a device such as
// /dev/zero never ends, a folder is no file. The checks look at the file itself
// (after following links) before it is opened, and again at what was opened, so a
// file swapped in between is refused too. Reads never go past the size the file
// had when it was opened: a file that grows while it is read is read as it was.
class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // Opens the file for reading; others may go on reading, writing,
    // renaming and deleting it meanwhile. Ok, Missing, NotRegular or
    // Unreadable; a file that was open is closed first.
    FileStatus open(const QString &path);
    bool isOpen() const;
    void close();

    // Bytes the file held when it was opened: the most that read() will ever give.
    qint64 size() const { return m_size; }
    // Bytes read so far.
    qint64 position() const { return m_position; }
    // Reading goes on from offset (0 to size()); false, position unchanged, otherwise.
    bool seek(qint64 offset);
    // Tells this file from another put in its place under the same name
    // (device and file number); equal for the same file opened twice.
    quint64 identity() const { return m_identity; }

    // Reads up to maxBytes into data, never past size(). Returns the bytes read:
    // 0 at the end (also when the file shrank), -1 on a read error.
    qint64 read(char *data, qint64 maxBytes);

    // Reads the rest into data, which has room for size() - position() bytes.
    // Returns the bytes read (fewer when the file shrank), or -1 on a read error.
    qint64 readAll(char *data);

private:
    qint64 m_size = 0;
    qint64 m_position = 0;
    quint64 m_identity = 0;
    // The system's handle of the open file (a descriptor or a HANDLE); each
    // platform's folder holds open() and the calls below that use it.
    static constexpr qintptr kNoHandle = -1;
    qintptr m_handle = kNoHandle;

    bool seekHandle(qint64 offset);
    // Reads at most `bytes`; the bytes read, or -1 on a read error.
    qint64 readHandle(char *data, qint64 bytes);
    void closeHandle();
};

struct FileContents
{
    FileStatus status = FileStatus::Unreadable;
    QByteArray bytes;   // the whole file when status is Ok, else empty
};

// Files the programs read whole (set-up and definition files) stay far below this.
inline constexpr qint64 kDefaultReadLimit = qint64(256) << 20;

// Reads a regular file whole. TooLarge, with nothing read, when it holds more
// than maxBytes or does not fit in memory.
FileContents readRegularFile(const QString &path, qint64 maxBytes = kDefaultReadLimit);

} // namespace common
