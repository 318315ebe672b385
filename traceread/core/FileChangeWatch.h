#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// The system's notifications of changes to some files and folders, by the
// bytes of their names (a held name of common::fileNameFromBytes() too).
// On Linux a file is watched through its folder (inotify), so that a file
// put in its place under the name is watched as well, and a folder holding
// many files costs one watch; elsewhere through Qt's watcher.
//
// Notifications are gathered, not passed on one by one: changed() tells once
// that something changed, and nothing more is told until takeChanges() has
// taken what came. A writer adding a line a millisecond so wakes the program
// only as often as it looks.
//
// Notifications only tell what this machine does: a shared folder written by
// another machine stays silent, so whoever relies on them also looks at the
// files now and then.
class FileChangeWatch : public QObject
{
    Q_OBJECT

public:
    struct Changes
    {
        QSet<QString> files;     // watched files that may have changed
        QSet<QString> folders;   // watched folders whose entries changed (added, removed, renamed)
        bool anything = false;   // notifications were lost or a watched folder went: anything may have changed
    };

    explicit FileChangeWatch(QObject *parent = nullptr);
    ~FileChangeWatch() override;

    // Watches exactly these files and these folders' entries from now on;
    // what was watched before and is not among them is watched no more.
    void watch(const QStringList &files, const QStringList &folders);
    void clear() { watch({}, {}); }

    // What changed since the last call; changed() is told again after it.
    Changes takeChanges();

signals:
    void changed();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
