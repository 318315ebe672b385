#include "ui/SingleInstanceGuard.h"

#include "common/ErrorHandler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The only message that ever passes between two instances.
constexpr char kComeBack = 'R';
constexpr int kSilentPeerTimeoutMs = 2000;

// The user's folder for state of this machine: the runtime folder, on
// Windows %LOCALAPPDATA% (Qt's runtime folder there is the profile itself).
QString perUserFolder()
{
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &name, const QString &folder, QObject *parent)
    : QObject(parent),
      m_folder(folder.isEmpty() ? perUserFolder() : folder),
      m_name(name)
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::lockFilePath() const
{
    return QDir(m_folder).filePath(m_name + QStringLiteral(".lock"));
}

QString SingleInstanceGuard::serverName() const
{
#ifdef Q_OS_WIN
    // Pipe names are machine-wide: the per-user folder's digest keeps them per user.
    const QByteArray folder = QDir(m_folder).absolutePath().toUtf8();
    return m_name + QLatin1Char('-')
           + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
#else
    // A full path keeps the socket in the per-user folder beside the lock.
    return QDir(m_folder).filePath(m_name + QStringLiteral(".socket"));
#endif
}

bool SingleInstanceGuard::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstanceGuard::acquire()
{
    if (m_folder.isEmpty())
        return true;

    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Held for the whole run: only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        m_lock.reset();
        return true;
    }

    // A socket file left by a crashed instance would make listen() fail.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(serverName()))
        connect(m_server, &QLocalServer::newConnection, this, common::guard([this] { acceptConnections(); }));
    return true;
}

void SingleInstanceGuard::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that says nothing is not kept waiting for ever.
        QTimer::singleShot(kSilentPeerTimeoutMs, socket, [socket] { socket->abort(); });
        auto readRequest = [this, socket] {
            // One byte is all a later start may say; anything else is dropped.
            char byte = 0;
            if (socket->bytesAvailable() < 1 || socket->read(&byte, 1) != 1)
                return;
            socket->disconnectFromServer();
            if (byte == kComeBack)
                emit comeBackRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, common::guard(readRequest));
        if (socket->bytesAvailable() > 0)
            common::guarded(readRequest);
    }
}

bool SingleInstanceGuard::requestComeBack(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(&kComeBack, 1);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}
