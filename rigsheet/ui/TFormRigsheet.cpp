/*
 * Builds the main window and ties its controls to the set-up file. Values travel from the file
 * through the session into a record and through the binding into the controls, and the opposite
 * way for a save. A timer keeps judging the shown values and ticks the three main option boxes to
 * match, while loads pause it. At start the password dialog decides between the full editor and a
 * restricted one, which loads the file at once and shows only the uses ticked in it.
 */
#include "ui/TFormRigsheet.h"

#include "common/ErrorHandler.h"
#include "common/OperatorMessages.h"
#include "core/ComPortProbe.h"
#include "core/SetupLists.h"
#include "ui/BoardSetupGrid.h"
#include "ui/InstrumentPage.h"
#include "ui/RigsheetResources.h"
#include "ui/SetupRecordBinding.h"
#include "ui/TAddBoardForm.h"
#include "ui/TddgPasswordDialog.h"
#include "ui/TfrmSwb.h"
#include "ui/UseOptionsGroup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace rigsheet {

namespace {

const QString fillAllFieldsMessage = QStringLiteral("Please fill all fields in the relevant tab and try again");

// These positions must match the order in which createPages adds the tabs.
constexpr int tabInstrument1 = 0;
constexpr int tabInstrument2 = 1;
constexpr int tabBoards = 2;

} // namespace

// The order of the steps matters: the binding copies pointers to controls that createPages makes,
// the handlers need the tool bar's actions and the timer, and FormCreate uses all of them. The
// window flags are listed one by one to leave out the maximize button, as the size is fixed.
TFormRigsheet::TFormRigsheet(EditorEnvironment environment, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("FormRigsheet"));
    setWindowTitle(QStringLiteral("QVO Instrument Specification"));
    setWindowIcon(rigsheetApplicationIcon());

    createToolBar();
    createPages();
    m_detailsCheckTimer = new QTimer(this);
    m_detailsCheckTimer->setObjectName(QStringLiteral("DetailsCheckTimer"));
    m_detailsCheckTimer->setInterval(detailsCheckInterval);
    m_passwordDialog = new TddgPasswordDialog(m_environment.loginSettingsPath, m_environment.programPath, this);
    m_binding = std::make_unique<SetupRecordBinding>(
        SetupRecordBinding::Controls{m_gbAllowed, m_pages, m_sgBoardSetup, m_ebBoardCount});
    connectHandlers();

    // The size is fixed before FormCreate can hide tabs or boxes, so a restricted window is as
    // large as a full one. Centring needs this final size and therefore follows.
    setFixedSize(sizeHint());
    centreOnScreen();
    FormCreate();
}

TFormRigsheet::~TFormRigsheet() = default;

void TFormRigsheet::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Tools"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(24, 24));

    // Buttons show pictures only. A button without a hint gets no action
    // text, which would otherwise show as its tool tip.
    auto button = [this](const char *name, const char *picture, const QString &hint, const QString &spoken) {
        // The tool bar makes the button widget while the action is added, so it can be fetched
        // right away. Names go on the widget; the caller keeps the action, which is what gets
        // connected and hidden.
        QAction *action = m_toolBar->addAction(rigsheetToolIcon(QLatin1String(picture)), hint);
        QWidget *widget = m_toolBar->widgetForAction(action);
        widget->setObjectName(QLatin1String(name));
        widget->setAccessibleName(spoken);
        return action;
    };
    m_tbtnExit = button("tbtnExit", "exit", QStringLiteral("Exit"), QStringLiteral("Exit"));
    m_toolBar->addSeparator();
    m_tbtnLoad = button("tbtnLoad", "load", QStringLiteral("Load Key File"), QStringLiteral("Load Key File"));
    m_tbtnSave = button("tbtnSave", "save", QStringLiteral("Save Key File"), QStringLiteral("Save Key File"));
    m_toolBar->addSeparator();
    m_tbtnAddBoard = button("tbtnAddBoard", "add-board", QStringLiteral("Add Board"), QStringLiteral("Add Board"));
    m_toolBar->addSeparator();
    // With no hint, the spoken name is the only text that tells assistive tools what these three
    // buttons do.
    m_tbtnViewSW = button("tbtnViewSW", "view-sw", QString(), QStringLiteral("View SW"));
    m_tbtnLoadOther = button("tbtnLoadOther", "load-other", QString(), QStringLiteral("Load Other"));
    m_tbtnSaveOther = button("tbtnSaveOther", "save-other", QString(), QStringLiteral("Save Other"));
}

void TFormRigsheet::createPages()
{
    auto *central = new QWidget(this);
    m_pctInstrument = new QTabWidget(central);
    m_pctInstrument->setObjectName(QStringLiteral("pctInstrument"));

    // Both pages get this callback. It uses the window's own path, so it must not outlive the
    // window; the pages, being its descendants, do not.
    auto configurationSize = [this](const QString &configuration) {
        // swb.ini is read again for every change, as it may have been edited meanwhile.
        return SwitchBoxDefinitions::read(m_environment.switchBoxPath).size(configuration);
    };
    // Pages are numbered from 1 for the operator but from 0 in the array and among the tabs: i = 1
    // gives Instrument 2 at tabInstrument2.
    for (int i = 0; i < 2; ++i) {
        m_pages[i] = new InstrumentPage(i + 1, m_pictures, configurationSize, m_pctInstrument);
        m_pages[i]->setDsrChoices(SetupLists::defaultDsrChoices());
        m_pctInstrument->addTab(m_pages[i], QStringLiteral("Instrument %1").arg(i + 1));
    }

    m_tshBoards = new QWidget(m_pctInstrument);
    m_tshBoards->setObjectName(QStringLiteral("tshBoards"));
    m_sgBoardSetup = new BoardSetupGrid(m_tshBoards);
    // This field is never shown. It carries the board count as text between the grid and the
    // binding, and starting at "0" makes a save before any load give a count of 0.
    m_ebBoardCount = new QLineEdit(QStringLiteral("0"), m_tshBoards);
    m_ebBoardCount->setObjectName(QStringLiteral("ebBoardCount"));
    m_ebBoardCount->hide();
    m_sgBoardSetup->setCountEdit(m_ebBoardCount);
    auto *boardsLayout = new QVBoxLayout(m_tshBoards);
    boardsLayout->setContentsMargins(14, 14, 14, 14);
    boardsLayout->addWidget(m_sgBoardSetup);
    boardsLayout->addStretch(1);
    m_pctInstrument->addTab(m_tshBoards, QStringLiteral("Computer Boards"));

    m_gbAllowed = new UseOptionsGroup(central);

    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_pctInstrument, 1);
    layout->addWidget(m_gbAllowed);
    setCentralWidget(central);
}

void TFormRigsheet::connectHandlers()
{
    connect(m_tbtnExit, &QAction::triggered, this, common::guard([this] { bbExitClick(); }));
    connect(m_tbtnLoad, &QAction::triggered, this, common::guard([this] { bbLoadClick(); }));
    connect(m_tbtnSave, &QAction::triggered, this, common::guard([this] { bbSaveClick(); }));
    connect(m_tbtnAddBoard, &QAction::triggered, this, common::guard([this] { bbAddBoardClick(); }));
    connect(m_tbtnViewSW, &QAction::triggered, this, common::guard([this] { tbtnViewSWClick(); }));
    connect(m_tbtnLoadOther, &QAction::triggered, this, common::guard([this] { tbtnLoadOtherClick(); }));
    connect(m_tbtnSaveOther, &QAction::triggered, this, common::guard([this] { tbtnSaveOtherClick(); }));
    // toggled, not clicked: a state set from code raises the handler too.
    for (const UseFlag flag : {UseFlag::Instrument1, UseFlag::Instrument2, UseFlag::ComputerBoards}) {
        // The box is captured with the handler because one cbClick serves all three and has to
        // know which of them changed.
        QCheckBox *box = m_gbAllowed->box(flag);
        connect(box, &QCheckBox::toggled, this, common::guard([this, box] { cbClick(box); }));
    }
    connect(m_detailsCheckTimer, &QTimer::timeout, this, common::guard([this] { DetailsCheckTimerTimer(); }));
}

void TFormRigsheet::FormCreate()
{
    // Creation runs outside the event loop's handlers: each step that can
    // fail reports through the error box, and the start goes on.
    m_pctInstrument->setCurrentIndex(tabInstrument1);
    // The path must be set before startUpDecision, whose restricted branch loads from it.
    m_session.setPath(m_environment.setupFilePath);

    common::guarded([this] { fillConfigurationLists(); });
    for (InstrumentPage *page : m_pages)
        page->setTypes(SetupLists::defaultInstrumentTypes());
    m_sgBoardSetup->setHeadings(BoardSetupGrid::defaultHeadings());
    common::guarded([this] { fillComPortLists(); });
    // Start choices can only be selected once types, configurations and ports are in the lists.
    for (InstrumentPage *page : m_pages)
        page->selectStartChoices();

    // If loading throws, the assignment does not happen and m_pictures keeps its former value.
    common::guarded([this] { m_pictures = InstrumentPictures::load(); });
    m_details = {};
    m_detailsCheckTimer->start();
    // This comes last: a load here looks its values up in the lists filled above, and restricted
    // mode has to stop the timer just started.
    startUpDecision();
}

void TFormRigsheet::fillConfigurationLists()
{
    QString swbError;
    const QStringList configurations =
        SwitchBoxDefinitions::read(m_environment.switchBoxPath, &swbError).configurationNames();
    // An error is reported without leaving the function, so the pages still receive whatever names
    // the definitions hold, even if that is none.
    if (!swbError.isEmpty())
        common::reportError(swbError);
    for (InstrumentPage *page : m_pages)
        page->setConfigurations(configurations);
}

void TFormRigsheet::fillComPortLists()
{
    QStringList ports;
    const ComPortProbe probe(*m_environment.portOpener, m_environment.portDevices);
    for (const int port : probe.presentPorts())
        ports.append(QString::number(port));
    // Both pages and the oxygen monitor offer the same ports, written as bare numbers such as "3".
    for (InstrumentPage *page : m_pages)
        page->setComPorts(ports);
    m_gbAllowed->o2PortList()->addItems(ports);
    // Qt selects the first entry when an empty list is filled; -1 takes that back, so no port
    // looks chosen before the operator or a file has chosen one.
    m_gbAllowed->o2PortList()->setCurrentIndex(-1);
}

void TFormRigsheet::startUpDecision()
{
    // A login file that cannot be believed is reported once; the start then
    // goes on in restricted mode.
    bool fullMode = false;
    common::guarded([this, &fullMode] { fullMode = m_passwordDialog->Execute(); });
    // Full mode ends here with the timer running and no file loaded; the operator loads one from
    // the tool bar.
    if (fullMode)
        return;
    m_restricted = true;
    // A file that cannot be read is reported, and restricted mode still
    // applies: a bad file must never open the full editor.
    common::guarded([this] { bbLoadClick(); });
    // A successful load starts the timer again, so it is stopped after the load and not before. A
    // later tick would replace the file's ticks, on which the restricted view is built, with the
    // results of the details check.
    m_detailsCheckTimer->stop();
    applyRestrictedMode();
    // Only a missing file clears this flag. A file that exists but cannot be read raises an error
    // and leaves it set, so the restricted window stays open.
    if (!m_session.fileFound()) {
        hide();
        m_programEnded = true;
    }
}

// This must run after the load, since the ticks decide what stays visible. With only Instrument 1
// and the computer boards ticked, the first and third tabs remain and the second disappears.
void TFormRigsheet::applyRestrictedMode()
{
    m_tbtnLoad->setVisible(false);
    m_tbtnAddBoard->setVisible(false);
    const QList<QCheckBox *> boxes = m_gbAllowed->allBoxes();
    for (QCheckBox *box : boxes)
        box->setEnabled(false);
    // A ticked use stays in view but cannot be changed; one without a tick vanishes.
    for (QCheckBox *box : boxes)
        box->setVisible(box->isChecked());

    const bool instrument1 = m_gbAllowed->box(UseFlag::Instrument1)->isChecked();
    const bool instrument2 = m_gbAllowed->box(UseFlag::Instrument2)->isChecked();
    const bool boards = m_gbAllowed->box(UseFlag::ComputerBoards)->isChecked();
    // A hidden tab is disabled too, as the tab widget's own keys (Ctrl+Tab and
    // the like) skip disabled tabs only. The page itself keeps its state.
    for (const auto &[tab, shown] : {std::pair{tabInstrument1, instrument1}, std::pair{tabInstrument2, instrument2},
                                     std::pair{tabBoards, boards}}) {
        m_pctInstrument->setTabVisible(tab, shown);
        m_pctInstrument->tabBar()->setTabEnabled(tab, shown);
    }
    if (instrument1)
        m_pages[0]->setFixedFieldsEnabled(false);
    if (instrument2)
        m_pages[1]->setFixedFieldsEnabled(false);
    if (boards)
        m_sgBoardSetup->setCellEditing(true);
    // The port list and its label are separate from the box, so they have to be hidden along with
    // it.
    if (!m_gbAllowed->box(UseFlag::OxygenMonitor)->isChecked()) {
        m_gbAllowed->o2PortList()->hide();
        m_gbAllowed->o2PortLabel()->hide();
    }
}

// Closing goes through closeEvent, so this button and the title bar's close box end the same way.
void TFormRigsheet::bbExitClick()
{
    close();
}

void TFormRigsheet::bbLoadClick()
{
    // The return type is spelled out because the session gives a plain result here, while loadWith
    // expects one that may be absent.
    loadWith([this](SetupRecord &record) -> std::optional<SetupLoadResult> {
        return m_session.load(record, m_binding->lists(), this);
    });
}

void TFormRigsheet::tbtnLoadOtherClick()
{
    // A cancelled file dialog gives nullopt, on which loadWith leaves the controls alone.
    loadWith([this](SetupRecord &record) {
        return m_session.loadOther(record, m_binding->lists(), this, m_environment.chooseFileToOpen);
    });
}

// The common course of both load commands. The record starts from what the controls show, so
// fields the file does not give keep their present values. The read runs before the timer is
// touched: if it is cancelled, finds no file or throws, the controls stay as they are and the
// checks go on.
void TFormRigsheet::loadWith(const std::function<std::optional<SetupLoadResult>(SetupRecord &)> &read)
{
    SetupRecord record = m_binding->save();
    const std::optional<SetupLoadResult> result = read(record);
    if (!result || !result->fileFound)
        return;
    m_detailsCheckTimer->stop();
    m_binding->load(record, *result);
    // Starting anew gives the loaded values a full interval before the option boxes are next set
    // from the details check.
    m_detailsCheckTimer->start();
}

void TFormRigsheet::bbSaveClick()
{
    // The result can be ignored, as the session has already shown a refusal to the operator.
    m_session.save(m_binding->save(), this);
}

void TFormRigsheet::tbtnSaveOtherClick()
{
    m_session.saveOther(m_binding->save(), this, m_environment.chooseFileToSave);
}

void TFormRigsheet::bbAddBoardClick()
{
    // The boards tab is brought forward first, so the operator sees the table while choosing. The
    // grid receives the dialog as a callback and runs it when it wants the new row.
    m_pctInstrument->setCurrentWidget(m_tshBoards);
    m_sgBoardSetup->AddBoardRow([this] { return TAddBoardForm::choose(m_environment.boardSources, this); });
}

void TFormRigsheet::tbtnViewSWClick()
{
    TfrmSwb viewer(this, m_environment.switchBoxPath);
    viewer.exec();
}

void TFormRigsheet::cbClick(QCheckBox *sender)
{
    // Only a box that becomes ticked outside a load is questioned; removing a tick needs no filled
    // fields.
    if (m_binding->isLoading() || !sender->isChecked())
        return;
    // Three boxes are connected to this handler, so a sender that is neither instrument is the
    // computer boards box. The answers come from the latest timer check, not from the controls as
    // they are now.
    bool filledIn = m_details.boardsPresent;
    if (sender == m_gbAllowed->box(UseFlag::Instrument1))
        filledIn = m_details.pageComplete[0];
    else if (sender == m_gbAllowed->box(UseFlag::Instrument2))
        filledIn = m_details.pageComplete[1];
    // The tick is not taken back here; the next timer check removes it while the details are still
    // incomplete.
    if (!filledIn)
        common::showInformation(fillAllFieldsMessage, this);
}

void TFormRigsheet::DetailsCheckTimerTimer()
{
    // The results must be stored before the boxes are set, as each change of a box calls cbClick
    // at once. When page 1 has just been completed, pageComplete[0] is already true as its box
    // gets ticked, and no message appears; the older false would raise one.
    m_details = DetailsCheck::of(m_binding->save());
    m_gbAllowed->box(UseFlag::Instrument1)->setChecked(m_details.pageComplete[0]);
    m_gbAllowed->box(UseFlag::Instrument2)->setChecked(m_details.pageComplete[1]);
    m_gbAllowed->box(UseFlag::ComputerBoards)->setChecked(m_details.boardsPresent);
}

void TFormRigsheet::closeEvent(QCloseEvent *event)
{
    // An error while closing is caught here, so the event is still accepted and the window cannot
    // become impossible to close.
    common::guarded([this] { FormClose(); });
    event->accept();
}

void TFormRigsheet::FormClose()
{
    // A closed window still exists as an object, and a running timer would go on checking its
    // controls.
    m_detailsCheckTimer->stop();
}

// The free area leaves out task bars. A window of 800 by 600 in an area of 1920 by 1040 lands at
// 560, 220; without a screen the position is left to the system.
void TFormRigsheet::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace rigsheet
