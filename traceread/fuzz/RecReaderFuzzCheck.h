#pragma once

#include "core/RecReader.h"

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

namespace traceread {

// The syntax read plainly, one byte at a time, with strtold in the C locale
// for each number (beyond kLargestRecValue it is malformed): the reading
// every way of the reader must agree with.
struct PlainRecReading {
    RecReadResult result;
    std::vector<double> values;   // time, signal, time, signal...
};
PlainRecReading readRecTextPlainly(std::string_view text);

// Runs one input through every way the raw data reader reads a text (shaped
// lines, each number on its own, with and without room after the last
// number, in pieces as a file is read) and checks what must hold for any input: all of them read the same
// points, status and error line as a plain byte-by-byte reading of the
// syntax, every value bit for bit the 80-bit reading of its token. Returns
// the broken rule, or the empty text.
QString checkRecReaderInput(const QByteArray &bytes);

} // namespace traceread
