#pragma once

#include "core/SecretBytes.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace rigsheet {

// The installation's login: the expected user name and a salted, slow hash of
// the password (Argon2id), kept in a small settings file beside the
// executable. The password itself is never stored. The file reads:
//   [Login]
//   User=<user name>
//   PasswordHash=$argon2id$v=19$m=...,t=...,p=...$<salt>$<hash>
class LoginSettings
{
public:
    // How much work one check costs: Interactive takes about a tenth of a
    // second and 64 MiB, Moderate about a second and 256 MiB.
    enum class Cost { Interactive, Moderate };

    // Where the editor reads its login (LoginLocation): "login.ini" beside
    // the executable, or the installation's place.
    static QString defaultPath();

    // The settings of the file at `path`; nullopt when it is missing, not a
    // regular file, unreadable, over 64 KiB, or lacks the user name or a hash.
    // Without settings no login can succeed.
    static std::optional<LoginSettings> read(const QString &path);

    // The settings the login is checked against, from a file the editor may
    // believe: nullopt as read() gives it. Throws common::AppError with the
    // reason, for the operator, when the file is not to be trusted
    // (LoginFileTrust, `programPath` being the editor's executable) or when its
    // hash is unusable: not an Argon2id hash, or one whose cost lies beyond
    // what rigsheet-passwd writes (PasswordHashCost), which could hold the
    // check for hours.
    static std::optional<LoginSettings> readTrusted(const QString &path, const QString &programPath);

    // Settings for `user` with a hash of `password` under a fresh random salt.
    // Throws common::AppError for a user name the file cannot hold as it
    // stands (empty, blanks around it, control characters, wholly quoted) and
    // when the hash cannot be computed (out of memory).
    static LoginSettings create(const QString &user, const SecretBytes &password, Cost cost);

    // Writes the file in one step (common::WholeFileWriter): a failed write
    // leaves the old file whole, and a symbolic link at the path is replaced,
    // never written through. The file is the writer's, with `permissions`
    // (0644: only its owner may change it) and `group` (empty: the one a new
    // file gets) on POSIX systems. Throws common::AppError("Unable to write
    // to <path>: <the system's reason>").
    void write(const QString &path, unsigned permissions = 0644, const QString &group = {}) const;

    // True only when `user` equals the user name as whole text, with regard
    // to case, and `password` matches the hash. A hash of unusable cost
    // matches nothing and is never computed.
    bool accepts(const QString &user, const SecretBytes &password) const;

    const QString &user() const { return m_user; }
    const QByteArray &passwordHash() const { return m_passwordHash; }

private:
    LoginSettings(QString user, QByteArray passwordHash);
    QByteArray toBytes() const;
    static std::optional<LoginSettings> fromBytes(const QByteArray &bytes);

    QString m_user;
    QByteArray m_passwordHash;
};

} // namespace rigsheet
