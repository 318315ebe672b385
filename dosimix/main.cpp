#include "ui/TfrmHgCl2Main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TfrmHgCl2Main frmHgCl2Main;
    frmHgCl2Main.show();
    return app.exec();
}
