#include "core/CbConfigReader.h"

#include "common/core/RegularFile.h"

#include <QByteArray>

namespace rigsheet {

CbConfigReader::CbConfigReader(BoardCandidates &candidates)
    : m_candidates(candidates)
{
}

void CbConfigReader::ReadCbConfig(const QString &line)
{
    auto contains = [&line](const char *text) { return line.contains(QLatin1String(text)); };
    // QString::mid() past the end gives the empty text, as a short line must.
    if (contains("Board #") && !contains("Not Installed") && !contains("End")) {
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

    QByteArray pending;
    char chunk[65536];
    bool lastWasCr = false;
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\n' && lastWasCr) {
                lastWasCr = false;   // the LF of a CR LF pair
                continue;
            }
            lastWasCr = c == '\r';
            if (c == '\r' || c == '\n') {
                ReadCbConfig(QString::fromLatin1(pending));
                pending.clear();
            } else {
                pending.append(c);
            }
        }
    }
    if (!pending.isEmpty())
        ReadCbConfig(QString::fromLatin1(pending));
    return true;
}

} // namespace rigsheet
