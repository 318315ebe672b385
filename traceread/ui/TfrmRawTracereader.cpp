/*
 * Builds the main window of the raw data viewer and routes its commands. Toolbar buttons, menu
 * actions and chart keys that mean the same thing end in one shared handler, which passes the work
 * to the chart or to a helper for loading, exporting, following, measuring or printing. The
 * helpers are tied together here by callbacks: a load tells the follower where it stopped, and
 * both loading and exporting hold the follower while busy. The constructor's order matters, since
 * later steps use widgets made by earlier ones and connectHandlers needs nearly all of them. The
 * limit-check flag is shared by the settings dialog, which changes it, and scrolling, which reads
 * it.
 */
#include "ui/TfrmRawTracereader.h"

#include "common/ErrorHandler.h"
#include "common/OperatorMessages.h"
#include "common/core/ScopeExit.h"
#include "ui/ChartDataCursor.h"
#include "ui/ChartMeasuring.h"
#include "ui/FiguresPanel.h"
#include "ui/ChartPictureWriter.h"
#include "ui/ChartPreviewer.h"
#include "ui/ExportDataCommand.h"
#include "ui/RawDataChart.h"
#include "ui/RawDataFileList.h"
#include "ui/RawDataFollower.h"
#include "ui/RawDataStatusBar.h"
#include "ui/SaveChartDialog.h"
#include "ui/TfrmRawDataGraphSettings.h"
#include "ui/TracereadIcons.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QHBoxLayout>

namespace {

constexpr double kZoomInPercent = 110.0;
constexpr double kZoomOutPercent = 90.0;

// Scroll controls are told apart by their tag.
constexpr int kTagLeft = 0;
// The number is all that travels from a button, action or key to btnLeftClick and on to the
// model's scrollOffsetsForTag, so these values have to agree with the ones the model and the
// chart's scrollKeyPressed use.
constexpr int kTagDown = 1;
constexpr int kTagUp = 2;
constexpr int kTagRight = 3;

// Written in createActions and createToolBar, read in connectHandlers. A scroll control without
// this property would read as 0, which is kTagLeft.
const char *const kTagProperty = "tag";

} // namespace

// The printer list, preview and picture dialog are held as callables, set here to the real ones
// and replaceable through the set functions below. Nothing is called yet, so no QPrinter exists
// until the first preview.
TfrmRawTracereader::TfrmRawTracereader(const QString &rawDataFolder, QWidget *parent)
    : QMainWindow(parent),
      m_rawDataFolder(rawDataFolder),
      m_printers(&QPrinterInfo::availablePrinterNames),
      m_preview([this] { showPreview(); }),
      m_pictureDialog(&SaveChartDialog::run)
{
    setObjectName(QStringLiteral("TfrmRawTracereader"));
    setWindowTitle(QStringLiteral("Raw Data Viewer"));
    setWindowIcon(tracereadApplicationIcon());

    // Actions come first because createMenus adds them to the menus. Toolbar, menus and central
    // area must all stand before addMeasuring, which looks up the Configure button, the Graph menu
    // and the chart's panel.
    createActions();
    createToolBar();
    createMenus();
    createCentralArea();
    addMeasuring();
    m_statusBar = new RawDataStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBarPro1"));
    setStatusBar(m_statusBar);
    m_dataCursor = new ChartDataCursor(*m_chart);
    m_follower = new RawDataFollower(*m_chart, [this](const QString &text) { m_statusBar->setMessage(text); }, this);
    m_follower->setFolder(m_rawDataFolder);
    m_exportData = std::make_unique<ExportDataCommand>(*m_chart, this);
    // The same hold is used for loads below, so the follower pauses for either kind of work.
    m_exportData->setBusyListener([this](bool busy) { m_follower->hold(busy); });
    // The controls are passed as plain pointers, so the list, chart, status bar and three buttons
    // must have been created by now.
    m_loadCommands = std::make_unique<RawDataLoadCommands>(
        RawDataLoadCommands::Controls{this, m_lvRawData, m_chart, m_statusBar, m_btnOpenRawData, m_btnViewChart,
                                      m_btnRefreshList},
        m_rawDataFolder);
    // Follow goes on from where each load stopped, waits while one runs,
    // loads again through it, and tells of new recordings.
    m_loadCommands->setLoadedListener([this](const QStringList &paths, std::vector<RecFileMark> marks) {
        m_follower->setLoad(paths, std::move(marks));
    });
    m_loadCommands->setBusyListener([this](bool busy) { m_follower->hold(busy); });
    // This closes a loop: the follower asks for a reload, the load commands carry it out, and
    // their loaded listener gives the follower fresh marks to go on from. The two meet nowhere but
    // in these callbacks.
    m_follower->setReload([this](const QStringList &paths) { return m_loadCommands->loadAgain(paths); });
    connect(m_follower, &RawDataFollower::folderChanged, this,
            common::guard([this] { m_lvRawData->folderMayHaveChanged(); }));
    // Comes after the helpers are made and before FormCreate, so that the event filters are in
    // place when the first focus arrives.
    connectHandlers();

    resize(1040, 680);
    centreOnScreen();
    FormCreate();
}

// Defined here, where ExportDataCommand and QPrinter are complete types, as their smart pointers
// need in order to delete them.
TfrmRawTracereader::~TfrmRawTracereader() = default;

// The last step of construction, since filling the list goes through the load commands and the
// focus depends on the event filters.
void TfrmRawTracereader::FormCreate()
{
    m_loadCommands->fillAtStart();
    // Scrolling starts without limit checks; EditGraphSettings may change the flag through its
    // reference.
    m_checkLimits = false;
    // First in the tab order: when the window becomes active it passes the
    // focus on to the chart.
    m_btnRawDataChart->setFocus();
}

void TfrmRawTracereader::createActions()
{
    // The window owns the actions. They do nothing until connectHandlers connects them.
    auto makeAction = [this](const char *name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_open1 = makeAction("Open1", QStringLiteral("Open"));
    m_refresh1 = makeAction("Refresh1", QStringLiteral("Refresh"));
    m_print1 = makeAction("Print1", QStringLiteral("Print"));
    m_saveChartAs1 = makeAction("SaveChartAs1", QStringLiteral("Save Chart As..."));
    m_exit1 = makeAction("Exit1", QStringLiteral("Exit"));
    m_undo1 = makeAction("Undo1", QStringLiteral("Undo"));
    m_view1 = makeAction("View1", QStringLiteral("View"));
    m_clear1 = makeAction("Clear1", QStringLiteral("Clear"));
    m_left1 = makeAction("Left1", QStringLiteral("Left"));
    m_right1 = makeAction("Right1", QStringLiteral("Right"));
    m_up1 = makeAction("Up1", QStringLiteral("Up"));
    m_down1 = makeAction("down1", QStringLiteral("Down"));
    m_zoomIn1 = makeAction("ZoomIn1", QStringLiteral("In"));
    m_zoomOut1 = makeAction("ZoomOut1", QStringLiteral("Out"));
    m_configure1 = makeAction("Configure1", QStringLiteral("Configure"));
    m_exportDataAs1 = makeAction("ExportDataAs1", QStringLiteral("Export Data As..."));
    m_dataCursor1 = makeAction("DataCursor1", QStringLiteral("Data Cursor"));
    m_follow1 = makeAction("Follow1", QStringLiteral("Follow"));
    // Needed for the toggled signal that connectHandlers listens to; an action that is not
    // checkable does not emit it.
    for (QAction *command : {m_dataCursor1, m_follow1})
        command->setCheckable(true);
    // The shortcuts work because createMenus puts both actions in a menu of the menu bar; an
    // action that belongs to no widget does not react to its keys.
    m_dataCursor1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_follow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));

    m_left1->setProperty(kTagProperty, kTagLeft);
    m_right1->setProperty(kTagProperty, kTagRight);
    m_up1->setProperty(kTagProperty, kTagUp);
    m_down1->setProperty(kTagProperty, kTagDown);
}

void TfrmRawTracereader::createToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    // Together with the next line this keeps the user from hiding the bar: its entry in the main
    // window's popup is greyed, and a right click on the bar itself opens no menu and is not
    // passed on to the window.
    m_toolBar->toggleViewAction()->setEnabled(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    auto addButton = [this](const char *name, const QString &hint, TracereadImage image) {
        auto *button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setIcon(tracereadIcon(image));
        button->setAutoRaise(true);
        // A click leaves the keyboard focus where it was, so the chart goes on receiving its
        // shortcut keys.
        button->setFocusPolicy(Qt::NoFocus);
        m_toolBar->addWidget(button);
        return button;
    };
    auto addSeparator = [this](const char *name) { m_toolBar->addSeparator()->setObjectName(QLatin1String(name)); };

    m_btnOpenRawData = addButton("btnOpenRawData", QStringLiteral("Load Raw Data File"), TracereadImage::Open);
    m_btnRefreshList = addButton("btnRefreshList", QStringLiteral("Refresh file list"), TracereadImage::Refresh);
    m_btnPrintRawData = addButton("btnPrintRawData", QStringLiteral("Print Raw Data"), TracereadImage::Print);
    addSeparator("ToolButtonSeparatorFile");
    m_btnViewChart = addButton("btnViewChart", QStringLiteral("View Raw Data"), TracereadImage::View);
    m_btnClear = addButton("btnClear", QStringLiteral("Clear"), TracereadImage::Clear);
    addSeparator("ToolButtonSeparatorData");
    m_btnUndo = addButton("btnUndo", QStringLiteral("Undo [Shortcut key: Space bar]"), TracereadImage::Undo);
    m_btnLeft = addButton("btnLeft", QStringLiteral("Scroll Left [Shortcut key: Left arrow]"), TracereadImage::ScrollLeft);
    // m_btnUp scrolls down and m_btnDown scrolls up: hint, icon and tag agree with one another but
    // not with the member's name. The actions m_up1 and m_down1 do carry the tags their names
    // suggest.
    m_btnUp = addButton("btnUp", QStringLiteral("Scroll Down [Shortcut key: Down arrow]"), TracereadImage::ScrollDown);
    m_btnDown = addButton("btnDown", QStringLiteral("Scroll Up [Shortcut key: Up arrow]"), TracereadImage::ScrollUp);
    m_btnRight = addButton("btnRight", QStringLiteral("Scroll Right [Shortcut key: Right arrow]"), TracereadImage::ScrollRight);
    addSeparator("ToolButtonSeparatorScroll");
    m_btnZoomIn = addButton("btnZoomIn", QStringLiteral("Zoom In [Shortcut key: +]"), TracereadImage::ZoomIn);
    m_btnZoomOut = addButton("btnZoomOut", QStringLiteral("Zoom Out [Shortcut key: -]"), TracereadImage::ZoomOut);
    addSeparator("ToolButtonSeparatorZoom");
    m_btnConfigureGraph = addButton("btnConfigureGraph", QStringLiteral("Configure Graph"), TracereadImage::Configure);
    addSeparator("ToolButtonSeparatorTools");
    m_btnExit = addButton("btnExit", QStringLiteral("Exit"), TracereadImage::Exit);

    m_btnLeft->setProperty(kTagProperty, kTagLeft);
    m_btnUp->setProperty(kTagProperty, kTagDown);
    m_btnDown->setProperty(kTagProperty, kTagUp);
    m_btnRight->setProperty(kTagProperty, kTagRight);
}

void TfrmRawTracereader::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    file->addAction(m_open1);
    file->addAction(m_refresh1);
    file->addAction(m_print1);
    file->addAction(m_saveChartAs1);
    file->addAction(m_exportDataAs1);
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    file->addAction(m_exit1);

    QMenu *graph = bar->addMenu(QStringLiteral("Graph"));
    // addMeasuring finds the menu by this name and uses the result unchecked, so the two must
    // change together.
    graph->setObjectName(QStringLiteral("Graph1"));
    graph->addAction(m_undo1);
    graph->addAction(m_view1);
    graph->addAction(m_clear1);
    graph->addSeparator()->setObjectName(QStringLiteral("N2"));
    QMenu *scroll = graph->addMenu(QStringLiteral("Scroll"));
    scroll->setObjectName(QStringLiteral("Scroll1"));
    scroll->menuAction()->setObjectName(QStringLiteral("Scroll1"));
    scroll->addAction(m_left1);
    scroll->addAction(m_right1);
    scroll->addAction(m_up1);
    scroll->addAction(m_down1);
    QMenu *zoom = graph->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(QStringLiteral("Zoom1"));
    zoom->menuAction()->setObjectName(QStringLiteral("Zoom1"));
    zoom->addAction(m_zoomIn1);
    zoom->addAction(m_zoomOut1);
    graph->addSeparator()->setObjectName(QStringLiteral("N3"));
    graph->addAction(m_dataCursor1);
    graph->addAction(m_follow1);

    QMenu *tools = bar->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("ools1"));
    tools->addAction(m_configure1);
}

void TfrmRawTracereader::createCentralArea()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    // Neither the list nor the chart can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(4);

    m_lvRawData = new RawDataFileList(m_splitter);

    // The chart fills its panel; the two focus buttons sit behind it, never seen.
    auto *chartPanel = new QWidget(m_splitter);
    chartPanel->setObjectName(QStringLiteral("ChartPanel"));
    m_btnRawDataChart = new QPushButton(QStringLiteral("Focus button for the raw data chart"), chartPanel);
    m_btnRawDataChart->setObjectName(QStringLiteral("btnRawDataChart"));
    m_loseFocus = new QPushButton(QStringLiteral("LoseFocus"), chartPanel);
    m_loseFocus->setObjectName(QStringLiteral("LoseFocus"));
    for (QPushButton *button : {m_btnRawDataChart, m_loseFocus}) {
        // They are left out of the layout, which would otherwise give them room beside the chart.
        // They are covered and not hidden, because a hidden widget cannot take the focus.
        button->setGeometry(0, 0, 1, 1);
        button->setAutoDefault(false);
        // Tab reaches them and a mouse click does not; setFocus from the program works either way.
        button->setFocusPolicy(Qt::TabFocus);
    }
    m_chart = new RawDataChart(chartPanel);
    auto *layout = new QHBoxLayout(chartPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_chart, 1);
    m_chart->raise();

    // The order fixes the indexes used below: the list is 0 and the chart panel 1. With stretch
    // factors 0 and 1, width gained by enlarging the window goes to the chart.
    m_splitter->addWidget(m_lvRawData);
    m_splitter->addWidget(chartPanel);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Starts the list at its greatest width. The 800 is a share and not a fixed width, since the
    // splitter fits the sizes to the room it has.
    m_splitter->setSizes({m_lvRawData->maximumWidth(), 800});
    setCentralWidget(m_splitter);

    // Tab runs from the focus button to the chart, then to LoseFocus and the file list. The
    // buttons on either side of the chart are how eventFilter learns that Tab is entering or
    // leaving it.
    setTabOrder(m_btnRawDataChart, m_chart);
    setTabOrder(m_chart, m_loseFocus);
    setTabOrder(m_loseFocus, m_lvRawData);
}

void TfrmRawTracereader::addMeasuring()
{
    // Before the data cursor: the cursor sees the mouse first.
    m_measuring = new ChartMeasuring(*m_chart, this);
    // The panel joins the chart's row at its right. The chart was added with stretch 1 and the
    // panel has none, so spare width goes to the chart.
    m_chart->parentWidget()->layout()->addWidget(m_measuring->panel());
    QAction *configure = nullptr;
    // A widget in a toolbar is represented by an action, and createToolBar did not keep the one
    // for the Configure button. The loop finds it by comparing widgets, to mark a place in the bar
    // for the measuring buttons.
    for (QAction *action : m_toolBar->actions())
        configure = m_toolBar->widgetForAction(action) == m_btnConfigureGraph ? action : configure;
    m_measuring->addToolButtons(*m_toolBar, configure);
    m_measuring->addMenuEntries(*menuBar()->findChild<QMenu *>(QStringLiteral("Graph1")));
}

void TfrmRawTracereader::connectHandlers()
{
    using common::guard;
    // Connects one handler to a button, an action or both; nullptr stands for the one that does
    // not exist. Each connection gets its own copy of the handler, wrapped by guard.
    auto both = [this](QToolButton *button, QAction *action, auto handler) {
        if (button)
            connect(button, &QToolButton::clicked, this, guard(handler));
        if (action)
            connect(action, &QAction::triggered, this, guard(handler));
    };
    both(m_btnOpenRawData, m_open1, [this] { btnOpenRawDataClick(); });
    both(m_btnRefreshList, m_refresh1, [this] { btnRefreshListClick(); });
    both(m_btnPrintRawData, m_print1, [this] { btnPrintRawDataClick(); });
    both(nullptr, m_saveChartAs1, [this] { SaveChartAs1Click(); });
    both(nullptr, m_exportDataAs1, [this] { m_exportData->run(); });
    // These two handlers need the new state, so they use guarded inside a lambda that takes it.
    // Listening to toggled covers the menu, the shortcut and setChecked alike.
    connect(m_dataCursor1, &QAction::toggled, this, [this](bool on) { common::guarded([&] { m_dataCursor->setOn(on); }); });
    connect(m_follow1, &QAction::toggled, this, [this](bool on) { common::guarded([&] { m_follower->setOn(on); }); });
    both(m_btnViewChart, m_view1, [this] { btnViewChartClick(); });
    both(m_btnClear, m_clear1, [this] { btnClearClick(); });
    both(m_btnUndo, m_undo1, [this] { btnUndoClick(); });
    both(m_btnZoomIn, m_zoomIn1, [this] { btnZoomInClick(); });
    both(m_btnZoomOut, m_zoomOut1, [this] { btnZoomOutClick(); });
    both(m_btnConfigureGraph, m_configure1, [this] { btnConfigureGraphClick(); });
    both(m_btnExit, m_exit1, [this] { btnExitClick(); });

    for (QToolButton *button : {m_btnLeft, m_btnUp, m_btnDown, m_btnRight}) {
        // The tag is read once and captured, so it must be set before this runs, and changing the
        // property later has no effect.
        const int tag = button->property(kTagProperty).toInt();
        both(button, nullptr, [this, tag] { btnLeftClick(tag); });
    }
    for (QAction *action : {m_left1, m_right1, m_up1, m_down1}) {
        const int tag = action->property(kTagProperty).toInt();
        both(nullptr, action, [this, tag] { btnLeftClick(tag); });
    }

    // The keys the hints name, pressed while the chart has the focus.
    connect(m_chart, &RawDataChart::undoKeyPressed, this, guard([this] { btnUndoClick(); }));
    // The key supplies the tag itself and joins the same path as the scroll buttons and menu
    // entries.
    connect(m_chart, &RawDataChart::scrollKeyPressed, this,
            [this](int tag) { common::guarded([this, tag] { btnLeftClick(tag); }); });
    connect(m_chart, &RawDataChart::zoomInKeyPressed, this, guard([this] { btnZoomInClick(); }));
    connect(m_chart, &RawDataChart::zoomOutKeyPressed, this, guard([this] { btnZoomOutClick(); }));
    connect(m_chart, &RawDataChart::clicked, this, guard([this] { RawDataChartClick(); }));
    connect(m_lvRawData->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { common::guarded([this, column] { lvRawDataColumnClick(column); }); });

    // QWidget has no signal for gaining the focus, so these three are watched through eventFilter.
    m_btnRawDataChart->installEventFilter(this);
    m_loseFocus->installEventFilter(this);
    m_lvRawData->installEventFilter(this);
}

// Shrinks the window to the free area of the primary screen if need be, then centres it there.
// With 1366 by 728 free from the origin, 1040 by 680 stays as it is and lands at 163, 24; with
// 1024 free across, the width is cut to 1024 and the left edge is at 0. Without a screen the
// window keeps its size and place.
void TfrmRawTracereader::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    resize(size().boundedTo(available.size()));
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

bool TfrmRawTracereader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_btnRawDataChart)
            common::guarded([this] { btnRawDataChartEnter(); });
        else if (watched == m_loseFocus)
            common::guarded([this] { LoseFocusEnter(); });
        else if (watched == m_lvRawData)
            common::guarded([this] { lvRawDataEnter(); });
    }
    // The event is observed and not consumed, so the widget still handles its own FocusIn.
    return QMainWindow::eventFilter(watched, event);
}

// Relative to the program's own folder and not the working directory, so it does not depend on
// where the program is started from. The application object must exist by then.
QString TfrmRawTracereader::defaultRawDataFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("RawData"));
}

// Goes to the load commands, which run the open dialog; the three runners below are kept in the
// window itself.
void TfrmRawTracereader::setOpenDialogRunner(OpenDialogRunner runner)
{
    m_loadCommands->setOpenDialogRunner(std::move(runner));
}

void TfrmRawTracereader::setPrinterList(PrinterList printers)
{
    m_printers = std::move(printers);
}

// The runner is called inside inPrintColours, so the chart is already in black when it starts.
void TfrmRawTracereader::setPreviewRunner(PreviewRunner preview)
{
    m_preview = std::move(preview);
}

void TfrmRawTracereader::setPictureDialogRunner(PictureDialogRunner dialog)
{
    m_pictureDialog = std::move(dialog);
}

void TfrmRawTracereader::btnOpenRawDataClick()
{
    m_loadCommands->open();
}

void TfrmRawTracereader::btnRefreshListClick()
{
    m_loadCommands->refresh();
}

void TfrmRawTracereader::lvRawDataColumnClick(int column)
{
    m_loadCommands->columnClick(column);
}

void TfrmRawTracereader::btnViewChartClick()
{
    m_loadCommands->view();
}

// The printer is checked before any colour changes, so the message appears while the chart still
// has its screen colours.
void TfrmRawTracereader::btnPrintRawDataClick()
{
    if (!CheckPrinter())
        return;
    inPrintColours(m_preview);
}

void TfrmRawTracereader::SaveChartAs1Click()
{
    // The dialog runs first, in screen colours, and is given the chart's present size. An empty
    // result means there is nothing to write.
    const std::optional<ChartPictureRequest> request = m_pictureDialog(this, m_chart->size());
    if (request)
        inPrintColours([this, &request] { writeChartPicture(*m_chart, *request); });
}

// Runs the work with the chart's foreground in black under a wait cursor. The restorer is set up
// before the colours change, so a failure halfway through the change is undone too. It sets white
// outright and does not remember earlier colours. Override cursors form a stack, so the one set
// here needs its matching restore.
void TfrmRawTracereader::inPrintColours(const std::function<void()> &work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Screen colours and the normal cursor come back however the work ends.
    common::ScopeExit restorer([this] {
        SetChartForeColour(Qt::white);
        QApplication::restoreOverrideCursor();
    });
    SetChartForeColour(Qt::black);
    work();
}

// Asks m_printers afresh at each call, so the answer follows the list as it is now. The message is
// shown here, and the caller just has to stop on false.
bool TfrmRawTracereader::CheckPrinter()
{
    // Whether any printer is installed; which one is the default does not matter.
    if (!m_printers().isEmpty())
        return true;
    common::showError(QStringLiteral("Printer"), QStringLiteral("There is no default printer currently selected"), this);
    return false;
}

void TfrmRawTracereader::SetChartForeColour(const QColor &colour)
{
    for (ForegroundSetting setting : kForegroundSettings)
        m_chart->setForegroundColour(setting, colour);
}

// Created at first use and then kept, so every preview works on the same QPrinter and finds the
// settings earlier ones left on it.
QPrinter &TfrmRawTracereader::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);   // see drawChartOnPaper
    return *m_printer;
}

// The default preview runner. exec returns when the preview is closed, and until then the chart
// stays in print colours; m_printLayout belongs to the window and so outlasts the preview.
void TfrmRawTracereader::showPreview()
{
    ChartPreviewer preview(*m_chart, printer(), m_printLayout, this);
    preview.exec();
}

void TfrmRawTracereader::btnConfigureGraphClick()
{
    // The flag goes in by reference: the dialog starts from it, and OK may change it for later
    // scrolling.
    EditGraphSettings(*m_chart, m_checkLimits);
}

void TfrmRawTracereader::btnClearClick()
{
    m_chart->clearSeries();
}

void TfrmRawTracereader::btnUndoClick()
{
    m_chart->undoCommand();
}

// Serves all four directions in spite of its name. The model turns the tag into a horizontal and a
// vertical offset, and ScrollChart applies them.
void TfrmRawTracereader::btnLeftClick(int tag)
{
    const ScrollOffsets offsets = m_chart->model().scrollOffsetsForTag(tag);
    ScrollChart(offsets.horizontal, offsets.vertical);
}

void TfrmRawTracereader::ScrollChart(double horizontal, double vertical)
{
    m_chart->scrollAxes(horizontal, vertical, m_checkLimits);
    // After a scroll from a button or the menu, the arrow, zoom and undo keys go to the chart.
    m_chart->setFocus();
}

void TfrmRawTracereader::btnZoomInClick()
{
    zoomBy(kZoomInPercent);
}

void TfrmRawTracereader::btnZoomOutClick()
{
    zoomBy(kZoomOutPercent);
}

void TfrmRawTracereader::zoomBy(double percent)
{
    // No second zoom while the animation of this one runs.
    m_btnZoomIn->setEnabled(false);
    m_btnZoomOut->setEnabled(false);
    // Set up before the zoom starts, so both buttons come back even when zoomByPercent ends with
    // an error.
    common::ScopeExit enableAgain([this] {
        m_btnZoomIn->setEnabled(true);
        m_btnZoomOut->setEnabled(true);
    });
    m_chart->zoomByPercent(percent);
}

void TfrmRawTracereader::btnExitClick()
{
    // Ends the event loop; a load running now finishes first, since its
    // event servicing returns into it.
    QCoreApplication::exit(0);
}

// The focus button passes the focus straight on, so the chart ends up with it and shows its
// border.
void TfrmRawTracereader::btnRawDataChartEnter()
{
    m_chart->setFocus();
    m_chart->setFocusBorderVisible(true);
}

void TfrmRawTracereader::RawDataChartClick()
{
    m_chart->setFocus();
    m_chart->setFocusBorderVisible(true);
}

// Reached with Tab from the chart. The button keeps the focus, and the next Tab goes on to the
// file list.
void TfrmRawTracereader::LoseFocusEnter()
{
    m_chart->setFocusBorderVisible(false);
}

// Needed besides LoseFocusEnter, because a mouse click can move the focus to the list without
// passing the LoseFocus button.
void TfrmRawTracereader::lvRawDataEnter()
{
    m_chart->setFocusBorderVisible(false);
}

// Brings the window to the front from a minimized, hidden or covered state. Just the minimized bit
// is cleared, so a window that was maximized before comes back maximized. activateWindow is a
// request that the system may decline.
void TfrmRawTracereader::comeBack()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
