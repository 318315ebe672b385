/*
 * Carries out the commands that load recordings into the chart or list the folder. View, dropped
 * files, the open dialog and a repeated load meet in LoadRawDataFiles(), which empties the chart,
 * disables the load controls, reads the files and hands paths and marks to m_loaded. The class is
 * itself the default load observer, with a message box per failed file; a CollectedLoadFailures in
 * its place gathers the failures into one text. Refresh runs apart from this and ends when the
 * list emits filled().
 */
#include "ui/RawDataLoadCommands.h"

#include "core/CollectedLoadFailures.h"
#include "ui/RawDataChart.h"
#include "ui/RawDataDropTarget.h"
#include "ui/RawDataFileList.h"
#include "ui/RawDataOpenDialog.h"
#include "ui/RawDataStatusBar.h"

#include "common/OperatorMessages.h"
#include "common/core/FileNameBytes.h"
#include "common/core/ScopeExit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

RawDataLoadCommands::RawDataLoadCommands(const Controls &controls, const QString &rawDataFolder)
    : m_controls(controls), m_rawDataFolder(rawDataFolder), m_openDialog(&RawDataOpenDialog::run)
{
    // Not kept here: the target makes the window its parent, which deletes it.
    new RawDataDropTarget(controls.window, [this](const QStringList &paths) { loadGiven(paths); });
    QObject::connect(controls.list, &RawDataFileList::statusMessage, controls.statusBar, &RawDataStatusBar::setMessage);
    QObject::connect(controls.list, &RawDataFileList::filled, controls.list, [this] {
        // The listing at start also emits filled(), but set no cursor and disabled nothing.
        if (!m_refreshing)
            return;
        m_refreshing = false;
        QApplication::restoreOverrideCursor();
        setRefreshControlsEnabled(true);
    });
}

void RawDataLoadCommands::fillAtStart()
{
    m_controls.list->listFolder(m_rawDataFolder);
}

void RawDataLoadCommands::setLoadControlsEnabled(bool enabled)
{
    m_controls.list->setEnabled(enabled);
    m_controls.openButton->setEnabled(enabled);
    m_controls.viewButton->setEnabled(enabled);
}

void RawDataLoadCommands::LoadRawDataFiles(const QStringList &paths, LoadObserver *observer)
{
    if (paths.isEmpty())
        return;
    // Tested before anything is touched, so a refusal leaves the shown series as it was. Later
    // paths are not tested here.
    const QString first = paths.first();
    // Only a regular file counts: a folder or a device is no raw data file.
    if (!common::isRegularFile(first)) {
        const QString shown = common::shownFileName(first);
        common::showInformation(QStringLiteral("File name: \"%1\" Does not exists.").arg(shown), m_controls.window);
        return;
    }

    if (m_busy)
        m_busy(true);
    // Declared before the restorer, so it runs last: the load counts as busy until m_loaded has
    // returned.
    common::ScopeExit idle([this] {
        if (m_busy)
            m_busy(false);
    });
    RawDataChart &chart = *m_controls.chart;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    chart.setSeries(RawSeries{});
    setLoadControlsEnabled(false);
    chart.prepareForLoad();
    chart.setZoomAnimation(false);
    // Brings back animation, controls and cursor if the load throws. On success restoreNow() does
    // it earlier, before m_loaded is called.
    common::ScopeExit restorer([this, &chart] {
        chart.setZoomAnimation(true);
        setLoadControlsEnabled(true);
        QApplication::restoreOverrideCursor();
    });

    std::vector<RecFileMark> marks;
    chart.setSeries(loadRawDataFiles(paths, observer ? *observer : *this, ReadAhead::On, &marks));

    chart.setZoomAnimation(true);
    chart.undoZoom();
    restorer.restoreNow();
    m_controls.statusBar->setMessage(QStringLiteral("Completed "));
    if (m_loaded)
        m_loaded(paths, std::move(marks));
}

QString RawDataLoadCommands::loadAgain(const QStringList &paths)
{
    CollectedLoadFailures failures(*this);
    LoadRawDataFiles(paths, &failures);
    // The follower takes an empty text as success and shows any other in the status bar.
    return failures.message();
}

void RawDataLoadCommands::processEvents()
{
    // Runs pending events in the middle of a load, user input among them, which is why
    // LoadRawDataFiles() disables the list and buttons first.
    QCoreApplication::processEvents();
}

void RawDataLoadCommands::fileStarted(const QString &path)
{
    m_controls.statusBar->setMessage(QStringLiteral("Loading ... ") + common::shownFileName(path));
}

void RawDataLoadCommands::fileFailed(const QString &path)
{
    common::showInformation(unableToAccessMessage(path), m_controls.window);
}

void RawDataLoadCommands::progressChanged(int percent)
{
    m_controls.statusBar->setProgress(percent);
}

void RawDataLoadCommands::loadGiven(const QStringList &paths)
{
    CollectedLoadFailures failures(*this);
    loadTimed(paths, &failures);
    // Shown after loadTimed() has written the time, so this box does not count towards it.
    if (failures.count() > 0)
        common::showInformation(failures.message(), m_controls.window);
}

void RawDataLoadCommands::open()
{
    // An empty list from the dialog leaves the present load alone. This way in does not touch the
    // time panel.
    const QStringList files = m_openDialog(m_controls.window, m_rawDataFolder);
    if (!files.isEmpty())
        LoadRawDataFiles(files);
}

void RawDataLoadCommands::setRefreshControlsEnabled(bool enabled)
{
    const std::initializer_list<QWidget *> controls{m_controls.refreshButton, m_controls.list, m_controls.openButton,
                                                    m_controls.viewButton};
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

void RawDataLoadCommands::refresh()
{
    // Asked again meanwhile (the menu stays available), the list is read once more.
    if (!m_refreshing) {
        m_refreshing = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setRefreshControlsEnabled(false);
    }
    m_controls.list->refresh();
}

void RawDataLoadCommands::columnClick(int column)
{
    m_controls.list->columnClick(column);
}

void RawDataLoadCommands::view()
{
    QStringList paths;
    for (const QString &name : m_controls.list->selectedFileNames())
        paths << QDir(m_rawDataFolder).filePath(name);
    // With nothing selected no load starts, but the progress and time panels are still reset.
    loadTimed(paths);
}

void RawDataLoadCommands::loadTimed(const QStringList &paths, LoadObserver *observer)
{
    // The time includes any message box the load shows, for as long as it is open.
    QElapsedTimer timer;
    timer.start();
    m_controls.statusBar->setTimeText(QStringLiteral("Time Taken: "));
    m_controls.statusBar->setProgress(0);
    if (!paths.isEmpty())
        LoadRawDataFiles(paths, observer);
    m_controls.statusBar->setTimeText(QStringLiteral("Time Taken: %1 msec").arg(timer.elapsed()));
}
