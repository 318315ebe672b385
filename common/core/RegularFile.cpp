/*
 * Holds the platform-independent part of reading: limits, position and ownership of the handle,
 * above the handle calls. The position moves only after a handle call has succeeded.
 */
#include "common/core/RegularFile.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace common {

RegularFile::~RegularFile() { close(); }

// The member initialisers have already set kNoHandle, so the close() in the assignment finds
// nothing to close.
RegularFile::RegularFile(RegularFile &&other) noexcept { *this = std::move(other); }

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_size = std::exchange(other.m_size, 0);
        m_position = std::exchange(other.m_position, 0);
        m_identity = std::exchange(other.m_identity, 0);
        // Leaves the source closed, so that the handle has one owner and is closed once.
        m_handle = std::exchange(other.m_handle, kNoHandle);
    }
    return *this;
}

bool RegularFile::isOpen() const { return m_handle != kNoHandle; }

bool RegularFile::seek(qint64 offset)
{
    if (m_handle == kNoHandle || offset < 0 || offset > m_size || !seekHandle(offset))
        return false;
    m_position = offset;
    return true;
}

void RegularFile::close()
{
    if (m_handle != kNoHandle)
        closeHandle();
    m_handle = kNoHandle;
    m_size = m_position = 0;
    m_identity = 0;
}

qint64 RegularFile::read(char *data, qint64 maxBytes)
{
    if (m_handle == kNoHandle)
        return -1;
    // Capped by the size taken at opening, so data appended since is not read.
    const qint64 wanted = std::min(maxBytes, m_size - m_position);
    if (wanted <= 0)
        return 0;
    const qint64 got = readHandle(data, wanted);
    if (got < 0)
        return -1;
    m_position += got;
    return got;
}

qint64 RegularFile::readAll(char *data)
{
    qint64 total = 0;
    for (;;) {
        // One read may give less than asked, so it repeats until 0: the size is reached or the
        // file has shrunk.
        const qint64 got = read(data + total, m_size - m_position);
        if (got < 0)
            return -1;
        if (got == 0)
            return total;
        total += got;
    }
}

FileContents readRegularFile(const QString &path, qint64 maxBytes)
{
    FileContents contents;
    RegularFile file;
    contents.status = file.open(path);
    if (contents.status != FileStatus::Ok)
        return contents;
    // The second limit keeps the cast to qsizetype below from cutting the size where that type is
    // narrower than qint64.
    if (file.size() > maxBytes || file.size() > std::numeric_limits<qsizetype>::max()) {
        contents.status = FileStatus::TooLarge;
        return contents;
    }
    try {
        QByteArray bytes(static_cast<qsizetype>(file.size()), Qt::Uninitialized);
        const qint64 got = file.readAll(bytes.data());
        if (got < 0) {
            contents.status = FileStatus::Unreadable;
            return contents;
        }
        // If the file shrank, the tail of the buffer was never written and must not be handed out.
        bytes.truncate(static_cast<qsizetype>(got));
        contents.bytes = std::move(bytes);
    } catch (const std::bad_alloc &) {
        contents.status = FileStatus::TooLarge;
    }
    return contents;
}

} // namespace common
