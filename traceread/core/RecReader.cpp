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
        if (count != 0)
            m_pointsEnd = m_p;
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
    return result;
}

RecReadResult readRecFile(const QString &path, LoadBuffer &buffer)
{
    RecReadResult result;
    // Kept from file to file for the thread's run: no new memory per file.
    thread_local RecReadBuffer readBuffer;
    {
        common::RegularFile file;
        if (file.open(path) != common::FileStatus::Ok) {
            result.status = RecReadResult::Status::OpenFailed;
            return result;
        }
        if (!readBuffer.readFrom(file)) {
            result.status = RecReadResult::Status::ReadError;
            return result;
        }
    }
    struct TrimAfterParse {
        RecReadBuffer &readBuffer;
        ~TrimAfterParse() { readBuffer.trim(); }
    } trim{readBuffer};
    buffer.reserveFor(readBuffer.lines());
    return parseRecText(readBuffer.text(), buffer);
}
