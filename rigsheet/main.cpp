#include "common/ApplicationTitle.h"
#include "common/ErrorHandler.h"
#include "ui/TfrmSwb.h"

#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    common::setApplicationTitle(QStringLiteral("Instrument SetUp"));

    // Until the set-up editor window exists, a bare window opens the viewer.
    QMainWindow window;
    window.setObjectName(QStringLiteral("FormRigsheet"));
    window.setWindowTitle(common::applicationTitle());
    auto *toolBar = window.addToolBar(QStringLiteral("Tools"));
    toolBar->setMovable(false);
    auto *viewSw = new QToolButton(toolBar);
    viewSw->setObjectName(QStringLiteral("tbtnViewSW"));
    viewSw->setText(QStringLiteral("View SW"));
    toolBar->addWidget(viewSw);
    // Each opening reads swb.ini again; the viewer lives for one opening.
    QObject::connect(viewSw, &QToolButton::clicked, &window, common::guard([&window] {
                         rigsheet::TfrmSwb viewer(&window);
                         viewer.exec();
                     }));
    window.resize(640, 420);
    window.show();
    return app.exec();
}
