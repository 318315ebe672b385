#include "common/core/ApplicationTitle.h"
#include "common/core/ProgramCommandLine.h"
#include "ui/TFormRigsheet.h"

#include <QApplication>

int main(int argc, char **argv)
{
    common::answerHelpAndVersion(argc, argv,
                                 QStringLiteral("Edits the instrument set-up file, Key.ini in the current folder."));
    QApplication app(argc, argv);
    // Panels and Wayland match the windows to the menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mercuryutilities.rigsheet"));
    common::setApplicationTitle(QStringLiteral("Instrument SetUp"));

    // Creation runs the login; a restricted start without a set-up file ends
    // the program before the window is ever shown.
    rigsheet::TFormRigsheet window;
    if (window.programEnded())
        return 0;
    window.show();
    return app.exec();
}
