#include "core/LoginSettings.h"

#include "common/core/AppError.h"
#include "common/core/RegularFile.h"
#include "core/IniDocument.h"
#include "core/LoginFileTrust.h"
#include "core/LoginLocation.h"
#include "core/PasswordHashCost.h"

#include <QDir>
#include <QSaveFile>

#include <sodium.h>

#ifndef Q_OS_WIN
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <utility>

namespace rigsheet {

namespace {

const QByteArray sectionLogin = QByteArrayLiteral("Login");
const QByteArray keyUser = QByteArrayLiteral("User");
const QByteArray keyPasswordHash = QByteArrayLiteral("PasswordHash");

// The file holds two short lines; anything larger is not ours.
constexpr qint64 maxFileSize = 64 * 1024;

bool sodiumReady()
{
    return sodium_init() >= 0;
}

bool usableHash(const QByteArray &hash)
{
    const std::optional<PasswordHashCost> cost = PasswordHashCost::of(hash);
    return cost && cost->isUsable();
}

QString unableToWrite(const QString &path)
{
    return QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
}

#ifndef Q_OS_WIN
// The id of a group by name; throws when there is no such group.
gid_t groupId(const QString &path, const QString &group)
{
    const QByteArray name = group.toLocal8Bit();
    ::group entry {};
    ::group *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getgrnam_r(name.constData(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
        throw common::AppError(unableToWrite(path) + QStringLiteral(": there is no group %1").arg(group));
    return found->gr_gid;
}

// Writes a new file beside `path` (created afresh, never through a link)
// with the given mode and group, then renames it over `path`: rename
// replaces whatever is at the path, a symbolic link included, and never
// follows it.
void replaceFile(const QString &path, const QByteArray &bytes, int mode, const QString &group)
{
    const gid_t gid = group.isEmpty() ? gid_t(-1) : groupId(path, group);
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(QDir(folder).filePath(
            QStringLiteral(".login.ini.%1").arg(QRandomGenerator::system()->generate64(), 0, 16)));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw common::AppError(unableToWrite(path));
    // The group first: a change of group may clear bits that fchmod sets.
    bool written = (gid == gid_t(-1) || ::fchown(fd, uid_t(-1), gid) == 0) && ::fchmod(fd, mode_t(mode)) == 0;
    for (qsizetype done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += n > 0 ? n : 0;
    }
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        throw common::AppError(unableToWrite(path));
    }
}
#endif

} // namespace

LoginSettings::LoginSettings(QString user, QByteArray passwordHash)
    : m_user(std::move(user))
    , m_passwordHash(std::move(passwordHash))
{
}

QString LoginSettings::defaultPath()
{
    return LoginLocation::current().path;
}

std::optional<LoginSettings> LoginSettings::read(const QString &path)
{
    const common::FileContents contents = common::readRegularFile(path, maxFileSize);
    if (contents.status != common::FileStatus::Ok)
        return std::nullopt;
    return fromBytes(contents.bytes);
}

std::optional<LoginSettings> LoginSettings::readTrusted(const QString &path, const QString &programPath)
{
    if (const QString refusal = LoginFileTrust::refusal(path, programPath); !refusal.isEmpty())
        throw common::AppError(refusal);
    std::optional<LoginSettings> settings = read(path);
    if (settings && !usableHash(settings->m_passwordHash))
        throw common::AppError(QStringLiteral("The login file %1 is unusable: its password hash is not one that "
                                              "rigsheet-passwd writes; the editor opens in restricted mode")
                                   .arg(QDir::toNativeSeparators(path)));
    return settings;
}

std::optional<LoginSettings> LoginSettings::fromBytes(const QByteArray &bytes)
{
    const IniDocument document =
        IniDocument::parse(bytes, IniDocument::Headers::PrivateProfile, TextEncoding::Utf8);
    const QString user = document.readString(sectionLogin, keyUser);
    const QByteArray hash = document.readString(sectionLogin, keyPasswordHash).toUtf8();
    // A hash must fit the library's string form, terminating zero included.
    if (user.isEmpty() || hash.isEmpty() || hash.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return std::nullopt;
    return LoginSettings(user, hash);
}

LoginSettings LoginSettings::create(const QString &user, const SecretBytes &password, Cost cost)
{
    LoginSettings settings(user, QByteArray());
    // The name must read back exactly as typed, or that login could never succeed.
    const QString readBack =
        IniDocument::parse(settings.toBytes(), IniDocument::Headers::PrivateProfile, TextEncoding::Utf8)
            .readString(sectionLogin, keyUser);
    const bool hasControl =
        std::any_of(user.begin(), user.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (user.isEmpty() || hasControl || readBack != user)
        throw common::AppError(QStringLiteral("The user name '%1' cannot be stored: it must not be empty, "
                                              "begin or end with a blank or hold control characters")
                                   .arg(user));
    if (!sodiumReady())
        throw common::AppError(QStringLiteral("The password check could not start"));

    const bool interactive = cost == Cost::Interactive;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MODERATE,
                          interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MODERATE)
        != 0)
        throw common::AppError(QStringLiteral("Not enough memory to compute the password hash"));
    settings.m_passwordHash = QByteArray(hash);
    return settings;
}

QByteArray LoginSettings::toBytes() const
{
    IniDocument document;
    document.setEncoding(TextEncoding::Utf8);
    document.setValue(sectionLogin, keyUser, m_user);
    if (!m_passwordHash.isEmpty())
        document.setValue(sectionLogin, keyPasswordHash, QString::fromUtf8(m_passwordHash));
    return document.toBytes();
}

void LoginSettings::write(const QString &path, int mode, const QString &group) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(mode);
    Q_UNUSED(group);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit())
        throw common::AppError(unableToWrite(path));
#else
    replaceFile(path, toBytes(), mode, group);
#endif
}

bool LoginSettings::accepts(const QString &user, const SecretBytes &password) const
{
    if (!sodiumReady() || !usableHash(m_passwordHash))
        return false;
    // The hash is checked whatever the name, so a wrong name takes as long as a wrong password.
    const bool passwordMatches =
        crypto_pwhash_str_verify(m_passwordHash.constData(), password.data(), password.size()) == 0;
    return passwordMatches && user == m_user;
}

} // namespace rigsheet
