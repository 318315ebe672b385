#pragma once

#include "core/RawDataLoader.h"

#include <QStringList>

#include <functional>
#include <vector>

class QWidget;
class RawDataChart;
class RawDataFileList;
class RawDataStatusBar;

// The window's load, drop and list commands: Open, View, Refresh, the column
// clicks, drops of raw data files and the load they all end in. The load
// reports to this object (LoadObserver): it services the event loop and
// writes the status bar between files. The window only wires its controls here.
class RawDataLoadCommands : private LoadObserver
{
public:
    // Asks for the files to open; an empty list means the operator cancelled.
    using OpenDialogRunner = std::function<QStringList(QWidget *parent, const QString &initialFolder)>;

    // The controls the commands use; all owned by the window.
    struct Controls
    {
        QWidget *window;
        RawDataFileList *list;
        RawDataChart *chart;
        RawDataStatusBar *statusBar;
        QWidget *openButton;
        QWidget *viewButton;
        QWidget *refreshButton;
    };

    RawDataLoadCommands(const Controls &controls, const QString &rawDataFolder);

    void setOpenDialogRunner(OpenDialogRunner runner) { m_openDialog = std::move(runner); }
    // Told the files of every load that got past its first-file test, and
    // where the reading of each stopped.
    using LoadedListener = std::function<void(const QStringList &paths, std::vector<RecFileMark> marks)>;
    void setLoadedListener(LoadedListener listener) { m_loaded = std::move(listener); }
    // Told true when a load starts and false when it has ended (after the
    // loaded listener); loads started inside a load are told too.
    void setBusyListener(std::function<void(bool)> listener) { m_busy = std::move(listener); }

    // Loads the files, in order, into the raw data series (replacing it). Does
    // nothing but tell the operator when the first file does not exist.
    // Services the event loop between files; a load started meanwhile runs to
    // its end first, then this one finishes and its points replace the series.
    // The load reports to observer, by default these commands.
    void LoadRawDataFiles(const QStringList &paths, LoadObserver *observer = nullptr);
    // A load the viewer starts by itself (Follow, after a change): as View's,
    // untimed, and the files that fail are not told in boxes but returned as
    // the text to show (empty when none failed).
    QString loadAgain(const QStringList &paths);

    void fillAtStart();                 // the list filled in the background, newest first
    void open();                        // Open
    void view();                        // View: the selected entries, timed
    // Refresh: the hourglass and the list's controls disabled until the list
    // is filled anew.
    void refresh();
    void columnClick(int column);       // a click on a header column
    // Files named from outside the list (a drop, the command line) load as
    // View loads them; the files that fail are told once, with their count.
    void loadGiven(const QStringList &paths);

private:
    // LoadObserver
    void processEvents() override;
    void fileStarted(const QString &path) override;
    void fileFailed(const QString &path) override;
    void progressChanged(int percent) override;

    void setLoadControlsEnabled(bool enabled);
    void setRefreshControlsEnabled(bool enabled);
    // Loads the files as View does: the time panel tells how long it took.
    void loadTimed(const QStringList &paths, LoadObserver *observer = nullptr);

    Controls m_controls;
    QString m_rawDataFolder;
    OpenDialogRunner m_openDialog;
    LoadedListener m_loaded;
    std::function<void(bool)> m_busy;
    bool m_refreshing = false;
};
