// The programs as an installation runs them: answering the command line
// without a display, and started through a link on the PATH.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Program
{
    const char *name;
    const char *path;
    const char *arguments;   // as the help's usage line gives them
};

const Program programs[] = {
    {"traceread", TRACEREAD_PATH, "[options] [FILE...]"},
    {"dosimix", DOSIMIX_PATH, "[options]"},
    {"rigsheet", RIGSHEET_PATH, "[options]"},
    {"rigsheet-passwd", RIGSHEET_PASSWD_PATH, "[options] user"},
};

struct Finished
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program as from a shell without any display: a program that tried
// to open a window here would stop with an error.
Finished runWithoutDisplay(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(10000)) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    Finished run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

TEST(InstalledProgram, AnswersVersionAndHelpWithoutADisplay)
{
    for (const Program &program : programs) {
        SCOPED_TRACE(program.name);
        const QByteArray version = QByteArray(program.name) + " " PROJECT_VERSION "\n";
        for (const char *option : {"--version", "-v"}) {
            const Finished run = runWithoutDisplay(program.path, {option});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            // The name and version, then the licence the programs are given under.
            EXPECT_TRUE(run.out.startsWith(version)) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("\nLicense GPL-3.0-or-later: GNU GPL version 3 or later "
                                         "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"))
                << run.out.toStdString();
            EXPECT_TRUE(run.out.endsWith("\nThere is NO WARRANTY, to the extent permitted by law.\n"));
        }
        for (const char *option : {"--help", "-h"}) {
            const Finished run = runWithoutDisplay(program.path, {option});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith("Usage: " + QByteArray(program.path) + " " + program.arguments + "\n"))
                << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("-v, --version")) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("-h, --help")) << run.out.toStdString();
        }
    }
    const Finished passwd = runWithoutDisplay(RIGSHEET_PASSWD_PATH, {"--help"});
    EXPECT_TRUE(passwd.out.contains("--file <path>")) << passwd.out.toStdString();
    EXPECT_TRUE(passwd.out.contains("--cost <cost>")) << passwd.out.toStdString();
}

TEST(InstalledProgram, LeavesQtsOwnSingleDashOptionsToQt)
{
    // "-reverse" is Qt's right-to-left option, not -r -e -v ...: the program
    // starts its window instead of printing a version.
    QProcess process;
    process.start(DOSIMIX_PATH, {"-platform", "offscreen", "-reverse"});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_FALSE(process.waitForFinished(1500));
    process.kill();
    process.waitForFinished(5000);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

TEST(InstalledProgram, FindsItsFolderThroughALinkOnThePath)
{
    // As installed: bin/rigsheet-passwd links to the program in a folder of
    // its own, where login.ini must land, not beside the link.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir top(root.path());
    for (const char *folder : {"bin", "program"})
        ASSERT_TRUE(top.mkdir(folder));
    ASSERT_TRUE(QFile::copy(RIGSHEET_PASSWD_PATH, top.filePath("program/rigsheet-passwd")));
    ASSERT_TRUE(QFile::link("../program/rigsheet-passwd", top.filePath("bin/rigsheet-passwd")));

    const Finished run = runWithoutDisplay(top.filePath("bin/rigsheet-passwd"),
                                           {"--cost", "interactive", "operator"}, "secret\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    EXPECT_FALSE(QFileInfo::exists(top.filePath("bin/login.ini")));
    QFile written(top.filePath("program/login.ini"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray contents = written.readAll();
    EXPECT_TRUE(contents.contains("operator")) << contents.toStdString();
    EXPECT_TRUE(contents.contains("$argon2id$")) << contents.toStdString();
}
