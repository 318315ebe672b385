/*
 * Runs a ReplacementFile through its life: open() creates it, write() feeds it, commit() puts it
 * in the target's place. A set m_file means open; a failure, discard() or a finished commit resets
 * it, and write() and commit() then fail until the next successful open().
 */
#include "common/core/WholeFileWriter.h"

#include "common/core/FileNameBytes.h"
#include "common/core/ReplacementFile.h"

#include <QDir>

#include <utility>

namespace common {

WholeFileWriter::WholeFileWriter(QString path, FileAccess access)
    : m_path(std::move(path)), m_access(std::move(access))
{
}

// Defined here, where ReplacementFile is a complete type, as unique_ptr needs one to delete it.
WholeFileWriter::~WholeFileWriter() = default;

bool WholeFileWriter::fail(QString reason)
{
    // Keeps the first reason: after a full disk has ended the file, further writes fail as not
    // open, which must not hide the cause.
    if (m_error.isEmpty())
        m_error = std::move(reason);
    m_file.reset();
    return false;
}

bool WholeFileWriter::open()
{
    discard();
    m_error.clear();
    QString reason;
    m_file = ReplacementFile::create(m_path, m_access, reason);
    return m_file ? true : fail(std::move(reason));
}

bool WholeFileWriter::write(const char *data, qint64 size)
{
    if (!m_file)
        return fail(QStringLiteral("the file is not open for writing"));
    QString reason;
    return m_file->write(data, size, reason) || fail(std::move(reason));
}

bool WholeFileWriter::commit()
{
    if (!m_file)
        return fail(QStringLiteral("the file is not open for writing"));
    QString reason;
    if (!m_file->replaceTarget(reason))
        return fail(std::move(reason));
    m_file.reset();
    return true;
}

void WholeFileWriter::discard()
{
    m_file.reset();
}

QString writeWholeFile(const QString &path, QByteArrayView bytes, const FileAccess &access)
{
    WholeFileWriter writer(path, access);
    if (writer.open() && writer.write(bytes) && writer.commit())
        return {};
    return writer.errorString();
}

QString unableToWriteMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Unable to write to %1: %2").arg(shownFileName(QDir::toNativeSeparators(path)), reason);
}

} // namespace common
