#include "core/RecReader.h"

#include "core/RecFastNumber.h"
#include "core/RecLineShape.h"
#include "core/RecNumberParser.h"
#include "core/RecReadBuffer.h"
#include "core/RecText.h"

#include "common/core/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using rec_text::isSeparator;
using rec_text::kEndOfData;
constexpr std::size_t kMaxNumberLength = 64;

// Points gathered a few hundred at a time and appended to the load buffer in
// blocks: no per-point bookkeeping of the arrays.
class PointBlock
{
public:
    explicit PointBlock(LoadBuffer &buffer) : m_buffer(buffer) {}

    REC_FAST_INLINE void append(double time, double signal)
    {
        if (m_count == kPoints)
            flush();
        m_times[m_count] = time;
        m_signals[m_count] = signal;
        ++m_count;
    }

    void flush()
    {
        m_buffer.append(m_times, m_signals, m_count);
        m_count = 0;
    }

private:
    static constexpr std::size_t kPoints = 256;
    LoadBuffer &m_buffer;
    std::size_t m_count = 0;
    double m_times[kPoints];
    double m_signals[kPoints];
};

class RecTextParser
{
public:
    RecTextParser(const char *begin, const char *end) : m_begin(begin), m_p(begin), m_end(end), m_pointsEnd(begin) {}

    const char *position() const { return m_p; }
    std::size_t pointsEnd() const { return static_cast<std::size_t>(m_pointsEnd - m_begin); }
    qint64 lineFeedsBeforePointsEnd() const { return m_pointsEndLine - 1; }

    // Skips separators, counting line feeds. False at the end of the data,
    // which a Ctrl-Z brings forward: nothing after one is data.
    bool skipSeparators()
    {
        for (; m_p != m_end && isSeparator(*m_p); ++m_p) {
            if (*m_p == '\n') {
                ++m_line;
            } else if (*m_p == kEndOfData) {
                m_end = m_p;
                break;
            }
        }
        return m_p != m_end;
    }

    // The next run of at most 64 characters above 32; the caller has skipped
    // the separators before it.
    std::string_view nextToken()
    {
        const char *start = m_p;
        const char *limit = (m_end - m_p) > static_cast<std::ptrdiff_t>(kMaxNumberLength)
                                ? m_p + kMaxNumberLength
                                : m_end;
        while (m_p != limit && !isSeparator(*m_p))
            ++m_p;
        return {start, static_cast<std::size_t>(m_p - start)};
    }

    // The next number: in place when it has the common shape, else as the
    // run of at most 64 characters the syntax takes.
    REC_FAST_INLINE bool readNumber(double &value)
    {
        if (rec_fast::readNumber(m_p, m_end, value))
            return true;
        return parseRecNumber(nextToken(), value);
    }

    void skipRestOfLine()
    {
        // Mostly the line break follows at once.
        if (m_p != m_end && *m_p == '\n') {
            ++m_p;
            ++m_line;
            return;
        }
        if (m_end - m_p >= 2 && m_p[0] == '\r' && m_p[1] == '\n') {
            m_p += 2;
            ++m_line;
            return;
        }
        const auto *lineFeed =
            static_cast<const char *>(std::memchr(m_p, '\n', static_cast<std::size_t>(m_end - m_p)));
        const char *lineEnd = lineFeed ? lineFeed : m_end;
        if (const void *stop = std::memchr(m_p, kEndOfData, static_cast<std::size_t>(lineEnd - m_p))) {
            m_p = m_end = static_cast<const char *>(stop);
            return;
        }
        m_p = lineFeed ? lineFeed + 1 : m_end;
        m_line += lineFeed ? 1 : 0;
    }

    // The next pair, appended to points. False at the end of the data, or on
    // a malformed number (its pair not stored), which result then tells.
    REC_FAST_INLINE bool readPair(PointBlock &points, RecReadResult &result)
    {
        double time = 0;
        double signal = 0;
        if (!skipSeparators())
            return false;
        if (!readNumber(time))
            return fail(result);
        if (!skipSeparators())
            return false;   // a time without its signal adds no point
        if (!readNumber(signal))
            return fail(result);
        skipRestOfLine();
        m_pointsEnd = m_p;
        m_pointsEndLine = m_line;
        points.append(time, signal);
        ++result.points;
        return true;
    }

    // Reads the lines from here on that have the layout; the caller is at
    // the start of a line. Returns how many.
    REC_FAST_INLINE std::size_t readShapedLines(const RecLineShape &shape, PointBlock &points)
    {
        const std::size_t length = shape.lineLength();
        std::size_t count = 0;
        double time = 0;
        double signal = 0;
        while (m_end - m_p >= RecLineShape::kRoomNeeded && shape.read(m_p, time, signal)) {
            points.append(time, signal);
            m_p += length;
            ++count;
        }
        m_line += static_cast<qint64>(count);
        if (count != 0) {
            m_pointsEnd = m_p;
            m_pointsEndLine = m_line;
        }
        return count;
    }

    qint64 line() const { return m_line; }

private:
    bool fail(RecReadResult &result) const
    {
        result.status = RecReadResult::Status::ReadError;
        result.errorLine = m_line;
        return false;
    }

    const char *const m_begin;
    const char *m_p;
    const char *m_end;
    const char *m_pointsEnd;
    qint64 m_line = 1;
    qint64 m_pointsEndLine = 1;
};

// When to learn the layout of a line read number by number, and when to drop
// it. Learning costs about what a few lines read through a layout save, and
// a line that fails the layout costs a compare, so where the layout keeps
// changing neither may happen on every line: a layout that reads fewer than
// kPayingRun lines in a row is dropped, and the next try to learn one waits,
// twice as long each time (up to kMaxPause lines); a run that pays its way
// ends the waiting.
class LayoutLearning
{
public:
    // The lines to read number by number before the next try to learn.
    std::size_t takePause() { return std::exchange(m_pause, 0); }

    // The lines the layout read in a row just now; false when it is to be dropped.
    bool keep(std::size_t lines)
    {
        if (lines >= kPayingRun) {
            m_backoff = 0;
            return true;
        }
        m_backoff = std::min(2 * m_backoff + 1, kMaxPause);
        m_pause = m_backoff;
        return false;
    }

private:
    static constexpr std::size_t kPayingRun = 8;
    static constexpr std::size_t kMaxPause = 255;
    std::size_t m_pause = 0;
    std::size_t m_backoff = 0;
};

// Reads the lines of the text that repeat the layout of the line before them
// through that layout, every other line number by number.
RecReadResult parseShaped(std::string_view text, LoadBuffer &buffer)
{
    RecReadResult result;
    RecTextParser parser(text.data(), text.data() + text.size());
    PointBlock points(buffer);
    RecLineShape shape;
    LayoutLearning learning;
    for (;;) {
        if (shape.learned()) {
            const std::size_t lines = parser.readShapedLines(shape, points);
            result.points += lines;
            if (!learning.keep(lines))
                shape.forget();
        }
        // While learning waits there is no layout: the plain reading alone.
        bool more = true;
        for (std::size_t n = learning.takePause(); n != 0 && more; --n)
            more = parser.readPair(points, result);
        if (!more)
            break;
        const char *const lineStart = parser.position();
        const qint64 line = parser.line();
        if (!parser.readPair(points, result))
            break;
        // A whole line that held the pair and nothing before it: its layout
        // may be the one the next lines repeat.
        if (parser.line() == line + 1 && parser.position()[-1] == '\n' &&
            (lineStart == text.data() || lineStart[-1] == '\n'))
            shape.learn(lineStart, parser.position());
    }
    points.flush();
    result.pointsEnd = parser.pointsEnd();
    result.lineFeeds = parser.lineFeedsBeforePointsEnd();
    return result;
}

} // namespace

RecReadResult parseRecText(std::string_view text, LoadBuffer &buffer) { return parseShaped(text, buffer); }

RecReadResult parseRecTextPerNumber(std::string_view text, LoadBuffer &buffer)
{
    RecReadResult result;
    RecTextParser parser(text.data(), text.data() + text.size());
    PointBlock points(buffer);
    while (parser.readPair(points, result)) {
    }
    points.flush();
    result.pointsEnd = parser.pointsEnd();
    result.lineFeeds = parser.lineFeedsBeforePointsEnd();
    return result;
}

namespace {

// Room for the points of a reading made in one step, from its first piece:
// a point is never moved while the file is read, so a large recording never
// needs its points twice over. Exact when the piece is all there is; else
// the piece's lines per byte over the rest, with a margin (room that no point
// reaches takes no memory), and never beyond what the bytes can hold.
void makeRoomForPoints(LoadBuffer &buffer, const char *piece, std::size_t bytes, qint64 expectedBytes)
{
    // A last line without its line feed is a line too.
    const std::size_t lines = RecReadBuffer::countLineFeeds(piece, bytes) + (piece[bytes - 1] != '\n' ? 1 : 0);
    if (expectedBytes <= static_cast<qint64>(bytes)) {
        buffer.reserveFor(lines);
        return;
    }
    const double estimate = double(lines) * double(expectedBytes) / double(bytes) * 1.125;
    // Every point but the last takes a number, a separator, a number and a line feed.
    const double most = double(expectedBytes) / 4 + 1;
    buffer.reserveFor(static_cast<std::size_t>(std::min(estimate, most)));
}

// Adds the bytes at file offsets [from, from + count) that fall within the
// head to the mark.
void keepHead(RecFileMark &mark, qint64 from, const char *bytes, std::size_t count)
{
    if (from >= RecFileMark::kHeadBytes || mark.head.size() != from)
        return;
    mark.head.append(bytes, static_cast<qsizetype>(std::min<qint64>(RecFileMark::kHeadBytes - from, qint64(count))));
}

} // namespace

RecReadResult readRecPieces(const RecByteSource &source, qint64 expectedBytes, RecFileMark &mark, LoadBuffer &buffer,
                            RecLastLine lastLine)
{
    RecReadResult result;
    if (mark.ended)
        return result;
    // Kept from piece to piece and file to file for the thread's run.
    thread_local RecReadBuffer readBuffer;
    struct TrimAfterReading {
        RecReadBuffer &readBuffer;
        ~TrimAfterReading() { readBuffer.trim(); }
    } trim{readBuffer};

    // The bytes kept from before come first; each piece is parsed up to its
    // last line feed, and what follows the last point's line moves to the
    // front to wait for the next piece.
    std::size_t used = static_cast<std::size_t>(mark.pending.size());
    if (!readBuffer.reserve(used + RecReadBuffer::kPiece, 0)) {
        result.status = RecReadResult::Status::ReadError;
        return result;
    }
    if (used != 0)
        std::memcpy(readBuffer.data(), mark.pending.constData(), used);
    mark.pending.clear();
    bool first = true;
    auto takeLines = [&](std::size_t end, bool dataEnd) {
        const RecReadResult read = parseRecText({readBuffer.data(), end}, buffer);
        result.points += read.points;
        if (read.status != RecReadResult::Status::Ok) {
            result.status = read.status;
            result.errorLine = mark.lineFeeds + read.errorLine;
        }
        if (read.status != RecReadResult::Status::Ok || dataEnd) {
            mark.ended = true;
            used = 0;
            return;
        }
        mark.lineFeeds += read.lineFeeds;
        used -= read.pointsEnd;
        std::memmove(readBuffer.data(), readBuffer.data() + read.pointsEnd, used);
    };
    while (!mark.ended) {
        // A line longer than a piece: room for the next piece beside it.
        if (readBuffer.capacity() - used < RecReadBuffer::kPiece && !readBuffer.reserve(used + RecReadBuffer::kPiece, used)) {
            result.status = RecReadResult::Status::ReadError;
            used = 0;
            break;
        }
        char *const fresh = readBuffer.data() + used;
        const qint64 got = source(fresh, static_cast<qint64>(RecReadBuffer::kPiece));
        if (got < 0) {
            result.status = RecReadResult::Status::ReadError;
            break;
        }
        if (got == 0)
            break;
        const auto count = static_cast<std::size_t>(got);
        if (first)
            makeRoomForPoints(buffer, fresh, count, expectedBytes);
        first = false;
        keepHead(mark, mark.bytesRead, fresh, count);
        mark.bytesRead += got;
        // Nothing after a Ctrl-Z is data: what stands before it is read whole.
        if (const void *stop = std::memchr(fresh, kEndOfData, count)) {
            used += static_cast<std::size_t>(static_cast<const char *>(stop) - fresh);
            takeLines(used, true);
            break;
        }
        used += count;
        const char *lineFeed = fresh + count;
        while (lineFeed != fresh && lineFeed[-1] != '\n')
            --lineFeed;
        if (lineFeed != fresh)
            takeLines(static_cast<std::size_t>(lineFeed - readBuffer.data()), false);
    }
    if (used != 0) {
        mark.pending = QByteArray(readBuffer.data(), static_cast<qsizetype>(used));
        if (lastLine == RecLastLine::Read && result.status == RecReadResult::Status::Ok) {
            const RecReadResult read = parseRecText({readBuffer.data(), used}, buffer);
            result.points += read.points;
            mark.provisionalPoints = read.points;
            if (read.status != RecReadResult::Status::Ok) {
                result.status = read.status;
                result.errorLine = mark.lineFeeds + read.errorLine;
            }
        }
    }
    result.pointsEnd = static_cast<std::size_t>(mark.bytesRead - mark.pending.size());
    result.lineFeeds = mark.lineFeeds;
    return result;
}

RecReadResult readRecFile(const QString &path, LoadBuffer &buffer, RecFileMark *mark)
{
    RecFileMark fresh;
    RecFileMark &into = mark ? *mark : fresh;
    into = RecFileMark{};
    into.stamp = fileStampOf(path);
    common::RegularFile file;
    if (file.open(path) != common::FileStatus::Ok) {
        RecReadResult result;
        result.status = RecReadResult::Status::OpenFailed;
        return result;
    }
    into.identity = file.identity();
    return readRecPieces([&file](char *data, qint64 room) { return file.read(data, room); }, file.size(), into, buffer,
                         RecLastLine::Read);
}
