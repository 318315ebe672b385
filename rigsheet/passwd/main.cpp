// rigsheet-passwd: sets the login of the instrument set-up editor.
//
//   rigsheet-passwd [--file PATH] [--cost interactive|moderate] USER
//
// Asks for the password twice on a terminal (without echo) or reads one line
// from standard input, and writes USER with an Argon2id hash of the password
// to the login settings file, by default login.ini beside this program (and
// so beside the editor installed with it). The file is replaced in one step,
// with mode 0644 and never through a symbolic link, and the tool says where
// it wrote and whether the editor will believe the file there.

#include "common/core/AppError.h"
#include "common/core/ProgramCommandLine.h"
#include "core/LoginFileTrust.h"
#include "core/LoginSettings.h"
#include "passwd/PasswordPrompt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using rigsheet::LoginSettings;
using rigsheet::PasswordPrompt;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "rigsheet-passwd: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rigsheet-passwd"));
    QCoreApplication::setApplicationVersion(common::programVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sets the user name and password that open the instrument "
                                                    "set-up editor in full mode."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption fileOption(QStringLiteral("file"),
                                        QStringLiteral("The login settings file (default: login.ini beside "
                                                       "this program)."),
                                        QStringLiteral("path"), LoginSettings::defaultPath());
    const QCommandLineOption costOption(QStringLiteral("cost"),
                                        QStringLiteral("Work per check: moderate (default, about a second) or "
                                                       "interactive (about a tenth of a second)."),
                                        QStringLiteral("cost"), QStringLiteral("moderate"));
    parser.addOption(fileOption);
    parser.addOption(costOption);
    parser.addPositionalArgument(QStringLiteral("user"), QStringLiteral("The user name, as it must be typed."));
    // Not process(): on Windows it would answer in a message box where no console is.
    const bool parsed = parser.parse(app.arguments());
    if (parsed && (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))))
        common::answerAndExit(parser.helpText());
    if (parsed && parser.isSet(versionOption))
        common::answerAndExit(common::versionAnswer());

    const QStringList arguments = parser.positionalArguments();
    const QString costName = parser.value(costOption);
    if (!parsed || arguments.size() != 1
        || (costName != QLatin1String("moderate") && costName != QLatin1String("interactive"))) {
        if (!parsed)
            std::fprintf(stderr, "rigsheet-passwd: %s\n", qUtf8Printable(parser.errorText()));
        std::fputs(qUtf8Printable(parser.helpText()), stderr);
        return 2;
    }
    const LoginSettings::Cost cost =
        costName == QLatin1String("interactive") ? LoginSettings::Cost::Interactive : LoginSettings::Cost::Moderate;

    std::optional<rigsheet::SecretBytes> password = PasswordPrompt::read("Password: ");
    if (!password)
        return fail(QStringLiteral("no password read (at most %1 bytes on one line)").arg(PasswordPrompt::maxLength));
    if (password->size() == 0)
        return fail(QStringLiteral("the password must not be empty"));
    if (PasswordPrompt::isInteractive()) {
        const std::optional<rigsheet::SecretBytes> again = PasswordPrompt::read("Repeat password: ");
        if (!again || !(*again == *password))
            return fail(QStringLiteral("the two passwords differ; nothing was written"));
    }

    const QString path = parser.value(fileOption);
    try {
        LoginSettings::create(arguments.first(), *password, cost).write(path);
    } catch (const common::AppError &e) {
        return fail(e.message());
    }
    const QString written = QFileInfo(path).absoluteFilePath();
    std::fprintf(stderr, "Login for %s written to %s\n", qUtf8Printable(arguments.first()),
                 qUtf8Printable(QDir::toNativeSeparators(written)));
    // Installed beside the editor, this tool shares its owner.
    const QString refusal = rigsheet::LoginFileTrust::refusal(written, QCoreApplication::applicationFilePath());
    if (!refusal.isEmpty())
        std::fprintf(stderr, "rigsheet-passwd: warning: %s\n", qUtf8Printable(refusal));
    return 0;
}
