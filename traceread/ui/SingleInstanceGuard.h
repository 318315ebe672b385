#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;
class QLocalServer;

// One running instance per user. The first start holds a lock file in the
// user's runtime folder (on Windows %LOCALAPPDATA%) for its whole life and
// listens on a local socket beside it; a later start finds the lock taken,
// sends the "come back" request, with the files it was given to load, and
// ends. Nothing else passes between the two.
//
// A lock or socket left behind by a crashed instance is taken over. When the
// lock cannot be created at all (no runtime folder, no permission) the guard
// does not apply and the start runs normally.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // name: base name of the lock file and the socket ("TracereadMutex").
    // folder: where both live; empty means the user's runtime folder
    // (on Windows %LOCALAPPDATA%).
    explicit SingleInstanceGuard(const QString &name, const QString &folder = QString(),
                                 QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process is to run as the instance: it took the lock, or
    // the lock could not be used. False when another live instance holds it.
    bool acquire();

    // Later start: asks the running instance to come back and load files
    // (absolute paths), if any. Gives up after timeoutMs; returns whether the
    // request was delivered.
    bool requestComeBack(int timeoutMs = 1000, const QStringList &files = {}) const;

    QString lockFilePath() const;
    QString serverName() const;
    bool isListening() const;

signals:
    // The running instance received a come-back request from a later start,
    // with the files that start was given (none: only come back).
    void comeBackRequested(const QStringList &files);

private:
    void acceptConnections();

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
