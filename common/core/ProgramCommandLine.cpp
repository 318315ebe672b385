#include "common/core/ProgramCommandLine.h"

#include "common/core/CallerConsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace common {

QString programVersion()
{
    return QStringLiteral(PROGRAM_VERSION);
}

QString versionText(const QString &program)
{
    return QStringLiteral("%1 %2\n"
                          "Copyright (C) " PROGRAM_COPYRIGHT_YEAR " Mercury Utilities developers\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later "
                          "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program, programVersion());
}

void answerHelpAndVersion(int argc, char **argv, const QString &description,
                          const std::function<void(QCommandLineParser &)> &describeArguments)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // "-reverse" is Qt's option, not -r -e -v -e ... with a version request in it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (describeArguments)
        describeArguments(parser);
    parser.parse(arguments);
    const bool helpAsked = parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
    if (!helpAsked && !parser.isSet(version))
        return;

    // A core application only, without a window system: it gives the answer
    // the program's name as started.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(programVersion());
    answerAndExit(helpAsked ? parser.helpText() : versionAnswer());
}

QString versionAnswer()
{
    return versionText(QCoreApplication::applicationName());
}

void answerAndExit(const QString &text)
{
    // QCommandLineParser would show a Windows GUI program's answer in a
    // message box, which waits for OK, also in a script.
    useCallersConsole();
    std::fputs(qUtf8Printable(text), stdout);
    std::fflush(stdout);
    std::exit(0);
}

} // namespace common
