#include "core/RecFileTail.h"

#include "core/RecText.h"

#include "common/core/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

constexpr qint64 kHeadBytes = 64;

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

RecFileTail::RecFileTail(QString path) : m_path(std::move(path)) {}

RecFileTail::Step RecFileTail::start(LoadBuffer &buffer)
{
    m_pointsEnd = m_sizeSeen = 0;
    m_identity = 0;
    m_head.clear();
    m_ended = false;
    Step step = this->step(buffer);
    if (step.change == Change::Reload)
        step.change = Change::None;
    return step;
}

RecFileTail::Step RecFileTail::step(LoadBuffer &buffer)
{
    Step result;
    common::RegularFile file;
    if (file.open(m_path) != common::FileStatus::Ok) {
        result.change = Change::Unreadable;
        return result;
    }
    const qint64 size = file.size();
    // A file that shrank, a new file under the name, or one rewritten in
    // place: the points read so far may no longer be its points.
    const bool known = m_identity != 0 || m_sizeSeen != 0;
    if (known && (file.identity() != m_identity || size < m_sizeSeen || readHead(file, m_head.size()) != m_head)) {
        result.change = Change::Reload;
        return result;
    }
    m_identity = file.identity();
    if (m_head.size() < kHeadBytes && size > m_head.size())
        m_head = readHead(file, kHeadBytes);
    if (m_ended || size == m_sizeSeen)
        return result;

    const qint64 wanted = size - m_pointsEnd;
    try {
        m_bytes.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc &) {
        result.change = Change::Unreadable;
        return result;
    }
    if (!file.seek(m_pointsEnd)) {
        result.change = Change::Unreadable;
        return result;
    }
    const qint64 got = file.readAll(m_bytes.data());
    if (got < 0) {
        result.change = Change::Unreadable;
        return result;
    }
    m_sizeSeen = m_pointsEnd + got;
    std::string_view text(m_bytes.data(), static_cast<std::size_t>(got));

    // Nothing after a Ctrl-Z is data: what stands before it is read whole,
    // its last line too; otherwise only the lines ended so far.
    if (const auto stop = text.find(rec_text::kEndOfData); stop != std::string_view::npos) {
        text = text.substr(0, stop);
        m_ended = true;
        result.ended = true;
    } else {
        const auto lastLineFeed = text.rfind('\n');
        text = lastLineFeed == std::string_view::npos ? std::string_view{} : text.substr(0, lastLineFeed + 1);
    }
    if (text.empty())
        return result;

    const RecReadResult read = parseRecText(text, buffer);
    m_pointsEnd += static_cast<qint64>(read.pointsEnd);
    if (read.status != RecReadResult::Status::Ok) {
        m_ended = true;
        result.ended = true;
        result.malformed = true;
    }
    result.points = read.points;
    if (read.points != 0)
        result.change = Change::Appended;
    return result;
}
