#pragma once

#include <QByteArray>
#include <QString>

namespace rigsheet::test {

// A login file whose hash took the library's least work, so that a check is
// quick: user "sites", password "246810q".
inline const QByteArray quickLogin =
    "[Login]\r\n"
    "User=sites\r\n"
    "PasswordHash=$argon2id$v=19$m=8,t=1,p=1$tlC1wEL5mR0XpniJmBeAGQ$qOAMP6872tRpzfOksQAni0EZrB2lj+W4F0nXp9k1pT0\r\n";
inline const QString quickLoginUser = QStringLiteral("sites");
inline const QString quickLoginPassword = QStringLiteral("246810q");

} // namespace rigsheet::test
