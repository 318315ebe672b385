#include "ui/SingleInstanceGuard.h"

#include "common/ErrorHandler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>
#include <memory>
#include <optional>

namespace {

// The two messages a later start may send: "come back", alone, or "come back
// and load these files", followed by the length of the list in bytes (4
// bytes, big-endian) and the list: the paths as UTF-16 code units of this
// machine, each path ended by a zero. UTF-16 keeps names whose bytes are no
// UTF-8 (held as lone surrogates) whole.
constexpr char kComeBack = 'R';
constexpr char kComeBackWithFiles = 'F';
constexpr int kLengthBytes = 4;
// Far more than a command line can hold.
constexpr quint32 kMaxFileListBytes = 16 * 1024 * 1024;
constexpr int kSilentPeerTimeoutMs = 2000;

QByteArray fileListMessage(const QStringList &files)
{
    QString list;
    for (const QString &file : files)
        list += file + QChar(0);
    const auto length = quint32(list.size() * qsizetype(sizeof(char16_t)));
    QByteArray message(1, kComeBackWithFiles);
    for (int shift = 8 * (kLengthBytes - 1); shift >= 0; shift -= 8)
        message.append(char((length >> shift) & 0xFF));
    message.append(reinterpret_cast<const char *>(list.utf16()), qsizetype(length));
    return message;
}

// The files of a complete message, or nothing while it is incomplete. Sets
// refused for a message that is none of the two.
std::optional<QStringList> readMessage(const QByteArray &received, bool &refused)
{
    if (received.isEmpty())
        return std::nullopt;
    if (received.front() == kComeBack)
        return QStringList();
    if (received.front() != kComeBackWithFiles) {
        refused = true;
        return std::nullopt;
    }
    if (received.size() < 1 + kLengthBytes)
        return std::nullopt;
    quint32 length = 0;
    for (int i = 1; i <= kLengthBytes; ++i)
        length = (length << 8) | quint8(received[i]);
    if (length % sizeof(char16_t) != 0 || length > kMaxFileListBytes) {
        refused = true;
        return std::nullopt;
    }
    if (received.size() < 1 + kLengthBytes + qsizetype(length))
        return std::nullopt;
    QString list(qsizetype(length / sizeof(char16_t)), Qt::Uninitialized);
    std::memcpy(list.data(), received.constData() + 1 + kLengthBytes, length);
    return list.split(QChar(0), Qt::SkipEmptyParts);
}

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
        // A peer that does not finish its message in time is not kept waiting for ever.
        QTimer::singleShot(kSilentPeerTimeoutMs, socket, [socket] { socket->abort(); });
        auto received = std::make_shared<QByteArray>();
        auto readRequest = [this, socket, received] {
            if (socket->state() != QLocalSocket::ConnectedState)
                return;
            received->append(socket->readAll());
            bool refused = false;
            const std::optional<QStringList> files = readMessage(*received, refused);
            if (!files && !refused)
                return;
            socket->disconnectFromServer();
            if (files)
                emit comeBackRequested(*files);
        };
        connect(socket, &QLocalSocket::readyRead, this, common::guard(readRequest));
        if (socket->bytesAvailable() > 0)
            common::guarded(readRequest);
    }
}

bool SingleInstanceGuard::requestComeBack(int timeoutMs, const QStringList &files) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray message = files.isEmpty() ? QByteArray(1, kComeBack) : fileListMessage(files);
    socket.write(message);
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}
