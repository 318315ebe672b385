#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The Open command's file dialog: one or several existing raw data files from
// the RawData folder beside the executable.
class RawDataOpenDialog
{
public:
    static QString title();    // "Load raw data from disk"
    static QString filter();   // "Raw Data files (*.rec)"

    // Applies the settings the Open command makes each time: initial folder,
    // no file name, default extension, the one filter, the title, several
    // existing files.
    static void configure(QFileDialog &dialog, const QString &initialFolder);

    // Shows the dialog; the chosen files as full paths in the dialog's order,
    // or an empty list when the operator cancels.
    static QStringList run(QWidget *parent, const QString &initialFolder);
};
