/*
 * Holds the raw data reader to a second, deliberately simple reading of the same text.
 * checkRecReaderInput takes the expected points, status and error line from readRecTextPlainly,
 * then runs the reader's parse functions and its piecewise reading over the input and returns the
 * first disagreement as text. Values travel as 64-bit patterns, so a difference in the last bit
 * counts, and so does 0.0 against -0.0. The load buffers are static and reused from call to call,
 * so each reading clears its buffer first and two checks must not run at once.
 */
#include "RecReaderFuzzCheck.h"

#include "core/LoadBuffer.h"
#include "core/RecNumberParser.h"
#include "core/RecReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <locale.h>

namespace traceread {

namespace {

struct Reading {
    RecReadResult result;
    std::vector<std::uint64_t> bits;   // time, signal, time, signal... as bit patterns
};

Reading readWith(std::string_view text, RecReadResult (*parse)(std::string_view, LoadBuffer &))
{
    Reading reading;
    // One buffer for every input: a new one each time would make the fuzzer
    // spend its time allocating.
    static LoadBuffer buffer(1);
    buffer.clear();
    reading.result = parse(text, buffer);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        reading.bits.push_back(std::bit_cast<std::uint64_t>(buffer.times()[i]));
        reading.bits.push_back(std::bit_cast<std::uint64_t>(buffer.signalValues()[i]));
    }
    return reading;
}

// The reading of a file in pieces: the text handed over in small pieces of
// changing sizes, so that piece ends fall anywhere, the first half read as a
// recording still written (its unfinished last line waiting in the mark),
// the rest going on from the mark as a load ends.
Reading readInPieces(std::string_view text)
{
    static LoadBuffer buffer(1);
    buffer.clear();
    static constexpr std::size_t kSizes[] = {1, 3, 17, 64, 5, 250, 2, 31};
    std::size_t at = 0;
    std::size_t turn = 0;
    // For a text of 100 bytes the first reading ends at 50: the pieces are 1, 3 and 17 bytes, then
    // 29 of the 64 asked for, then 0, which says that nothing more is there for now. This holds
    // while the reader offers room for each piece.
    std::size_t stop = text.size() / 2;
    const RecByteSource source = [&](char *data, qint64 room) -> qint64 {
        const std::size_t n = std::min({kSizes[turn++ % std::size(kSizes)], static_cast<std::size_t>(room), stop - at});
        std::memcpy(data, text.data() + at, n);
        at += n;
        return static_cast<qint64>(n);
    };
    RecFileMark mark;
    const RecReadResult first = readRecPieces(source, 0, mark, buffer, RecLastLine::Waits);
    // The source holds stop and at by reference, so moving stop lets the same source go on with
    // the second half where the first ended.
    stop = text.size();
    const RecReadResult rest = readRecPieces(source, 0, mark, buffer, RecLastLine::Read);
    Reading reading;
    // An error in the first half decides, whatever the second call returns. Each call counts its
    // own points, so they are added; the error line is taken as it is and must therefore count
    // from the start of the file.
    reading.result = first.status != RecReadResult::Status::Ok ? first : rest;
    reading.result.points = first.points + rest.points;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        reading.bits.push_back(std::bit_cast<std::uint64_t>(buffer.times()[i]));
        reading.bits.push_back(std::bit_cast<std::uint64_t>(buffer.signalValues()[i]));
    }
    return reading;
}

// The cast matters where char is signed: without it bytes from 0x80 up would be negative and pass
// as blanks.
bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?, and nothing else.
bool followsNumberSyntax(std::string_view token)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < token.size() && isDigit(token[i]))
            ++i;
        return i - from;
    };
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    // Digits on either side of the point count together, so "5." and "-.5e+3" pass, while "." and
    // "+e3" have none and fail.
    std::size_t mantissaDigits = digits();
    if (i < token.size() && token[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Anything left over makes the token malformed: "0x10" stops at the x. This also keeps out
    // forms that strtold itself would accept, such as hexadecimal, "inf" and "nan".
    return i == token.size();
}

// The 80-bit reading of a token, stored as a double, as the instrument
// software has always read it; false beyond what a chart can draw.
bool extendedReading(std::string_view token, double &value)
{
    // The token is a view into the text with no zero after it, and strtold needs one to know where
    // to stop.
    const std::string terminated(token);
#if defined(__MINGW32__)
    value = static_cast<double>(__mingw_strtold(terminated.c_str(), nullptr));
#elif defined(_WIN32)
    static const _locale_t classic = _create_locale(LC_NUMERIC, "C");
    value = static_cast<double>(_strtold_l(terminated.c_str(), nullptr, classic));
#else
    // Made once and kept for the whole run. It fixes the decimal point as '.', whatever locale the
    // process has set.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // Where long double has 80 bits, this rounds twice, first to 80 bits and then to double. The
    // last bit can differ from what strtod gives, so strtod is no substitute here.
    value = static_cast<double>(strtold_l(terminated.c_str(), nullptr, classic));
#endif
    return std::abs(value) <= kLargestRecValue;
}

} // namespace

PlainRecReading readRecTextPlainly(std::string_view text)
{
    PlainRecReading reading;
    // The text ends at the first 0x1A byte. Without the cut that byte would pass as a separator,
    // being below 32, and reading would go on behind it.
    text = text.substr(0, text.find('\x1a'));
    std::size_t i = 0;
    qint64 line = 1;
    const auto skipSeparators = [&] {
        // Line ends are separators too, so a time and its signal may stand on different lines:
        // "1\n2" is the one point (1, 2).
        for (; i < text.size() && isSeparator(text[i]); ++i)
            line += text[i] == '\n' ? 1 : 0;
        return i < text.size();
    };
    const auto number = [&](double &value) {
        const std::size_t start = i;
        // A token is cut after 64 bytes, and what follows is read as the next one: a run of 70
        // zeros gives a time from the first 64 and a signal from the other 6.
        while (i < text.size() && !isSeparator(text[i]) && i - start < 64)
            ++i;
        const std::string_view token = text.substr(start, i - start);
        return followsNumberSyntax(token) && extendedReading(token, value);
    };
    for (;;) {
        double time = 0;
        double signal = 0;
        if (!skipSeparators())
            break;
        if (!number(time)) {
            reading.result.status = RecReadResult::Status::ReadError;
            // A token holds no line end, so this is the line the malformed number stands on.
            // Points read before it are kept.
            reading.result.errorLine = line;
            break;
        }
        // A time with no signal before the end of the text is dropped without an error.
        if (!skipSeparators())
            break;
        if (!number(signal)) {
            reading.result.status = RecReadResult::Status::ReadError;
            reading.result.errorLine = line;
            break;
        }
        // Whatever follows the signal on its line is ignored: "1 2 abc\n3 4" gives (1, 2) and (3,
        // 4). The line end is counted here because skipSeparators no longer meets it.
        while (i < text.size() && text[i] != '\n')
            ++i;
        if (i < text.size()) {
            ++i;
            ++line;
        }
        reading.values.push_back(time);
        reading.values.push_back(signal);
        ++reading.result.points;
    }
    return reading;
}

namespace {

QString compare(const Reading &read, const Reading &expected, const char *what)
{
    if (read.result.status != expected.result.status)
        return QStringLiteral("%1: another status").arg(QLatin1String(what));
    if (read.result.errorLine != expected.result.errorLine)
        return QStringLiteral("%1: error on line %2, not %3")
            .arg(QLatin1String(what))
            .arg(read.result.errorLine)
            .arg(expected.result.errorLine);
    // This also keeps the loop below in range: the plain reading stores two values for each point,
    // so equal counts mean equally long lists.
    if (read.result.points != expected.result.points || read.bits.size() != 2 * read.result.points)
        return QStringLiteral("%1: %2 points, not %3")
            .arg(QLatin1String(what))
            .arg(read.result.points)
            .arg(expected.result.points);
    for (std::size_t i = 0; i < read.bits.size(); ++i) {
        // Even indexes are times and odd ones signals: value 5 is the signal of the third point.
        if (read.bits[i] != expected.bits[i])
            return QStringLiteral("%1: value %2 differs").arg(QLatin1String(what)).arg(i);
    }
    return {};
}

} // namespace

QString checkRecReaderInput(const QByteArray &bytes)
{
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Trailing blanks change nothing, but give every number and line the room
    // the in-place and shaped readings need.
    const std::string roomy = std::string(text) + std::string(72, ' ');
    const PlainRecReading plain = readRecTextPlainly(text);
    Reading expected{plain.result, {}};
    for (const double value : plain.values)
        expected.bits.push_back(std::bit_cast<std::uint64_t>(value));
    const struct {
        std::string_view text;
        RecReadResult (*parse)(std::string_view, LoadBuffer &);
        const char *what;
    } ways[] = {
        {text, parseRecText, "shaped lines"},
        {roomy, parseRecText, "shaped lines with room"},
        {text, parseRecTextPerNumber, "each number"},
        {roomy, parseRecTextPerNumber, "each number with room"},
    };
    for (const auto &way : ways) {
        const QString broken = compare(readWith(way.text, way.parse), expected, way.what);
        if (!broken.isEmpty())
            return broken;
    }
    return compare(readInPieces(text), expected, "in pieces");
}

} // namespace traceread
