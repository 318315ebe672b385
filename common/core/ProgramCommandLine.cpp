#include "common/core/ProgramCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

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
    if (helpAsked)
        parser.showHelp(0);
    parser.showVersion();
}

} // namespace common
