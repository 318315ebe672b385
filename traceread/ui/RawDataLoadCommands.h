#pragma once

#include "core/RawDataLoader.h"

#include <QStringList>

#include <functional>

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
    // Told the files of every load that got past its first-file test.
    void setLoadedListener(std::function<void(const QStringList &)> listener) { m_loaded = std::move(listener); }

    // Loads the files, in order, into the raw data series (replacing it). Does
    // nothing but tell the operator when the first file does not exist.
    // Services the event loop between files; a load started meanwhile runs to
    // its end first, then this one finishes and its points replace the series.
    // The load reports to observer, by default these commands.
    void LoadRawDataFiles(const QStringList &paths, LoadObserver *observer = nullptr);

    void fillAtStart();                 // the list filled and sorted, newest first
    void open();                        // Open
    void view();                        // View: the selected entries, timed
    void refresh();                     // Refresh
    void columnClick(int column);       // a click on a header column
    // Recordings new to the folder join the list where its last sort puts
    // them; its order and selection stay.
    void addNewRecordings();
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
    // Loads the files as View does: the time panel tells how long it took.
    void loadTimed(const QStringList &paths, LoadObserver *observer = nullptr);

    Controls m_controls;
    QString m_rawDataFolder;
    OpenDialogRunner m_openDialog;
    std::function<void(const QStringList &)> m_loaded;
};
