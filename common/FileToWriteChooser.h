#pragma once

#include <QList>
#include <QStandardPaths>
#include <QString>

#include <optional>

class QWidget;

namespace common {

// One kind of file a chooser offers: the file dialog's filter and the suffix
// that names the kind ("CSV files (*.csv)", "csv").
struct FileKind
{
    QString filter;
    QString suffix;
};

// The one way the programs ask for a file to write: the platform's file
// dialog, which asks before a file is replaced. A name typed without a
// suffix gets the one of the kind chosen before that question is asked; a
// name ending in a kind's suffix (any letter case) is of that kind; a name
// with another ending gets the suffix after the dialog, and when that file
// exists the dialog comes again to ask about it.
//
// The dialog opens in a standard folder (Pictures, Documents) the first
// time, or the home folder where there is none, and afterwards in the
// folder of the last file chosen, for as long as the chooser lives.
class FileToWriteChooser
{
public:
    struct Choice
    {
        QString path;   // the suffix added
        int kind = 0;   // index into the kinds
    };

    FileToWriteChooser(QString title, QList<FileKind> kinds, QStandardPaths::StandardLocation firstFolder,
                       QString dialogName);

    // Offers `name` (without a folder) as a file of `kind`; nothing when the
    // operator cancels.
    std::optional<Choice> choose(QWidget *parent, const QString &name, int kind = 0);

    // The folder the next dialog opens in.
    const QString &folder() const { return m_folder; }

private:
    // The kind a path's ending names, or -1.
    int kindOfPath(const QString &path) const;

    QString m_title;
    QList<FileKind> m_kinds;
    QString m_dialogName;
    QString m_folder;
};

} // namespace common
