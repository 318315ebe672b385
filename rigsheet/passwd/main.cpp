// rigsheet-passwd: sets the login of the instrument set-up editor.
//
//   rigsheet-passwd [--file PATH] [--cost interactive|moderate] USER
//
// Asks for the password twice on a terminal (without echo) or reads one line
// from standard input, and writes USER with an Argon2id hash of the password
// to the login settings file where the editor built with it reads it
// (LoginLocation: beside the program, or the installation's place). The file
// is replaced in one step, never through a symbolic link, with mode 0644, or
// 0640 and the operators' group when installed; the tool says where it wrote
// and whether the editor will believe the file there.

#include "common/core/AppError.h"
#include "common/core/ProgramCommandLine.h"
#include "core/LoginFileTrust.h"
#include "core/LoginLocation.h"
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

// The tool's options, for its help and its parsing alike.
struct Options
{
    QCommandLineOption file{QStringLiteral("file"),
                            QStringLiteral("The login settings file (default: %1).")
                                .arg(rigsheet::LoginLocation::description()),
                            QStringLiteral("path")};
    QCommandLineOption cost{QStringLiteral("cost"),
                            QStringLiteral("Work per check: moderate (default, about a second) or "
                                           "interactive (about a tenth of a second)."),
                            QStringLiteral("cost"), QStringLiteral("moderate")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.addOption(file);
        parser.addOption(cost);
        parser.addPositionalArgument(QStringLiteral("user"), QStringLiteral("The user name, as it must be typed."));
    }
};

} // namespace

int main(int argc, char **argv)
{
    const Options options;
    common::answerHelpAndVersion(argc, argv,
                                 QStringLiteral("Sets the user name and password that open the instrument "
                                                "set-up editor in full mode."),
                                 [&options](QCommandLineParser &parser) { options.addTo(parser); });
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rigsheet-passwd"));

    QCommandLineParser parser;
    options.addTo(parser);
    // Not process(): on Windows it would answer in a message box where no
    // console is. --help and --version were answered above.
    const bool parsed = parser.parse(app.arguments());

    const QStringList arguments = parser.positionalArguments();
    const QString costName = parser.value(options.cost);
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

    // Written as the editor of this build reads it: beside it, or in the
    // installation's place, readable by the operators' group only.
    const rigsheet::LoginLocation location = rigsheet::LoginLocation::current();
    const QString path = parser.isSet(options.file) ? parser.value(options.file) : location.path;
    try {
        LoginSettings::create(arguments.first(), *password, cost).write(path, location.mode, location.group);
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
