#pragma once

#include "core/BoardCandidates.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace rigsheet {

// ReadCbConfig: turns the lines of the board configuration file cb.cfg into
// candidates. Each line is tested against these rules in order, the first
// that matches applies ("contains" counts case, positions count from 1):
// 1. contains "Board #" and neither "Not Installed" nor "End": the next board
//    number, counted "0", "1", ... over the file (the file's own number after
//    "#" is not used);
// 2. contains "Board Type" and not "Current": the line from its 16th
//    character is a board type;
// 3. contains "Base Address" but not "      Base Address" (six blanks, a line
//    indented that deep is ignored): the line from its 24th character is a
//    base address;
// 4. contains "Number Of D/A": the line from its 28th character is a channel
//    count.
// Texts are taken exactly from those positions, nothing trimmed; a line too
// short gives the empty text. A board lacking one of these lines adds nothing
// to that list, which shifts the pairing of the later positions.
class CbConfigReader
{
public:
    // Larger files are refused unread: a real one holds a few kilobytes.
    static constexpr qint64 maxFileBytes = qint64(16) << 20;

    explicit CbConfigReader(BoardCandidates &candidates);

    void ReadCbConfig(const QString &line);
    void ReadCbConfig(const QStringList &lines);

    // Reads the file line by line: 8-bit text in the Windows code page the
    // set-up file is written in, so a type read here is saved as it was read;
    // lines end in CR LF, LF or CR.
    // False when it cannot be opened (also when it is no regular file or
    // larger than maxFileBytes) or a read fails; the candidates appended from
    // the lines read before a failure stay.
    bool readFile(const QString &path);

    // The file's bytes in pieces of any size, then finish() for a last line
    // without a line end. Pieces split anywhere read as the whole would.
    void feed(QByteArrayView bytes);
    void finish();

private:
    BoardCandidates &m_candidates;
    int m_installedBoards = 0;
    QByteArray m_pendingLine;
    bool m_afterCr = false;
};

} // namespace rigsheet
