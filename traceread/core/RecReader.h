#pragma once

#include "core/LoadBuffer.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <string_view>

struct RecReadResult {
    enum class Status { Ok, OpenFailed, ReadError };
    Status status = Status::Ok;
    std::size_t points = 0;   // points this file appended, also when it failed part-way
    qint64 errorLine = 0;     // 1-based line of the malformed number; 0 when there is none
    // Bytes up to the end of the line of the last point stored (0 without
    // one): text from there on holds no point yet, at most a time waiting
    // for its signal.
    std::size_t pointsEnd = 0;
};

// The raw data file syntax. Numbers are taken in pairs (time, then signal)
// and appended to buffer; after a pair the rest of its line is skipped.
// Separators are the characters 0 to 32, line breaks included; a number is a
// run of at most 64 characters above 32 (a longer run is cut, the remainder
// is the next number); a line ends at a line feed only; a Ctrl-Z ends the
// data. A time with no signal after it adds no point. A malformed number
// gives ReadError: its pair is not stored, the earlier points stay.
//
// Lines that repeat the layout of a line before them are read through that
// layout (RecLineShape), every other number on its own.
RecReadResult parseRecText(std::string_view text, LoadBuffer &buffer);

// The same, every number read on its own: the reading that the one above
// must agree with, point for point and bit for bit.
RecReadResult parseRecTextPerNumber(std::string_view text, LoadBuffer &buffer);

// Opens a regular file (anything else, such as a FIFO or a device, is
// OpenFailed without waiting), reads it as it was when opened into the
// calling thread's read buffer, closes it and parses it, with room for all
// its lines made in buffer beforehand. OpenFailed when it cannot be opened,
// ReadError when reading or parsing fails.
RecReadResult readRecFile(const QString &path, LoadBuffer &buffer);
