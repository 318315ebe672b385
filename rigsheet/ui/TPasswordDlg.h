#pragma once

#include "core/SecretBytes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace rigsheet {

// The login dialog: user name, masked password, OK (the default button) and
// Cancel (also Escape). Made for one login and destroyed after it.
class TPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
    ~TPasswordDlg() override;

    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *okButton() const { return m_okBtn; }
    QPushButton *cancelButton() const { return m_cancelBtn; }

    // Takes the typed password out of its edit, which is left empty.
    SecretBytes takePassword();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A user name already there sends the focus to the password; both there
    // send it to OK. An empty dialog keeps it in the user name.
    void FormShow();
    // The typed text, no longer held by the edit.
    QString detachPassword();

    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_okBtn;
    QPushButton *m_cancelBtn;
};

} // namespace rigsheet
