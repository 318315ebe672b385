/*
 * Runs one login: Execute shows a new dialog, takes the typed pair after OK and compares it with
 * the login settings. The settings are read after the dialog closes, and a cancelled login does
 * not read them.
 */
#include "ui/TddgPasswordDialog.h"

#include "core/LoginSettings.h"
#include "ui/TPasswordDlg.h"

#include <QLineEdit>

#include <utility>

namespace rigsheet {

TddgPasswordDialog::TddgPasswordDialog(QString settingsPath, QString programPath, QObject *parent)
    : QObject(parent)
    , m_settingsPath(std::move(settingsPath))
    , m_programPath(std::move(programPath))
{
    setObjectName(QStringLiteral("PasswordDialog"));
}

bool TddgPasswordDialog::Execute(QWidget *parent)
{
    // Lives on the stack, so its destructor clears the password edit on every return and also when
    // reading the settings throws.
    TPasswordDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString user = dialog.userEdit()->text();
    const SecretBytes password = dialog.takePassword();
    const std::optional<LoginSettings> settings = LoginSettings::readTrusted(m_settingsPath, m_programPath);
    return settings && settings->accepts(user, password);
}

} // namespace rigsheet
