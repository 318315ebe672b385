/*
 * Builds the login form in the constructor, then centres it and picks the focused control each
 * time it is shown. The buttons end the dialog through accept and reject, so the caller learns the
 * outcome from exec() and afterwards fetches the user name and the password. Both takePassword and
 * the destructor go through detachPassword, so the edit is emptied whether or not the caller
 * collected the password.
 */
#include "ui/TPasswordDlg.h"

#include "common/ErrorHandler.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace rigsheet {

TPasswordDlg::TPasswordDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_okBtn(new QPushButton(QStringLiteral("OK"), this))
    , m_cancelBtn(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Password Dialog"));
    m_user->setObjectName(QStringLiteral("User"));
    m_password->setObjectName(QStringLiteral("Password"));
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    m_password->setEchoMode(QLineEdit::Password);
    // One "*" per character typed, whatever the style's own mask character.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_okBtn->setDefault(true);
    m_okBtn->setAutoDefault(true);
    // Without auto-default, Cancel does not become the default button when it gets the focus, so
    // Enter still presses OK there; Space presses Cancel.
    m_cancelBtn->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(8);
    auto *userLabel = new QLabel(QStringLiteral("User Name:"), this);
    auto *passwordLabel = new QLabel(QStringLiteral("Password:"), this);
    userLabel->setBuddy(m_user);
    passwordLabel->setBuddy(m_password);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(m_user, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    m_user->setMinimumWidth(180);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(16);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint, so the user cannot resize it; the minimum width of the
    // user name edit helps to set that size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Stays in force for an empty dialog, because FormShow returns early when there is no user
    // name.
    m_user->setFocus();
}

TPasswordDlg::~TPasswordDlg()
{
    // Whatever happened, the typed password goes with the dialog.
    QString typed = detachPassword();
    // After takePassword the edit is already empty and this has nothing left to wipe; it matters
    // when the dialog was cancelled.
    SecretBytes::wipe(typed);
}

SecretBytes TPasswordDlg::takePassword()
{
    // Leaves the edit empty, so a second call starts from an empty string.
    QString typed = detachPassword();
    return SecretBytes::take(typed);
}

QString TPasswordDlg::detachPassword()
{
    QString typed = m_password->text();
    // setText() drops the edit's text and its undo history, so `typed` is
    // left holding the only copy, which can then be wiped where it lies.
    m_password->setText(QString());
    return typed;
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    // Comes first because the base class does its own placing of the dialog, which the move below
    // then overrides.
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The frame includes the title bar, and move() positions the frame too, so the window as a
        // whole is centred. A 300 x 160 frame on an available area of 1920 x 1040 at the origin
        // goes to (810, 440).
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    common::guarded([this] { FormShow(); });
}

void TPasswordDlg::FormShow()
{
    if (m_user->text().isEmpty())
        return;
    if (m_password->text().isEmpty())
        m_password->setFocus();
    else
        m_okBtn->setFocus();
}

} // namespace rigsheet
