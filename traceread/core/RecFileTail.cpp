#include "core/RecFileTail.h"

#include "core/FileStamp.h"

#include "common/core/RegularFile.h"

#include <algorithm>
#include <utility>

namespace {

QByteArray readHead(common::RegularFile &file, qint64 bytes)
{
    QByteArray head(static_cast<qsizetype>(std::min(bytes, file.size())), Qt::Uninitialized);
    qint64 got = 0;
    if (file.seek(0)) {
        while (got < head.size()) {
            const qint64 n = file.read(head.data() + got, head.size() - got);
            if (n <= 0)
                break;
            got += n;
        }
    }
    head.truncate(static_cast<qsizetype>(got));
    return head;
}

} // namespace

RecFileTail::RecFileTail(QString path, RecFileMark mark) : m_path(std::move(path)), m_mark(std::move(mark)) {}

RecFileTail::Step RecFileTail::start(LoadBuffer &buffer)
{
    m_mark = RecFileMark{};
    m_more = false;
    Step step = this->step(buffer);
    if (step.change == Change::Reload)
        step.change = Change::None;
    return step;
}

RecFileTail::Step RecFileTail::step(LoadBuffer &buffer)
{
    Step result;
    const bool known = m_mark.identity != 0 || m_mark.bytesRead != 0;
    // Taken before the file is opened: a change from here on shows in the next stamp.
    const FileStamp stamp = fileStampOf(m_path);
    if (known && !m_more && stamp.exists && stamp == m_mark.stamp)
        return result;
    common::RegularFile file;
    if (file.open(m_path) != common::FileStatus::Ok) {
        result.change = Change::Unreadable;
        return result;
    }
    const qint64 size = file.size();
    // A file that shrank, a new file under the name, or one rewritten in
    // place: the points read so far may no longer be its points.
    if (known && (file.identity() != m_mark.identity || size < m_mark.bytesRead ||
                  readHead(file, m_mark.head.size()) != m_mark.head)) {
        result.change = Change::Reload;
        return result;
    }
    m_mark.identity = file.identity();
    m_more = false;
    if (m_mark.ended || size == m_mark.bytesRead) {
        m_mark.stamp = stamp;
        return result;
    }
    if (!file.seek(m_mark.bytesRead)) {
        result.change = Change::Unreadable;
        return result;
    }
    // What the load took from an unfinished last line is read again as it is now.
    result.dropped = std::exchange(m_mark.provisionalPoints, 0);
    const qint64 stepEnd = std::min(size, m_mark.bytesRead + kStepBytes);
    const RecReadResult read = readRecPieces(
        [&file, stepEnd](char *data, qint64 room) { return file.read(data, std::min(room, stepEnd - file.position())); },
        stepEnd - m_mark.bytesRead, m_mark, buffer, RecLastLine::Waits);
    result.points = read.points;
    result.ended = m_mark.ended;
    result.malformed = m_mark.ended && read.status != RecReadResult::Status::Ok;
    if (read.points != 0 || result.dropped != 0)
        result.change = Change::Appended;
    else if (read.status != RecReadResult::Status::Ok && !m_mark.ended)
        result.change = Change::Unreadable;
    if (read.status == RecReadResult::Status::Ok || m_mark.ended) {
        m_more = !m_mark.ended && m_mark.bytesRead < size;
        result.more = m_more;
        if (!m_more)
            m_mark.stamp = stamp;
    }
    return result;
}
