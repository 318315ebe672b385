#pragma once

#include "core/LoadBuffer.h"
#include "core/RecFileTail.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

#include <functional>

class RawDataChart;

// Follow: while on, the files of the load shown and the RawData folder are
// watched through the system's file notifications. Lines completed in the
// last file of the load are added to the chart as they come (RecFileTail);
// the last file shrinking or replaced, or any change to an earlier file,
// loads the files again whole, with a word in the status bar. A change in the
// folder is passed on (folderChanged) for the file list.
//
// Turning it on, or a new load while it is on, reads the load once more, the
// last file up to its last complete line, so that each later step only adds.
class RawDataFollower : public QObject
{
    Q_OBJECT

public:
    // Writes a text into the status bar's message panel.
    using StatusMessage = std::function<void(const QString &)>;

    RawDataFollower(RawDataChart &chart, StatusMessage message, QObject *parent = nullptr);

    void setFolder(const QString &folder);
    // The files of the load now shown, in load order.
    void setLoadedFiles(const QStringList &paths);
    void setOn(bool on);
    bool isOn() const { return m_on; }

    // Reads what the last file of the load gained since the last step.
    void step();

    // While held, notifications change nothing (another command is reading
    // the series); letting go catches up with what came meanwhile.
    void hold(bool held);

signals:
    void folderChanged();

private:
    void watch();
    void loadAgain();
    void fileChanged(const QString &path);

    RawDataChart &m_chart;
    StatusMessage m_message;
    QFileSystemWatcher m_watcher;
    QString m_folder;
    QStringList m_paths;
    RecFileTail m_tail;
    LoadBuffer m_buffer{1};
    bool m_on = false;
    bool m_held = false;
};
