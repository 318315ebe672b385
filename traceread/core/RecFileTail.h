#pragma once

#include "core/LoadBuffer.h"
#include "core/RecFileMark.h"
#include "core/RecReader.h"

#include <QString>
#include <QtGlobal>

// A raw data file that an instrument is still writing, read as it grows: each
// step reads only the bytes appended since the last one (or since the load
// that read it, whose mark it goes on from) and gives the points of the lines
// they complete, by the reading rules of the load, through the load's own
// reading in pieces. A line without its line feed waits for it (so a CR LF
// split between two writes is one line end); a time whose signal is still
// to come waits too. Nothing is read twice or skipped: the points of all
// steps together are those a fresh load of the file gives, apart from a last
// line not yet ended. Between steps it keeps that line and nothing else.
class RecFileTail
{
public:
    // A step reads at most this much; more then tells that there is more.
    static constexpr qint64 kStepBytes = qint64(16) << 20;

    enum class Change {
        None,         // nothing new, or only part of a line
        Appended,     // points appended to the buffer (or provisional ones dropped)
        Reload,       // the file shrank or another file took its name: load it again whole
        Unreadable,   // the file cannot be opened or read now; try again later
    };
    struct Step
    {
        Change change = Change::None;
        std::size_t points = 0;    // appended by this step
        // Points that the load took from a last line without its line
        // feed, to be dropped from the end of the series before the
        // appended ones: that line is read again as it has become.
        std::size_t dropped = 0;
        // The data ended here for good: a Ctrl-Z, or a malformed number (the
        // load's read error).
        bool ended = false;
        bool malformed = false;
        bool more = false;         // the file holds more than this step read
    };

    // Goes on from mark (a load's); without one, the first step reads the
    // file from its start.
    explicit RecFileTail(QString path = {}, RecFileMark mark = {});

    const QString &path() const { return m_path; }
    const RecFileMark &mark() const { return m_mark; }

    // Reads the file from its start (forgetting what was read before).
    Step start(LoadBuffer &buffer);
    // Reads what was appended since the last step. Looks at the file's stamp
    // first: a file that did not change since is not opened.
    Step step(LoadBuffer &buffer);

private:
    QString m_path;
    RecFileMark m_mark;
    bool m_more = false;
};
