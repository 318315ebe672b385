/*
 * Turns the login file into settings and back, and checks a typed name and password against them.
 * Reading for a login goes from the trust check through a size-limited read and the INI parser to
 * a length check on the hash. Storing goes through create(), which proves that the name survives
 * the file format before it hashes the password, and then write(). Both directions share the same
 * section and keys. The cost of a stored hash is judged in readTrusted() and again in accepts(),
 * because read() alone lets a costly one through.
 */
#include "core/LoginSettings.h"

#include "common/core/AppError.h"
#include "common/core/RegularFile.h"
#include "core/IniDocument.h"
#include "core/LoginFileTrust.h"
#include "core/LoginLocation.h"
#include "core/PasswordHashCost.h"

#include "common/core/WholeFileWriter.h"

#include <QCoreApplication>
#include <QDir>

#include <sodium.h>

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
    // sodium_init() returns 1 when the library is already initialised, so repeated calls still
    // count as ready; only a negative result is a failure.
    return sodium_init() >= 0;
}

bool usableHash(const QByteArray &hash)
{
    const std::optional<PasswordHashCost> cost = PasswordHashCost::of(hash);
    return cost && cost->isUsable();
}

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
    // Trust is settled before any content is parsed. A missing file passes this step and then
    // comes back from read() as nullopt.
    if (const QString refusal = LoginFileTrust::refusal(path, programPath); !refusal.isEmpty())
        throw common::AppError(refusal);
    std::optional<LoginSettings> settings = read(path);
    // A file without a hash is already nullopt here and raises no error, while one asking for
    // "m=65536,t=9,p=1" throws, as 9 passes exceed the limit of 4.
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
    // The hash is still empty, so toBytes() writes the User key alone for the trial below.
    LoginSettings settings(user, QByteArray());
    // The name must read back exactly as typed, or that login could never succeed.
    const QString readBack =
        IniDocument::parse(settings.toBytes(), IniDocument::Headers::PrivateProfile, TextEncoding::Utf8)
            .readString(sectionLogin, keyUser);
    // Other_Control covers characters such as tab and line feed; a line break would end the User
    // line early.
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
    // The library draws the salt itself and puts it into the string together with the cost, so
    // accepts() needs nothing but that string to verify a password.
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MODERATE,
                          interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MODERATE)
        != 0)
        throw common::AppError(QStringLiteral("Not enough memory to compute the password hash"));
    // The string ends at its terminating zero, so the unused rest of the buffer is not copied.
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

void LoginSettings::write(const QString &path, unsigned permissions, const QString &group) const
{
    common::FileAccess access;
    access.permissions = permissions;
    access.group = group;
    access.replaceLink = true;
    if (const QString reason = common::writeWholeFile(path, toBytes(), access); !reason.isEmpty())
        throw common::AppError(common::unableToWriteMessage(path, reason));
}

bool LoginSettings::accepts(const QString &user, const SecretBytes &password) const
{
    // The cost test has to come before the verify call, which would spend whatever memory and
    // passes the string asks for.
    if (!sodiumReady() || !usableHash(m_passwordHash))
        return false;
    // The hash is checked whatever the name, so a wrong name takes as long as a wrong password.
    const bool passwordMatches =
        crypto_pwhash_str_verify(m_passwordHash.constData(), password.data(), password.size()) == 0;
    return passwordMatches && user == m_user;
}

} // namespace rigsheet
