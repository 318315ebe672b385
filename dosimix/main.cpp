#include "common/core/ProgramCommandLine.h"
#include "ui/TfrmHgCl2Main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    common::answerHelpAndVersion(argc, argv,
                                 QStringLiteral("Computes the humidified gas flow and its mercury concentrations "
                                                "for the mercury chloride aspiration system."));
    QApplication app(argc, argv);
    // Panels and Wayland match the windows to the menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mercuryutilities.dosimix"));
    TfrmHgCl2Main frmHgCl2Main;
    frmHgCl2Main.show();
    return app.exec();
}
