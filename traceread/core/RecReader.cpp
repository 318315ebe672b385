#include "core/RecReader.h"

#include "core/RecFastNumber.h"
#include "core/RecNumberParser.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr char kEndOfData = 26;      // Ctrl-Z
constexpr std::size_t kMaxNumberLength = 64;

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

class RecTextParser
{
public:
    RecTextParser(const char *begin, const char *end) : m_p(begin), m_end(end) {}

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

    qint64 line() const { return m_line; }

private:
    const char *m_p;
    const char *m_end;
    qint64 m_line = 1;
};

} // namespace

RecReadResult parseRecText(std::string_view text, LoadBuffer &buffer)
{
    RecReadResult result;
    RecTextParser parser(text.data(), text.data() + text.size());
    for (;;) {
        double time = 0;
        double signal = 0;
        if (!parser.skipSeparators())
            break;
        if (!parser.readNumber(time)) {
            result.status = RecReadResult::Status::ReadError;
            result.errorLine = parser.line();
            break;
        }
        if (!parser.skipSeparators())
            break;   // a time without its signal adds no point
        if (!parser.readNumber(signal)) {
            result.status = RecReadResult::Status::ReadError;
            result.errorLine = parser.line();
            break;
        }
        parser.skipRestOfLine();
        buffer.append(time, signal);
        ++result.points;
    }
    return result;
}

RecReadResult readRecFile(const QString &path, LoadBuffer &buffer)
{
    std::string readBuffer;
    return readRecFile(path, buffer, readBuffer);
}

namespace {

// Reads the open file to its end into readBuffer. One byte more than the
// size is asked for, so the end shows in the second read; the file may still
// grow while it is read, so the reading goes on until the end. False when
// reading fails or the file does not fit in memory: then it is a file that
// cannot be read, and the load goes on with the next one.
bool readWhole(QFile &file, std::string &readBuffer, std::size_t &used)
{
    used = 0;
    try {
        const std::size_t expected = static_cast<std::size_t>(std::max<qint64>(file.size(), 0));
        if (readBuffer.size() < expected + 1)
            readBuffer.resize(expected + 1);
        for (;;) {
            if (used == readBuffer.size())
                readBuffer.resize(2 * readBuffer.size());
            const qint64 got = file.read(readBuffer.data() + used, static_cast<qint64>(readBuffer.size() - used));
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            used += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc &) {
        std::string().swap(readBuffer);
        return false;
    }
}

} // namespace

RecReadResult readRecFile(const QString &path, LoadBuffer &buffer, std::string &readBuffer)
{
    RecReadResult result;
    QFile file(path);
    // Unbuffered: the whole file goes straight into readBuffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.status = RecReadResult::Status::OpenFailed;
        return result;
    }
    std::size_t used = 0;
    if (!readWhole(file, readBuffer, used)) {
        result.status = RecReadResult::Status::ReadError;
        return result;
    }
    return parseRecText(std::string_view(readBuffer.data(), used), buffer);
}
