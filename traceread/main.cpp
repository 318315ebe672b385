#include "common/ErrorHandler.h"
#include "common/core/ProgramCommandLine.h"
#include "ui/CommandLineExport.h"
#include "ui/SingleInstanceGuard.h"
#include "ui/TfrmRawTracereader.h"

#include <QApplication>

int main(int argc, char **argv)
{
    common::answerHelpAndVersion(argc, argv,
                                 QStringLiteral("Shows the instrument's raw data recordings, the RawData folder "
                                                "beside the program, in a chart.\n\nWithout a window:\n  ") +
                                     ExportCommandLineParser::synopsis() +
                                     QStringLiteral("\nwrites a picture of the chart, or its points, to FILE."));
    // Without a window, and before the guard: an export never meets a running viewer.
    if (ExportCommandLineParser::asksForExport(argc, argv))
        return CommandLineExport::run(argc, argv);

    QApplication app(argc, argv);

    // One instance per user: a later start asks the running one to come back
    // and ends without showing anything.
    SingleInstanceGuard guard(QStringLiteral("TracereadMutex"));
    if (!guard.acquire()) {
        guard.requestComeBack();
        return 0;
    }

    TfrmRawTracereader window;
    QObject::connect(&guard, &SingleInstanceGuard::comeBackRequested, &window,
                     common::guard([&window] { window.comeBack(); }));
    window.show();
    return app.exec();
}
