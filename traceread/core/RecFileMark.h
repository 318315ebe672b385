#pragma once

#include "core/FileStamp.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

// Where a reading of a raw data file stopped: a later reading of the same
// file goes on from here with only the bytes added since (Follow), and can
// tell whether the file is still the one that was read.
struct RecFileMark
{
    static constexpr qsizetype kHeadBytes = 64;

    FileStamp stamp;          // the file as the system told of it just before it was read
    quint64 identity = 0;     // common::RegularFile::identity() of the file read
    QByteArray head;          // its first bytes (up to kHeadBytes): a file rewritten in place differs here
    qint64 bytesRead = 0;     // bytes of the file read so far
    // The bytes read after the line of the last point taken for good: an
    // unfinished last line (or a time still waiting for its signal). A later
    // reading reads them again with what follows.
    QByteArray pending;
    qint64 lineFeeds = 0;     // line feeds before pending
    // Points taken from pending as the end of the data (a load reads a last
    // line without its line feed too): a later reading replaces them.
    std::size_t provisionalPoints = 0;
    bool ended = false;       // a Ctrl-Z or a malformed number came: nothing after it is data
};
