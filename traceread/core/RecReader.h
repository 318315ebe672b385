#pragma once

#include "core/LoadBuffer.h"
#include "core/RecFileMark.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <functional>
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
    qint64 lineFeeds = 0;     // line feeds before pointsEnd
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

// What a reading does with a last line that has no line feed yet.
enum class RecLastLine {
    Waits,   // keeps it in the mark for the next reading (a recording still written)
    Read,    // reads it as the end of the data, as a load does, and keeps it too
};

// Gives up to room bytes into data: how many, 0 at the end, -1 on a read error.
using RecByteSource = std::function<qint64(char *data, qint64 room)>;

// Reads the bytes source gives, one bounded piece at a time in the calling
// thread's read buffer, as the continuation of what mark says was read
// before (a new mark: from the start), and appends the points of the lines
// they complete to buffer, the same points one parse of all the bytes would
// give. Afterwards mark tells where the reading stopped; the unfinished last
// line is all it keeps. expectedBytes, the bytes source is about to give (0
// when unknown), sizes the room for the points in one step. errorLine counts
// from the start of the data. A read error is ReadError with the points of
// the pieces before it kept and the mark where they end.
RecReadResult readRecPieces(const RecByteSource &source, qint64 expectedBytes, RecFileMark &mark, LoadBuffer &buffer,
                            RecLastLine lastLine);

// Opens a regular file (anything else, such as a FIFO or a device, is
// OpenFailed without waiting), reads it as it was when opened, in pieces
// (readRecPieces, the last line read as the end of the data), and closes it.
// OpenFailed when it cannot be opened, ReadError when reading or parsing
// fails. With a mark, tells where the reading stopped and which file it read.
RecReadResult readRecFile(const QString &path, LoadBuffer &buffer, RecFileMark *mark = nullptr);
