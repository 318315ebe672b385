#pragma once

#include "core/FileChangeWatch.h"
#include "core/FileStamp.h"
#include "core/RecFileMark.h"
#include "core/RecFileTail.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class RawDataChart;

// Follow: while on, watches the files of the load shown and the RawData
// folder, through the system's notifications and by a look at them every
// second (a shared folder written by another machine sends none). What it
// finds is read at a steady pace, at most ten times a second and never more
// often than the screen shows, however fast the instrument writes: lines
// completed in the last file of the load are read from where the load (or
// the last step) stopped and added to the chart (RecFileTail); the last file
// shrinking or replaced, or any change to an earlier file, loads the files
// again through the window's load, with a word in the status bar. A change
// among the folder's entries is passed on (folderChanged) for the file list.
class RawDataFollower : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLookMilliseconds = 1000;
    static constexpr int kPaceMilliseconds = 100;

    // Writes a text into the status bar's message panel.
    using StatusMessage = std::function<void(const QString &)>;
    // Loads the files again as the window loads them (which hands the new
    // load to setLoad()); returns what to tell of files that failed, or
    // nothing.
    using Reload = std::function<QString(const QStringList &paths)>;

    RawDataFollower(RawDataChart &chart, StatusMessage message, QObject *parent = nullptr);

    void setReload(Reload reload) { m_reload = std::move(reload); }
    void setFolder(const QString &folder);
    // The load now shown: its files in load order and where the reading of
    // each stopped (as many marks as paths).
    void setLoad(const QStringList &paths, std::vector<RecFileMark> marks);
    void setOn(bool on);
    bool isOn() const { return m_on; }

    // While held, nothing is read (another command reads the series, or a
    // load runs); each hold(true) is undone by a hold(false). Letting go
    // checks every loaded file and the folder for what came meanwhile.
    void hold(bool held);

    // How often the files and the folder are looked at without a
    // notification; 0 looks only when notified.
    void setLookInterval(int milliseconds);

signals:
    // Entries of the folder were added, removed or renamed.
    void folderChanged();

private:
    void scheduleUpdate(int delay = -1);
    void update();
    void look();
    void watch();
    void stepLastFile();
    void loadAgain(const QString &changed);

    RawDataChart &m_chart;
    StatusMessage m_message;
    Reload m_reload;
    FileChangeWatch m_watch;
    QTimer m_lookTimer;
    QTimer m_paceTimer;
    QElapsedTimer m_sinceUpdate;

    QString m_folder;
    FileStamp m_folderStamp;
    QStringList m_paths;
    QHash<QString, qsizetype> m_earlier;   // the earlier files, by path
    std::vector<FileStamp> m_stamps;   // each file as it was when read
    RecFileTail m_tail;                // the last file
    QSet<qsizetype> m_toCheck;         // files to look at in the next update
    qsizetype m_lookNext = 0;          // the earlier file the next look starts with
    bool m_checkAll = false;
    bool m_folderChanged = false;
    bool m_on = false;
    int m_holds = 0;
    bool m_reloading = false;
    bool m_unreadableTold = false;
};
