#pragma once

#include "core/LoadBuffer.h"
#include "core/RecReader.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// A raw data file that an instrument is still writing, read as it grows: each
// step reads only the bytes appended since the last one and gives the points
// of the lines they complete, by the reading rules of the load. A line
// without its line feed waits for it (so a CR LF split between two writes is
// one line end); a time whose signal is still to come waits too. Nothing is
// read twice or skipped: the points of all steps together are those a fresh
// load of the file gives, apart from a last line not yet ended.
class RecFileTail
{
public:
    enum class Change {
        None,         // nothing new, or only part of a line
        Appended,     // points appended to the buffer
        Reload,       // the file shrank or another file took its name: load it again whole
        Unreadable,   // the file cannot be opened or read now; try again later
    };
    struct Step
    {
        Change change = Change::None;
        std::size_t points = 0;   // appended by this step
        // The data ended here for good: a Ctrl-Z, or a malformed number (the
        // load's read error, errorLine counted within the bytes of this step).
        bool ended = false;
        bool malformed = false;
    };

    explicit RecFileTail(QString path = {});

    const QString &path() const { return m_path; }

    // Reads the file from its start (forgetting what was read before).
    Step start(LoadBuffer &buffer);
    // Reads what was appended since the last step.
    Step step(LoadBuffer &buffer);

    // Bytes read into points so far: the next step starts there.
    qint64 pointsEnd() const { return m_pointsEnd; }

private:
    QString m_path;
    qint64 m_pointsEnd = 0;
    qint64 m_sizeSeen = 0;
    quint64 m_identity = 0;
    QByteArray m_head;   // the first bytes, to see a file rewritten in place
    bool m_ended = false;
    std::vector<char> m_bytes;
};
