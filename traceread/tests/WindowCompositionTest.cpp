/*
 * Checks how the main window is put together and how it behaves as a widget, mostly by finding its
 * parts by object name. The first tests compare tool buttons, menus and tab order with fixed
 * tables, so that a part added, dropped or moved shows up as a difference. The later ones show the
 * window and drive it with mouse, keys and window states. Tests about focus wait until the window
 * is active, because focus widgets are reported for an active window.
 */
#include "WindowTestSupport.h"

#include "ui/ElidedLabel.h"
#include "ui/TracereadIcons.h"
#include "PlatformSkips.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

namespace {

using WindowComposition = WindowTest;

// One expected tool button. The place of a row in the table is the place of the button on the bar.
struct ToolButtonRow
{
    const char *name;
    const char *hint;
};

TEST_F(WindowComposition, CaptionAndCentredOnTheScreen)
{
    EXPECT_EQ(window->objectName(), "TfrmRawTracereader");
    EXPECT_EQ(window->windowTitle(), "Raw Data Viewer");
    window->show();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry() includes title bar and borders, so it is the whole window that is centred.
    // The limit adds both directions: an offset of 2 and -1 counts 3 and passes, 3 and 2 counts 5
    // and fails.
    const QPoint offset = window->frameGeometry().center() - available.center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

TEST_F(WindowComposition, ToolButtonsInOrderWithHintsAndPictures)
{
    const ToolButtonRow expected[] = {
        {"btnOpenRawData", "Load Raw Data File"},
        {"btnRefreshList", "Refresh file list"},
        {"btnPrintRawData", "Print Raw Data"},
        {"btnViewChart", "View Raw Data"},
        {"btnClear", "Clear"},
        {"btnUndo", "Undo [Shortcut key: Space bar]"},
        {"btnLeft", "Scroll Left [Shortcut key: Left arrow]"},
        {"btnUp", "Scroll Down [Shortcut key: Down arrow]"},
        {"btnDown", "Scroll Up [Shortcut key: Up arrow]"},
        {"btnRight", "Scroll Right [Shortcut key: Right arrow]"},
        {"btnZoomIn", "Zoom In [Shortcut key: +]"},
        {"btnZoomOut", "Zoom Out [Shortcut key: -]"},
        {"btnMarkers", "Markers A and B [Shortcut key: Ctrl+M]"},
        {"btnRangeStatistics", "Statistics of the visible range [Shortcut key: Ctrl+T]"},
        {"btnOverlay", "Overlay the recordings"},
        {"btnConfigureGraph", "Configure Graph"},
        {"btnExit", "Exit"},
    };
    auto *toolBar = child<QToolBar>("ToolBar2");
    ASSERT_NE(toolBar, nullptr);
    QList<QToolButton *> buttons;
    // Separators and other widgets fail the cast and drop out, so that the indexes of buttons and
    // table agree.
    for (QAction *action : toolBar->actions())
        if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action)))
            buttons.append(button);
    // Must stop the test on a mismatch, as the loop below uses one index for both lists.
    ASSERT_EQ(buttons.size(), int(std::size(expected)));
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->objectName(), expected[i].name);
        EXPECT_EQ(buttons[i]->toolTip(), expected[i].hint) << expected[i].name;
        EXPECT_FALSE(buttons[i]->icon().pixmap(16, 16).isNull()) << expected[i].name;
        // A button that took the focus on a click would draw it away from the chart, and with it
        // the arrow and zoom keys named in the hints.
        EXPECT_EQ(buttons[i]->focusPolicy(), Qt::NoFocus) << expected[i].name;
    }
    // The tag is the scroll direction. Going by the hints, 0 is left, 1 down, 2 up and 3 right;
    // btnUp is the button that scrolls down.
    EXPECT_EQ(button("btnLeft")->property("tag").toInt(), 0);
    EXPECT_EQ(button("btnUp")->property("tag").toInt(), 1);
    EXPECT_EQ(button("btnDown")->property("tag").toInt(), 2);
    EXPECT_EQ(button("btnRight")->property("tag").toInt(), 3);
}

TEST_F(WindowComposition, EveryPictureOfTheSetIsDrawn)
{
    for (int index = 0; index < kTracereadImageCount; ++index) {
        const QImage image = tracereadIcon(TracereadImage(index)).pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull()) << index;
        int painted = 0;
        // Counts the pixels that are not fully transparent, each comparison adding 0 or 1. An icon
        // can give a pixmap that is not null and yet empty, which the null check alone would let
        // through.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 10) << "picture " << index;
    }
    EXPECT_FALSE(tracereadApplicationIcon().pixmap(32, 32).isNull());
}

// Writes a menu as one "text/objectName" string per entry, in menu order. A separator has "-" in
// place of its text but keeps its name, as in "-/N1", so its position is compared too.
QStringList menuEntries(const QMenu *menu)
{
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text()) + QLatin1Char('/') + action->objectName();
    return entries;
}

TEST_F(WindowComposition, MenusWithTheirItems)
{
    QStringList menus;
    for (const QAction *action : window->menuBar()->actions())
        menus << action->text() + QLatin1Char('/') + action->menu()->objectName();
    EXPECT_EQ(menus, QStringList({"File/File1", "Graph/Graph1", "Tools/ools1"}));

    EXPECT_EQ(menuEntries(child<QMenu>("File1")),
              QStringList({"Open/Open1", "Refresh/Refresh1", "Print/Print1", "Save Chart As.../SaveChartAs1",
                           "Export Data As.../ExportDataAs1", "-/N1", "Exit/Exit1"}));
    EXPECT_EQ(menuEntries(child<QMenu>("Graph1")),
              QStringList({"Undo/Undo1", "View/View1", "Clear/Clear1", "-/N2", "Scroll/Scroll1", "Zoom/Zoom1", "-/N3",
                           "Data Cursor/DataCursor1", "Follow/Follow1", "-/N4", "Markers/Markers1",
                           "Clear Markers/ClearMarkers1", "Visible Range Statistics/RangeStatistics1",
                           "Overlay/Overlay1", "Copy Figures/CopyFigures1"}));
    EXPECT_EQ(menuEntries(child<QMenu>("Scroll1")),
              QStringList({"Left/Left1", "Right/Right1", "Up/Up1", "Down/down1"}));
    EXPECT_EQ(menuEntries(child<QMenu>("Zoom1")), QStringList({"In/ZoomIn1", "Out/ZoomOut1"}));
    EXPECT_EQ(menuEntries(child<QMenu>("ools1")), QStringList({"Configure/Configure1"}));

    // The menu items carry the same directions as the tool buttons: Up1 has the 2 of btnDown,
    // whose hint is Scroll Up, and down1 the 1 of btnUp.
    EXPECT_EQ(action("Left1")->property("tag").toInt(), 0);
    EXPECT_EQ(action("Right1")->property("tag").toInt(), 3);
    EXPECT_EQ(action("Up1")->property("tag").toInt(), 2);
    EXPECT_EQ(action("down1")->property("tag").toInt(), 1);
}

TEST_F(WindowComposition, TabOrderRunsFromTheFocusButtonThroughChartAndListAndWraps)
{
    QWidget *start = child<QWidget>("btnRawDataChart");
    QStringList order;
    QWidget *widget = start;
    // The focus chain is a ring through all widgets of the window, so the walk ends when it is
    // back at the start. The limit of ten names ends it too if the list grows far beyond the four
    // expected.
    do {
        // Panels, labels and the tool buttons are links of the chain as well, but Tab passes over
        // them; the same goes for disabled widgets.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled())
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != start && order.size() < 10);
    EXPECT_EQ(order, QStringList({"btnRawDataChart", "RawDataChart", "LoseFocus", "lvRawData"}));
}

TEST_F(WindowComposition, FocusButtonsSitBehindTheChart)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const char *name : {"btnRawDataChart", "LoseFocus"}) {
        auto *button = child<QPushButton>(name);
        EXPECT_TRUE(button->isVisible()) << name;   // so that it can take the focus
        QWidget *panel = button->parentWidget();
        // childAt() gives the topmost child at a point, so getting the chart at the button's
        // centre proves that the chart covers it. isVisible() stays true for a covered widget.
        EXPECT_EQ(panel->childAt(button->geometry().center()), chart()) << name;
    }
    EXPECT_EQ(child<QPushButton>("btnRawDataChart")->text(), "Focus button for the raw data chart");
    EXPECT_EQ(child<QPushButton>("LoseFocus")->text(), "LoseFocus");
}

TEST_F(WindowComposition, FileListStaysBetweenItsLimitsOf125And265Pixels)
{
    SKIP_UNDER_WINE("the synthetic splitter drag to 200 pixels lands at 275 on Wine's windows platform");
    window->resize(1000, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *splitter = child<QSplitter>("Splitter1");
    QTreeView *list = window->rawDataList();
    waitUntilListed();
    EXPECT_EQ(list->objectName(), "lvRawData");
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Date");
    // With collapsible children, the drag to 20 pixels below could fold the list away to nothing
    // instead of stopping at its lower limit.
    EXPECT_FALSE(splitter->childrenCollapsible());

    // Handle 1 lies between the first and the second widget; a splitter's handle 0 is always
    // hidden.
    QSplitterHandle *handle = splitter->handle(1);
    // Drags the handle to x, counted from the left edge of the splitter, with a press, a move and
    // a release built by hand. The handle itself moves during the drag, so the target is kept in
    // global coordinates and mapped to the handle anew for the release.
    auto dragHandleTo = [&](int x) {
        const QPoint local = handle->rect().center();
        const QPoint global = handle->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        const QPoint target = splitter->mapToGlobal(QPoint(x, local.y()));
        QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(target)), QPointF(target), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(handle->mapFromGlobal(target)), QPointF(target),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
    };
    // The three targets lie below, between and above the limits: 20 must stop at 125, 200 is taken
    // as it is, and 700 must stop at 265.
    dragHandleTo(20);
    EXPECT_EQ(list->width(), listPixels(list, 125));
    dragHandleTo(200);
    // The handle is held at its centre, so the edge of the list ends up slightly short of the
    // mouse.
    EXPECT_NEAR(list->width(), 200, 2);
    dragHandleTo(700);
    EXPECT_EQ(list->width(), listPixels(list, 265));
}

TEST_F(WindowComposition, StatusBarWithProgressTimeAndMessagePanels)
{
    RawDataStatusBar *bar = statusBar();
    EXPECT_EQ(bar->objectName(), "StatusBarPro1");
    QProgressBar *progress = bar->progressPanel();
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_TRUE(progress->isTextVisible());
    // Tested as a bit, because the alignment may hold a vertical flag besides the horizontal one.
    EXPECT_TRUE(progress->alignment() & Qt::AlignRight);
    EXPECT_TRUE(progress->styleSheet().contains("lime"));
    EXPECT_EQ(bar->timePanel()->alignment(), Qt::AlignCenter);

    // Values outside 0 to 100 are brought to the nearer end instead of being ignored: 150 shows as
    // 100 and -3 as 0.
    bar->setProgress(150);
    EXPECT_EQ(bar->progress(), 100);
    bar->setProgress(-3);
    EXPECT_EQ(bar->progress(), 0);
}

TEST_F(WindowComposition, LongMessageIsCutWithAnEllipsis)
{
    window->resize(700, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString path = QStringLiteral("Loading ... ") + QString(300, QLatin1Char('x')) + QStringLiteral(".rec");
    statusBar()->setMessage(path);
    ElidedLabel *panel = statusBar()->messagePanel();
    // message() keeps the full text; the cut concerns what the label displays.
    EXPECT_EQ(statusBar()->message(), path);
    EXPECT_TRUE(panel->displayedText().endsWith(QChar(0x2026)));
    EXPECT_LT(window->width(), 800);   // the text did not widen the window

    statusBar()->setMessage(QStringLiteral("Completed "));
    // A text that fits is shown unchanged, including the blank at its end.
    EXPECT_EQ(panel->displayedText(), "Completed ");
}

TEST_F(WindowComposition, MessagePanelAndItsToolTipShowAFileNameAsItStands)
{
    // The name holds a tag pair and an ampersand, both of which would change or vanish if the text
    // were read as markup.
    const QString message = QStringLiteral("Loading ... /data/<b>x</b> & y.rec");
    statusBar()->setMessage(message);
    // A tool tip is shown as markup when it looks like markup.
    const QString tip = statusBar()->messagePanel()->toolTip();
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    // Holds in either branch: a tip read as markup must have its special characters escaped to
    // give the name back character by character.
    EXPECT_EQ(shown.toPlainText(), message);
    EXPECT_EQ(statusBar()->timePanel()->textFormat(), Qt::PlainText);
}

TEST_F(WindowComposition, StartsWithTheFocusOnTheChartAndItsBorderShown)
{
    EXPECT_FALSE(window->checkLimits());
    // The border follows the focus, which the chart does not have before the window is shown and
    // active.
    EXPECT_FALSE(chart()->focusBorderVisible());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), chart());
    EXPECT_TRUE(chart()->focusBorderVisible());
}

TEST_F(WindowComposition, FocusHandlingShowsAndHidesTheBorder)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(chart()->hasFocus());

    QTest::keyClick(chart(), Qt::Key_Tab);   // on to LoseFocus
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "LoseFocus");
    EXPECT_FALSE(chart()->focusBorderVisible());

    // The focus is on LoseFocus at this point, so the click has to bring it back to the chart.
    QTest::mouseClick(chart(), Qt::LeftButton, Qt::NoModifier, chart()->rect().center());
    EXPECT_TRUE(chart()->hasFocus());
    EXPECT_TRUE(chart()->focusBorderVisible());

    window->rawDataList()->setFocus();
    EXPECT_FALSE(chart()->focusBorderVisible());

    QTest::keyClick(window->rawDataList(), Qt::Key_Tab);   // wraps round to the focus button
    // The button is next in the ring, yet the chart ends up with the focus, so the button must
    // hand it on. That is how Tab reaches the chart from the list.
    EXPECT_TRUE(chart()->hasFocus());
    EXPECT_TRUE(chart()->focusBorderVisible());
}

TEST_F(WindowComposition, ClosingTheWindowEndsTheProgramLikeExit)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A timer of 0 ms fires once exec() below runs its loop. Closing the window before that would
    // leave exec() with no window whose closing could end it.
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    QTimer safety;
    safety.setSingleShot(true);
    // Keeps a program that does not end from blocking the test run: after 10 s the loop stops with
    // 7, which differs from the expected 0 and fails the test.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    safety.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(WindowComposition, ComeBackRestoresAMinimisedWindow)
{
    // Maximised first, so that coming back to the earlier state can be told from coming back to
    // the normal size.
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->showMinimized();
    // Lets the window system's events for the change of state be handled before the state is read.
    QTest::qWait(20);
    ASSERT_TRUE(window->isMinimized());

    window->comeBack();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isMaximized());   // back in the state it had before
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

} // namespace
