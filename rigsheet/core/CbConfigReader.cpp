/*
 * Cuts incoming bytes into lines, decodes each one and appends what it recognises to the caller's
 * lists. readFile() passes its chunks to feed() and closes with finish(); the unfinished line and
 * the CR flag carry over between chunks. The board counter is not reset by finish(), so a second
 * file read by the same reader continues the numbering.
 */
#include "core/CbConfigReader.h"

#include "core/Windows1252.h"

#include "common/core/RegularFile.h"

#include <QByteArray>

namespace rigsheet {

// Only a reference is kept, so the candidates must outlive the reader.
CbConfigReader::CbConfigReader(BoardCandidates &candidates)
    : m_candidates(candidates)
{
}

void CbConfigReader::ReadCbConfig(const QString &line)
{
    auto contains = [&line](const char *text) { return line.contains(QLatin1String(text)); };
    // QString::mid() past the end gives the empty text, as a short line must.
    if (contains("Board #") && !contains("Not Installed") && !contains("End")) {
        // A board that is not installed uses up no number: of installed, not installed, installed,
        // the last becomes "1".
        m_candidates.boardNumbers.append(QString::number(m_installedBoards++));
    } else if (contains("Board Type") && !contains("Current")) {
        m_candidates.types.append(line.mid(15));
    } else if (contains("Base Address") && !contains("      Base Address")) {
        m_candidates.baseAddresses.append(line.mid(23));
    } else if (contains("Number Of D/A")) {
        m_candidates.channelCounts.append(line.mid(27));
    }
}

void CbConfigReader::ReadCbConfig(const QStringList &lines)
{
    for (const QString &line : lines)
        ReadCbConfig(line);
}

bool CbConfigReader::readFile(const QString &path)
{
    common::RegularFile file;
    if (file.open(path) != common::FileStatus::Ok || file.size() > maxFileBytes)
        return false;
    char chunk[65536];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        // Leaving before finish() keeps a line cut off by the error from becoming a candidate.
        if (got < 0)
            return false;
        if (got == 0)
            break;
        feed(QByteArrayView(chunk, got));
    }
    finish();
    return true;
}

void CbConfigReader::feed(QByteArrayView bytes)
{
    for (const char c : bytes) {
        // The LF of a CR LF pair ends no second line.
        const bool lfAfterCr = c == '\n' && m_afterCr;
        // Updated for every byte, so CR LF LF still ends two lines.
        m_afterCr = c == '\r';
        if (lfAfterCr)
            continue;
        if (c == '\r' || c == '\n') {
            ReadCbConfig(Windows1252::decode(m_pendingLine));
            m_pendingLine.clear();
        } else {
            m_pendingLine.append(c);
        }
    }
}

void CbConfigReader::finish()
{
    if (!m_pendingLine.isEmpty())
        ReadCbConfig(Windows1252::decode(m_pendingLine));
    m_pendingLine.clear();
    m_afterCr = false;
}

} // namespace rigsheet
