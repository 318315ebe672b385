#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace rigsheet {

// The login at start. The expected user name and the hash of the password
// are settings of the installation, read from the login settings file each
// time Execute checks a pair; without that file no login succeeds.
class TddgPasswordDialog : public QObject
{
    Q_OBJECT

public:
    explicit TddgPasswordDialog(QString settingsPath, QObject *parent = nullptr);

    // Shows a fresh login dialog modally. True only when it was closed with
    // OK and the user name (whole text, with regard to case) and the password
    // match the settings. No message for a wrong pair, no second try.
    bool Execute(QWidget *parent = nullptr);

private:
    QString m_settingsPath;
};

} // namespace rigsheet
