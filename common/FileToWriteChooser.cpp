#include "common/FileToWriteChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace common {

FileToWriteChooser::FileToWriteChooser(QString title, QList<FileKind> kinds,
                                       QStandardPaths::StandardLocation firstFolder, QString dialogName)
    : m_title(std::move(title)), m_kinds(std::move(kinds)), m_dialogName(std::move(dialogName))
{
    m_folder = QStandardPaths::writableLocation(firstFolder);
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        m_folder = QDir::homePath();
}

int FileToWriteChooser::kindOfPath(const QString &path) const
{
    for (int kind = 0; kind < m_kinds.size(); ++kind) {
        if (path.endsWith(QLatin1Char('.') + m_kinds[kind].suffix, Qt::CaseInsensitive))
            return kind;
    }
    return -1;
}

std::optional<FileToWriteChooser::Choice> FileToWriteChooser::choose(QWidget *parent, const QString &name, int kind)
{
    QString folder = m_folder;
    QString offered = name;
    for (;;) {
        QFileDialog dialog(parent, m_title);
        dialog.setObjectName(m_dialogName);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList filters;
        for (const FileKind &each : std::as_const(m_kinds))
            filters << each.filter;
        dialog.setNameFilters(filters);
        // The dialog adds the suffix before it asks whether to replace a
        // file, so the question names the file that will be written.
        const auto useFilter = [this, &dialog](const QString &filter) {
            for (const FileKind &each : std::as_const(m_kinds)) {
                if (each.filter == filter)
                    dialog.setDefaultSuffix(each.suffix);
            }
        };
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
        dialog.selectNameFilter(m_kinds.value(kind).filter);
        useFilter(m_kinds.value(kind).filter);
        // A native dialog takes only the name from selectFile(): the folder is set apart.
        dialog.setDirectory(folder);
        dialog.selectFile(offered);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;

        const QString chosen = dialog.selectedFiles().constFirst();
        Choice choice;
        choice.kind = kindOfPath(chosen);
        if (choice.kind < 0) {
            choice.kind = std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()));
            choice.path = chosen + QLatin1Char('.') + m_kinds[choice.kind].suffix;
        } else {
            choice.path = chosen;
        }
        m_folder = QFileInfo(choice.path).absolutePath();
        // A name with another ending ("run.v2") got its suffix only now,
        // after the dialog's question: a file of that name is asked about again.
        if (choice.path == chosen || !QFileInfo::exists(choice.path))
            return choice;
        folder = m_folder;
        offered = QFileInfo(choice.path).fileName();
        kind = choice.kind;
    }
}

} // namespace common
