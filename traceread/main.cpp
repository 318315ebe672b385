#include "common/ErrorHandler.h"
#include "common/core/FileNameBytes.h"
#include "common/core/ProgramCommandLine.h"
#include "core/ViewerCommandLine.h"
#include "ui/CommandLineExport.h"
#include "ui/SingleInstanceGuard.h"
#include "ui/TfrmRawTracereader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    common::answerHelpAndVersion(argc, argv,
                                 QStringLiteral("Shows the instrument's raw data recordings, the RawData folder "
                                                "beside the program, in a chart.\n\nWithout a window:\n  ") +
                                     ExportCommandLineParser::synopsis() +
                                     QStringLiteral("\nwrites a picture of the chart, or its points, to FILE."),
                                 [](QCommandLineParser &parser) {
                                     parser.addPositionalArgument(
                                         QStringLiteral("files"),
                                         QStringLiteral("Recordings to load, as View loads them (a viewer already "
                                                        "running loads them)."),
                                         QStringLiteral("[FILE...]"));
                                 });
    // Without a window, and before the guard: an export never meets a running viewer.
    if (ExportCommandLineParser::asksForExport(argc, argv))
        return CommandLineExport::run(argc, argv);

    QApplication app(argc, argv);
    // Panels and Wayland match the windows to the menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mercuryutilities.traceread"));

    const ViewerCommandLine commandLine =
        ViewerCommandLine::parse(common::fileNameArguments(argc, argv), common::currentFolderName());
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "traceread: %s\nTry 'traceread --help'.\n", qUtf8Printable(commandLine.error));
        return 2;
    }

    // One instance per user: a later start hands its files to the running one,
    // asks it to come back, and ends without showing anything.
    SingleInstanceGuard guard(QStringLiteral("TracereadMutex"));
    if (!guard.acquire()) {
        guard.requestComeBack(1000, commandLine.files);
        return 0;
    }

    TfrmRawTracereader window;
    // Queued: the load runs from the event loop, not inside the socket's handler.
    QObject::connect(
        &guard, &SingleInstanceGuard::comeBackRequested, &window,
        [&window](const QStringList &files) {
            common::guarded([&window, &files] {
                window.comeBack();
                window.loadGivenFiles(files);
            });
        },
        Qt::QueuedConnection);
    window.show();
    if (!commandLine.files.isEmpty())
        QTimer::singleShot(0, &window, common::guard([&window, &commandLine] {
                               window.loadGivenFiles(commandLine.files);
                           }));
    return app.exec();
}
