#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace rigsheet {

// The login at start. The expected user name and the hash of the password
// are settings of the installation, read from the login settings file each
// time Execute checks a pair; without that file no login succeeds, and only a
// file that nobody but root or the owner of the program (`programPath`) can
// change is believed.
class TddgPasswordDialog : public QObject
{
    Q_OBJECT

public:
    TddgPasswordDialog(QString settingsPath, QString programPath, QObject *parent = nullptr);

    // Shows a fresh login dialog modally. True only when it was closed with
    // OK and the user name (whole text, with regard to case) and the password
    // match the settings. No message for a wrong pair, no second try. Throws
    // common::AppError, with the reason, when the pair cannot be checked
    // because the settings file is not trusted or unusable.
    bool Execute(QWidget *parent = nullptr);

private:
    QString m_settingsPath;
    QString m_programPath;
};

} // namespace rigsheet
