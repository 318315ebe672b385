#include "TestLogin.h"
#include "TestPrinters.h"

#include "common/core/AppError.h"
#include "core/LoginSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rigsheet;
using rigsheet::test::quickLogin;

namespace {

SecretBytes secret(const char *text)
{
    QByteArray bytes(text);
    return SecretBytes::take(bytes);
}

class RigsheetLoginSettings : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name = "login.ini") const { return dir.filePath(name); }

    void write(const QByteArray &bytes, const char *name = "login.ini") const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the tool with `input` on its standard input.
    int runTool(const QStringList &arguments, const QByteArray &input, QByteArray *errors = nullptr) const
    {
        QProcess tool;
        tool.start(QStringLiteral(RIGSHEET_PASSWD_TOOL), arguments);
        EXPECT_TRUE(tool.waitForStarted(5000));
        tool.write(input);
        tool.closeWriteChannel();
        EXPECT_TRUE(tool.waitForFinished(30000));
        if (errors)
            *errors = tool.readAllStandardError();
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    QTemporaryDir dir;
};

// The pair is compared as whole texts with regard to case.
TEST_F(RigsheetLoginSettings, OnlyTheExactPairIsAccepted)
{
    write(quickLogin);
    const std::optional<LoginSettings> settings = LoginSettings::read(path());
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->user(), "sites");

    const std::tuple<const char *, const char *, bool> cases[] = {
        {"sites", "246810q", true},  {"Sites", "246810q", false}, {"SITES", "246810q", false},
        {"sites ", "246810q", false}, {"site", "246810q", false},  {"sites", "246810Q", false},
        {"sites", "246810", false},  {"sites", "246810q ", false}, {"sites", "", false},
        {"", "246810q", false},
    };
    for (const auto &[user, password, accepted] : cases)
        EXPECT_EQ(settings->accepts(user, secret(password)), accepted) << user << " / " << password;
}

TEST_F(RigsheetLoginSettings, NoSettingsWithoutAReadableCompleteFile)
{
    EXPECT_FALSE(LoginSettings::read(path("missing.ini")).has_value());

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(LoginSettings::read(path("folder.ini")).has_value());

    // A FIFO is refused without waiting for a writer.
    ASSERT_EQ(mkfifo(path("fifo.ini").toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(LoginSettings::read(path("fifo.ini")).has_value());

    write("[Login]\r\nUser=sites\r\n", "nohash.ini");
    EXPECT_FALSE(LoginSettings::read(path("nohash.ini")).has_value());
    write("[Login]\r\nPasswordHash=$argon2id$v=19$m=8,t=1,p=1$x$y\r\n", "nouser.ini");
    EXPECT_FALSE(LoginSettings::read(path("nouser.ini")).has_value());
    write("[Other]\r\nUser=sites\r\nPasswordHash=x\r\n", "section.ini");
    EXPECT_FALSE(LoginSettings::read(path("section.ini")).has_value());
    write(quickLogin + QByteArray(70 * 1024, ';'), "large.ini");
    EXPECT_FALSE(LoginSettings::read(path("large.ini")).has_value());
}

TEST_F(RigsheetLoginSettings, HashThatIsNoHashAcceptsNothing)
{
    write("[Login]\r\nUser=sites\r\nPasswordHash=246810q\r\n");
    const std::optional<LoginSettings> settings = LoginSettings::read(path());
    ASSERT_TRUE(settings.has_value());
    EXPECT_FALSE(settings->accepts("sites", secret("246810q")));
}

TEST_F(RigsheetLoginSettings, CreatedSettingsHoldASaltedArgon2idHashOnly)
{
    const LoginSettings first = LoginSettings::create("sites", secret("246810q"), LoginSettings::Cost::Interactive);
    first.write(path());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("246810q"));
    EXPECT_TRUE(stored.startsWith("[Login]\r\nUser=sites\r\nPasswordHash=$argon2id$")) << stored.toStdString();

    const std::optional<LoginSettings> readBack = LoginSettings::read(path());
    ASSERT_TRUE(readBack.has_value());
    EXPECT_TRUE(readBack->accepts("sites", secret("246810q")));

    // A fresh salt each time: the same password never gives the same hash.
    const LoginSettings second = LoginSettings::create("sites", secret("246810q"), LoginSettings::Cost::Interactive);
    EXPECT_NE(first.passwordHash(), second.passwordHash());
}

TEST_F(RigsheetLoginSettings, UserNamesThatWouldNotReadBackAreRefused)
{
    for (const char *user : {"", " sites", "sites ", "si\ttes", "si\ntes", "\"sites\"", "'sites'"}) {
        EXPECT_THROW(LoginSettings::create(user, secret("246810q"), LoginSettings::Cost::Interactive),
                     common::AppError)
            << user;
    }
}

TEST_F(RigsheetLoginSettings, AFailedWriteLeavesTheOldFileWhole)
{
    write(quickLogin);
    const LoginSettings settings = *LoginSettings::read(path());
    try {
        settings.write(dir.filePath("no/such/folder/login.ini"));
        FAIL() << "no error";
    } catch (const common::AppError &e) {
        EXPECT_TRUE(e.message().startsWith("Unable to write to ")) << e.message().toStdString();
    }
    // Writing over a folder fails too, and leaves the folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.ini"));
    EXPECT_THROW(settings.write(path("taken.ini")), common::AppError);
    EXPECT_TRUE(QFileInfo(path("taken.ini")).isDir());
}

TEST_F(RigsheetLoginSettings, ToolWritesALoginThatTheCheckAccepts)
{
    const QStringList arguments = {"--cost", "interactive", "--file", path(), "sites"};
    QByteArray errors;
    ASSERT_EQ(runTool(arguments, "246810q\n", &errors), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("246810q"));
    const std::optional<LoginSettings> settings = LoginSettings::read(path());
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->accepts("sites", secret("246810q")));

    // Run again, it replaces the login; a line end of CR LF is not part of the password.
    ASSERT_EQ(runTool({"--cost", "interactive", "--file", path(), "other"}, "135790z\r\n"), 0);
    const std::optional<LoginSettings> replaced = LoginSettings::read(path());
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->user(), "other");
    EXPECT_TRUE(replaced->accepts("other", secret("135790z")));
}

TEST_F(RigsheetLoginSettings, ToolRefusesWhatWouldGiveNoUsableLogin)
{
    const QString file = path("refused.ini");
    EXPECT_EQ(runTool({"--file", file, "sites"}, "\n"), 1);     // empty password
    EXPECT_EQ(runTool({"--file", file, "sites"}, ""), 1);       // no input at all
    EXPECT_EQ(runTool({"--file", file, " sites"}, "x\n"), 1);   // name that would not read back
    EXPECT_EQ(runTool({"--file", file}, "x\n"), 2);             // no user name
    EXPECT_EQ(runTool({"--file", file, "--cost", "cheap", "sites"}, "x\n"), 2);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
