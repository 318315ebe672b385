/*
 * Checks the login dialog as a user meets it, and the object that runs it. The first tests build
 * TPasswordDlg directly and look at its names, labels, masking and starting focus. The last runs
 * TddgPasswordDialog against a login file, with the fixture answering each modal dialog.
 */
#include "EditorTestSupport.h"

#include "ui/TddgPasswordDialog.h"

#include <QLabel>
#include <QStyle>

using namespace rigsheet;
using namespace rigsheet::test;

namespace {

TEST(RigsheetPasswordDialog, UserNamePasswordOkAndCancel)
{
    TPasswordDlg dialog;
    EXPECT_EQ(dialog.objectName(), "PasswordDlg");
    EXPECT_EQ(dialog.windowTitle(), "Password Dialog");
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels.append(label->text());
    // Sorted so that the order in which the labels were created does not matter.
    labels.sort();
    EXPECT_EQ(labels, QStringList({"Password:", "User Name:"}));
    EXPECT_EQ(dialog.userEdit()->objectName(), "User");
    EXPECT_EQ(dialog.passwordEdit()->objectName(), "Password");
    EXPECT_EQ(dialog.okButton()->objectName(), "OKBtn");
    EXPECT_EQ(dialog.cancelButton()->objectName(), "CancelBtn");
    EXPECT_TRUE(dialog.okButton()->isDefault());

    // One "*" per character typed.
    QLineEdit *password = dialog.passwordEdit();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QTest::keyClicks(password, "abc");
    EXPECT_EQ(password->displayText(), "***");
}

TEST(RigsheetPasswordDialog, FocusStartsWhereTheFirstEmptyFieldIs)
{
    // The user name comes before the password: {"", "secret"} gives User, and OK has the focus
    // only when both are filled.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"", "", "User"}, {"sites", "", "Password"}, {"sites", "secret", "OKBtn"}, {"", "secret", "User"}};
    for (const auto &[user, password, focused] : cases) {
        TPasswordDlg dialog;
        dialog.userEdit()->setText(user);
        dialog.passwordEdit()->setText(password);
        dialog.show();
        // focusWidget() stays null until a window of the program is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), focused) << user << " / " << password;
    }
}

class RigsheetLoginExecute : public EditorFixture
{
};

TEST_F(RigsheetLoginExecute, EachLoginIsAFreshDialogWithoutASecondTry)
{
    TddgPasswordDialog login(filePath("login.ini"), filePath("rigsheet"));
    EXPECT_EQ(login.objectName(), "PasswordDialog");
    // Arranged before Execute(), which returns only once the dialog has ended. The password lacks
    // its last character.
    answerLoginDialog({"sites", "246810"});
    EXPECT_FALSE(login.Execute());
    EXPECT_TRUE(loginAnswered);

    // The second dialog starts empty: the answer types the whole pair again.
    loginAnswered = false;
    answerLoginDialog(rightLogin);
    EXPECT_TRUE(login.Execute());
    EXPECT_TRUE(loginAnswered);
    EXPECT_TRUE(messages.messages().isEmpty());
}

} // namespace
