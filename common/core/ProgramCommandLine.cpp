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

void answerHelpAndVersion(int argc, char **argv, const QString &description)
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
    return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
           + QLatin1Char('\n');
}

void answerAndExit(const QString &text)
{
    // QCommandLineParser would show a Windows GUI program's answer in a
    // message box, which waits for OK, also in a script.
    useCallersConsole();
    std::fputs(qPrintable(text), stdout);
    std::fflush(stdout);
    std::exit(0);
}

} // namespace common
