/*
 * Counts every failed file but keeps only the first path, which is enough to name a file in either
 * form of the message.
 */
#include "core/CollectedLoadFailures.h"

#include "common/core/FileNameBytes.h"

void CollectedLoadFailures::fileFailed(const QString &path)
{
    if (m_count++ == 0)
        m_first = path;
}

QString CollectedLoadFailures::message() const
{
    if (m_count == 0)
        return QString();
    if (m_count == 1)
        return unableToAccessMessage(m_first);
    return QStringLiteral("Unable to access %1 raw data files, the first of them: %2").arg(m_count).arg(common::shownFileName(m_first));
}
