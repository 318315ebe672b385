/*
 * Sets up the operator's file dialog for raw data files and turns the choice into a list of names.
 * The dialog lives for one run only, so configure has to apply every setting again before it is
 * shown.
 */
#include "ui/RawDataOpenDialog.h"

#include "common/core/FileNameBytes.h"

#include <QApplication>
#include <QFileDialog>

QString RawDataOpenDialog::title()
{
    return QStringLiteral("Load raw data from disk");
}

QString RawDataOpenDialog::filter()
{
    return QStringLiteral("Raw Data files (*.rec)");
}

void RawDataOpenDialog::configure(QFileDialog &dialog, const QString &initialFolder)
{
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setWindowTitle(title());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(filter());
    dialog.setDefaultSuffix(QStringLiteral("rec"));
    dialog.setDirectory(initialFolder);
    dialog.selectFile(QString());
    dialog.setSizeGripEnabled(true);
    dialog.resize(760, 460);
}

QStringList RawDataOpenDialog::run(QWidget *parent, const QString &initialFolder)
{
    QFileDialog dialog(parent);
    configure(dialog, initialFolder);
    // Chosen during a load, the dialog must show the arrow, not the hourglass.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // Override cursors form a stack, so the single restore below brings back whatever cursor was
    // in force before, such as a load's hourglass. The result is kept first because the restore
    // must happen on cancel as well.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    QStringList files;
    // By URL: a platform dialog's URLs keep every byte of a name.
    for (const QUrl &url : accepted ? dialog.selectedUrls() : QList<QUrl>())
        files << common::fileNameFromUrl(url);
    return files;
}
