/*
 * Runs the real editor window on a temporary installation and checks what the operator sees and
 * what reaches Key.ini. The first tests look at the window as created, the next ones work its
 * pages with keys, mouse, timer and files, and the last ones move a set-up record through the
 * controls without a file. Messages and beeps collect in the fixture's recording sink for the
 * length of a test, so counts include earlier steps. Use boxes are corrected by a timer, so tests
 * shorten its interval and wait for the result. Modal dialogs need their answer queued before the
 * call that opens them.
 */
#include "ArrivingText.h"
#include "EditorTestSupport.h"
#include "FailingWrites.h"
#include "ModalAnswer.h"
#include "RealKeys.h"

#include "ui/BoardSetupGrid.h"
#include "ui/ChannelSpinEdit.h"
#include "ui/InstrumentPictures.h"
#include "ui/RigsheetResources.h"
#include "ui/SectionListBox.h"
#include "ui/SetupRecordBinding.h"
#include "ui/TAddBoardForm.h"
#include "ui/TfrmSwb.h"
#include "ui/UseOptionsGroup.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace rigsheet;
using namespace rigsheet::test;

namespace {

// Keeps the list's order, so comparing the result checks order and number of entries as well as
// their texts.
QStringList entries(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// Adds nothing to the fixture: these tests open the window themselves and look at it before
// anything has been entered.
class RigsheetEditorWindow : public EditorFixture
{
};

TEST_F(RigsheetEditorWindow, FixedSizeWindowWithMinimiseOnly)
{
    const auto window = openEditor();
    EXPECT_EQ(window->objectName(), "FormRigsheet");
    EXPECT_EQ(window->windowTitle(), "QVO Instrument Specification");
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The centre of a rectangle is rounded to whole pixels, so the two centres may differ
    // slightly. The Manhattan length adds both directions: one pixel off in each gives 2 and still
    // passes.
    EXPECT_LE((window->geometry().center() - screenCentre).manhattanLength(), 2);
}

TEST_F(RigsheetEditorWindow, ToolBarHasFourGroupsOfPictureButtonsWithTheirHints)
{
    const auto window = openEditor();
    const auto *toolBar = window->findChild<QToolBar *>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // Buttons left to right, "|" for a group boundary, each with its hint.
    QStringList layout;
    for (QAction *action : toolBar->actions()) {
        // Separators are actions without a tool button, so they are noted and skipped before the
        // cast below, which would give null for them.
        if (action->isSeparator()) {
            layout.append("|");
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        layout.append(button->objectName() + ":" + button->toolTip());
    }
    // Three boundaries make four groups. The last three buttons have no hint, which leaves their
    // entries ending in the colon.
    EXPECT_EQ(layout, QStringList({"tbtnExit:Exit", "|", "tbtnLoad:Load Key File", "tbtnSave:Save Key File", "|",
                                   "tbtnAddBoard:Add Board", "|", "tbtnViewSW:", "tbtnLoadOther:",
                                   "tbtnSaveOther:"}));
}

TEST_F(RigsheetEditorWindow, PagesAndUseGroupAsCreated)
{
    const auto window = openEditor();
    // The test compares positions further down, and Qt settles the places of laid-out widgets when
    // the window is shown.
    window->show();

    auto *tabs = child<QTabWidget>(window.get(), "pctInstrument");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const QStringList expectedTabs = {"Instrument 1", "Instrument 2", "Computer Boards"};
    const QStringList expectedPages = {"tshInstrument1", "tshInstrument2", "tshBoards"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabText(i), expectedTabs[i]);
        EXPECT_EQ(tabs->widget(i)->objectName(), expectedPages[i]);
    }

    // The "Use" boxes top to bottom, "Low" level with "Modbus Vaporig"; all clear.
    auto *group = child<QGroupBox>(window.get(), "gbAllowed");
    EXPECT_EQ(group->title(), "Use");
    QList<QCheckBox *> boxes = group->findChildren<QCheckBox *>();
    auto *low = child<QCheckBox>(window.get(), "cbLowVaporig");
    auto *vaporig = child<QCheckBox>(window.get(), "cbMbusVaporig");
    EXPECT_EQ(low->text(), "Low");
    EXPECT_EQ(low->y(), vaporig->y());
    EXPECT_GT(low->x(), vaporig->x());
    // "Low" has the same y as "Modbus Vaporig", so a sort by y could put the two in either order.
    // It is checked on its own above and taken out, which leaves one box to a level.
    boxes.removeOne(low);
    std::sort(boxes.begin(), boxes.end(), [](QCheckBox *a, QCheckBox *b) { return a->y() < b->y(); });
    QStringList captions;
    for (QCheckBox *box : boxes) {
        captions.append(box->text());
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(captions, QStringList({"Instrument 1", "Instrument 2", "Computer Boards", "PLC Modbus Link",
                                     "OPC Client", "OPC Server", "Modbus Vaporig", "Modbus SW Box",
                                     "Modbus Conditioner", "Modbus ECooler", "Modbus Probe", "Dilution Gas MFC",
                                     "Diluted Sample MFM", "Rotary Gas Meter", "Vent Cracker",
                                     "Heater Pressure Regulator", "LHA", "Oxygen Monitor"}));
    auto *comLabel = child<QLabel>(window.get(), "Label3");
    auto *o2Port = child<QComboBox>(window.get(), "cbO2Port");
    EXPECT_EQ(comLabel->text(), "COM");
    EXPECT_GT(o2Port->y(), boxes.last()->y());
}

TEST_F(RigsheetEditorWindow, ListsAreFilledFromTheTypesSwbIniAndTheProbedPorts)
{
    const auto window = openEditor();
    const QStringList types = {"Model-01", "Model-02", "Model-03", "Model-04", "Model-05", "Model-06", "Model-07",
                               "Model-08", "Model-09", "Model-10", "Model-11", "Model-12", "Model-13", "Model-14"};
    for (const char *page : {"1", "2"}) {
        SCOPED_TRACE(page);
        // The controls of both pages share their names up to the final digit, so "cbType" with
        // page "2" gives "cbType2". The temporary byte array lives until the end of the full
        // expression, long enough for the lookup that uses its characters.
        auto name = [page](const char *stem) { return QByteArray(stem) + page; };
        auto *type = child<QComboBox>(window.get(), name("cbType"));
        auto *port = child<QComboBox>(window.get(), name("cbPort"));
        auto *configuration = child<QComboBox>(window.get(), name("cbConfig"));
        auto *dsr = child<QComboBox>(window.get(), name("cbDSR"));
        EXPECT_EQ(entries(type), types);
        // Index -1 means that nothing is chosen. Type and configuration start this way and have to
        // be picked by the operator, while port, time-out, channels and DSR start with usable
        // values.
        EXPECT_EQ(type->currentIndex(), -1);
        // "Spare" is listed although its section has no size key: a heading in swb.ini is enough
        // to be offered.
        EXPECT_EQ(entries(configuration), QStringList({"Stack 4", "Stack 3", "Spare", "Process 9"}));
        EXPECT_EQ(configuration->currentIndex(), -1);
        // These are the two ports that the fixture's SetUp provides, as the window's probe found
        // them.
        EXPECT_EQ(entries(port), QStringList({"1", "34"}));
        EXPECT_EQ(port->currentText(), "1");
        EXPECT_EQ(entries(dsr), QStringList({"Yes", "No"}));
        // A fresh page starts with "Yes". Loading a section without a DSR key gives "No" instead,
        // as the load test below checks.
        EXPECT_EQ(dsr->currentText(), "Yes");
        EXPECT_EQ(child<QLineEdit>(window.get(), name("ebTimeout"))->text(), "1");
        EXPECT_EQ(child<QLineEdit>(window.get(), name("ebName"))->text(), "");
        EXPECT_EQ(child<ChannelSpinEdit>(window.get(), name("ebChannels"))->value(), "1");
        EXPECT_TRUE(child<QLabel>(window.get(), name("Image"))->pixmap().isNull());
    }
    auto *o2Port = child<QComboBox>(window.get(), "cbO2Port");
    EXPECT_EQ(entries(o2Port), QStringList({"1", "34"}));
    // Unlike the port lists of the instrument pages, this one does not preselect its first entry.
    EXPECT_EQ(o2Port->currentIndex(), -1);
}

TEST_F(RigsheetEditorWindow, BoardPageHasTheHeadingsAndAHiddenCountOfZero)
{
    const auto window = openEditor();
    auto *grid = child<BoardSetupGrid>(window.get(), "sgBoardSetup");
    ASSERT_EQ(grid->columnCount(), 4);
    QStringList headings;
    for (int column = 0; column < 4; ++column)
        headings.append(grid->horizontalHeaderItem(column)->text());
    EXPECT_EQ(headings, QStringList({"Board No", "Type", "Base Address", "No of Channels"}));
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    // Holds for the full login used here. After a wrong login the cells can be edited, which the
    // boards tests cover.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    auto *count = child<QLineEdit>(window.get(), "ebBoardCount");
    EXPECT_EQ(count->text(), "0");
    // The window has not been shown, so isVisible() would be false for the other controls too.
    // isHidden() tells that this one was hidden explicitly.
    EXPECT_TRUE(count->isHidden());
}

} // namespace

namespace {

// One instrument on port 34, Model-05, two channels of "Stack 4"; boards.
const QByteArray keyFile = "[Use]\r\n"
                           "Instrument1=1\r\n"
                           "Instrument2=0\r\n"
                           "ComputerBoards=1\r\n"
                           "OxygenMonitor=1\r\n"
                           "MBusVaporig=1\r\n"
                           "[Instrument1]\r\n"
                           "Type=Model-05\r\n"
                           "Name=Stack Line A\r\n"
                           "ComPort=34\r\n"
                           "Channels=2\r\n"
                           "TimeOut=5\r\n"
                           "Configuration=Stack 4\r\n"
                           "DSR=0\r\n"
                           "[ComputerBoards]\r\n"
                           "Board#0=0,QVO-RELAY24,500,24\r\n"
                           "Board#1=1,PCI-7230,300,16\r\n"
                           "[OxygenMonitor]\r\n"
                           "ComPort=1\r\n"
                           "[Vaporig]\r\n"
                           "LowLevel=1\r\n";

// Opens the window before the test body runs. A test that needs a set-up file therefore writes it
// afterwards and loads it with bbLoadClick.
class RigsheetEditorPages : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first: creating the window reads the swb.ini and login.ini written
        // there and probes the ports added there.
        EditorFixture::SetUp();
        window = openEditor();
    }

    QComboBox *list(const char *name) const { return child<QComboBox>(window.get(), name); }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(window.get(), name); }
    QCheckBox *box(const char *name) const { return child<QCheckBox>(window.get(), name); }
    ChannelSpinEdit *channels(const char *name) const { return child<ChannelSpinEdit>(window.get(), name); }
    // Page 1's time-out with the focus, in the shown, active window; nullptr
    // when the window does not become active.
    QLineEdit *focusedTimeOut()
    {
        window->show();
        window->activateWindow();
        // Qt gives a widget the keyboard focus only in the active window. Without this wait, tests
        // that depend on entering or leaving the field would fail for reasons of the desktop, so
        // callers check for nullptr.
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        edit("ebTimeout1")->setFocus();
        return edit("ebTimeout1");
    }
    // Pictures are compared as QImage, which compares by content where QPixmap has no such
    // comparison. A label without a picture gives a null image.
    QImage picture(const char *name) const { return child<QLabel>(window.get(), name)->pixmap().toImage(); }

    // Enters just the three fields that have no starting value. Port, time-out, channels and DSR
    // are preset, so the page is complete afterwards.
    void fillPage1()
    {
        chooseEntry(list("cbType1"), "Model-02");
        QTest::keyClicks(edit("ebName1"), "Line A");
        chooseEntry(list("cbConfig1"), "Stack 4");
    }

    // Declared in the derived class, so it is destroyed before the base's folder, ports and
    // message sink, which the window may use until its end.
    std::unique_ptr<TFormRigsheet> window;
};

TEST_F(RigsheetEditorPages, ChoosingATypeShowsItsPicture)
{
    const QSize size(254, 186);
    auto drawing = [size](const char *name) { return rigsheetInstrumentDrawing(name, size).toImage(); };

    chooseEntry(list("cbType1"), "Model-08");
    EXPECT_EQ(picture("Image1").size(), size);
    EXPECT_EQ(picture("Image1"), drawing("MODELPIC08"));
    chooseEntry(list("cbType1"), "Model-09");   // shares the Model-08 picture
    EXPECT_EQ(picture("Image1"), drawing("MODELPIC08"));
    // Fourteen types share thirteen pictures: Model-09 uses the picture of Model-08, and Model-14
    // ends at number 13.
    chooseEntry(list("cbType1"), "Model-14");
    EXPECT_EQ(picture("Image1"), drawing("MODELPIC13"));
    chooseEntry(list("cbType2"), "Model-01");
    EXPECT_EQ(picture("Image2"), drawing("MODELPIC01"));
    // Choosing a type on page 2 must leave the picture of page 1 alone.
    EXPECT_EQ(picture("Image1"), drawing("MODELPIC13"));
}

TEST_F(RigsheetEditorPages, TheThirteenPicturesTellTheTypesApart)
{
    const InstrumentPictures pictures = InstrumentPictures::load();
    QList<QImage> seen;
    for (int n = 1; n <= 13; ++n) {
        // The number is padded to two digits, so 1 asks for MODELPIC01 and 13 for MODELPIC13.
        const QImage image = pictures.picture(QStringLiteral("MODELPIC%1").arg(n, 2, 10, QLatin1Char('0'))).toImage();
        EXPECT_EQ(image.size(), QSize(254, 186)) << n;
        // The comparison is by content and runs against the pictures collected so far, so two
        // names leading to the same drawing fail here.
        EXPECT_FALSE(seen.contains(image)) << n;
        seen.append(image);
    }
}

// A configuration's size bounds the channel count: 1 to size - 1.
TEST_F(RigsheetEditorPages, ConfigurationLimitsTheChannelCount)
{
    ChannelSpinEdit *count = channels("ebChannels1");
    chooseEntry(list("cbConfig1"), "Stack 4");   // size 5
    // Three presses take the count from 1 to 4. The other three must do nothing, which shows that
    // it stops at the limit rather than merely arriving there.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->value(), "4");
    chooseEntry(list("cbConfig1"), "Stack 3");   // size 4: 4 comes down to 3
    EXPECT_EQ(count->value(), "3");
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(count, Qt::Key_Down);
    EXPECT_EQ(count->value(), "1");
    // The size is hexadecimal: 0x0A is 10, so the limit is 9. Eight of the twelve presses are
    // needed to get there from 1.
    chooseEntry(list("cbConfig1"), "Process 9");   // size 0x0A
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->value(), "9");
    chooseEntry(list("cbConfig1"), "Spare");   // no size key: the count is 1, and stays
    EXPECT_EQ(count->value(), "1");
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->value(), "1");
    EXPECT_EQ(channels("ebChannels2")->value(), "1");   // the other page is untouched

    // Nothing can be typed into the count, neither by typing nor by the
    // editing keys of a real keyboard; its arrow keys still step.
    using namespace common::test;
    // Raises the limit to 9 first, so that 7 would be an allowed count. If the value stays at 1,
    // it is because typing was refused and not because the limit cut it down.
    chooseEntry(list("cbConfig1"), "Process 9");
    QTest::keyClicks(count, "7");
    QTest::keyClick(count, Qt::Key_Backspace);
    EXPECT_EQ(count->value(), "1");
    // With a valid count on the clipboard, a Ctrl+V that got through would show as 7.
    QApplication::clipboard()->setText("7");
    for (const RealKey &key : {deleteKey, backspaceKey, ctrlA, ctrlX, ctrlV, typed('7')})
        press(count, key);
    EXPECT_EQ(count->value(), "1");
    press(count, RealKey{Qt::Key_Up, Qt::NoModifier, QString()});
    EXPECT_EQ(count->value(), "2");
}

TEST_F(RigsheetEditorPages, TimeOutTakesDigitsOnlyAndIsNeverLeftEmpty)
{
    QLineEdit *timeOut = focusedTimeOut();
    ASSERT_NE(timeOut, nullptr);
    // Puts the cursor behind the preset "1", so accepted digits are appended to it.
    timeOut->end(false);

    // Six characters arrive: 2 and 5 are taken, giving "125", while the letter, the minus sign,
    // the blank and the full stop are refused with one beep each.
    QTest::keyClicks(timeOut, "2a-5 .");
    EXPECT_EQ(timeOut->text(), "125");
    EXPECT_EQ(messages.beeps(), 4);
    QTest::keyClick(timeOut, Qt::Key_Backspace);
    EXPECT_EQ(timeOut->text(), "12");

    // Emptying the field from code is accepted for the moment. Leaving it with Tab puts "1" back,
    // silently: the beep count stays at 4.
    timeOut->clear();
    QTest::keyClick(timeOut, Qt::Key_Tab);
    EXPECT_FALSE(timeOut->hasFocus());
    EXPECT_EQ(timeOut->text(), "1");
    EXPECT_EQ(messages.beeps(), 4);
}

// The keys as an X11 keyboard sends them: editing keys carry control
// characters, which the digit filter must leave to the edit.
TEST_F(RigsheetEditorPages, TimeOutEditingKeysOfARealKeyboardReachTheField)
{
    using namespace common::test;
    QLineEdit *timeOut = focusedTimeOut();
    ASSERT_NE(timeOut, nullptr);
    timeOut->setText("123");

    // From the front, Delete has a character to remove, so an ignored key shows up as an unchanged
    // "123".
    timeOut->setCursorPosition(0);
    press(timeOut, deleteKey);   // before "1" of "123"
    EXPECT_EQ(timeOut->text(), "23");
    press(timeOut, ctrlA);
    press(timeOut, typed('5'));
    EXPECT_EQ(timeOut->text(), "5");
    typeText(timeOut, "67");
    press(timeOut, backspaceKey);
    EXPECT_EQ(timeOut->text(), "56");
    press(timeOut, ctrlA);
    press(timeOut, ctrlX);
    EXPECT_EQ(timeOut->text(), "");
    // Undo restores what Ctrl+X removed, which shows that the filter leaves the edit's undo
    // history usable.
    press(timeOut, ctrlZ);
    EXPECT_EQ(timeOut->text(), "56");
    press(timeOut, ctrlA);
    press(timeOut, ctrlC);
    // The text is still selected after the copy. Home drops the selection and goes to the front,
    // so the paste inserts "56" before "56" instead of replacing it.
    press(timeOut, homeKey);
    press(timeOut, ctrlV);
    EXPECT_EQ(timeOut->text(), "5656");
    EXPECT_EQ(messages.beeps(), 0);
    // A plain letter is still refused with a beep, so the keys above passed because they are
    // editing keys and not because the filter was off.
    press(timeOut, typed('x'));
    EXPECT_EQ(timeOut->text(), "5656");
    EXPECT_EQ(messages.beeps(), 1);
}

// The digits rule judges the text that results, however it arrives.
TEST_F(RigsheetEditorPages, TimeOutTakesDigitsOnlyHoweverTheTextArrives)
{
    using namespace common::test;
    QLineEdit *timeOut = focusedTimeOut();
    ASSERT_NE(timeOut, nullptr);
    for (const Arrival how : kArrivals) {
        SCOPED_TRACE(nameOf(how));
        // Letters, the euro sign, a superscript two, which Unicode treats as a number but not as a
        // decimal digit, and a digit followed by a blank, which is refused as a whole when it
        // arrives in one piece.
        for (const char *refused : {"abc", "\u20ac", "\u00b2", "3 "}) {
            timeOut->setText("12");
            timeOut->end(false);
            // The sink's count runs on through the loops, so it is read anew for each text. One
            // text may cause several beeps, hence the check for more rather than for an exact
            // number.
            const int beeps = messages.beeps();
            bring(timeOut, how, QString::fromUtf8(refused));
            // Typed key by key (AltGr), the digit goes in and the blank is refused.
            const bool digitTyped = how == Arrival::AltGr && refused[0] == '3';
            EXPECT_EQ(timeOut->text(), digitTyped ? "123" : "12") << refused;
            EXPECT_GT(messages.beeps(), beeps) << refused;
        }
        // The counter-check: the same way of arriving must let digits in, otherwise the refusals
        // above would prove nothing.
        timeOut->clear();
        bring(timeOut, how, "34");
        EXPECT_EQ(timeOut->text(), "34");
    }
}

TEST_F(RigsheetEditorPages, UseBoxesFollowTheirPagesWithinATick)
{
    // Must come before the waits below: at the normal interval of 1000 ms, letTimerTick's 60 ms
    // would pass without a tick.
    quickenDetailsCheck(*window);
    EXPECT_TRUE(window->detailsCheckTimer()->isActive());

    // Ticking Instrument 1 while its page lacks a name: message, then cleared.
    fillPage1();
    // The name is now the single gap in the page, so it alone decides what happens to the box.
    edit("ebName1")->clear();
    // Lets the box settle at clear. Had a tick set it while the page was complete, the click below
    // would clear it instead of ticking it.
    letTimerTick();
    QTest::mouseClick(box("cbInstrument1"), Qt::LeftButton);
    EXPECT_EQ(informationTexts(), QStringList{"Please fill all fields in the relevant tab and try again"});
    // The message came with the click, but the box is cleared by a later tick, so this has to
    // wait. The 2000 ms are an upper bound: the wait ends as soon as the box changes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box("cbInstrument1")->isChecked(); }, 2000));

    // Filling in the name ticks it again; clearing it by hand is undone.
    QTest::keyClicks(edit("ebName1"), "Line A");
    EXPECT_TRUE(QTest::qWaitFor([&] { return box("cbInstrument1")->isChecked(); }, 2000));
    QTest::mouseClick(box("cbInstrument1"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box("cbInstrument1")->isChecked(); }, 2000));
    EXPECT_FALSE(box("cbInstrument2")->isChecked());
    EXPECT_FALSE(box("cbBoards")->isChecked());

    // The box of an empty page or of no boards cannot be ticked for long.
    QTest::mouseClick(box("cbBoards"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box("cbBoards")->isChecked(); }, 2000));
    // One message from the click on "Instrument 1" and one from the click on "Computer Boards".
    // Clearing a box by hand gave none.
    EXPECT_EQ(informationTexts().size(), 2);
}

TEST_F(RigsheetEditorPages, LoadFillsThePagesWithoutMessagesAndRunsThePageSteps)
{
    quickenDetailsCheck(*window);
    // Any type other than the file's Model-05 would do: its picture has to differ from the one the
    // load brings up.
    chooseEntry(list("cbType1"), "Model-12");
    const QImage before = picture("Image1");
    // Instrument 2 is ticked by the file, but its page is empty: no message.
    writeFile("Key.ini", QByteArray(keyFile).replace("Instrument2=0", "Instrument2=1") + "[Instrument2]\r\n");
    window->bbLoadClick();
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(window->detailsCheckTimer()->isActive());
    // The box still has the value from the file at this point, since the timer has not yet had its
    // turn. It is cleared at the end of the test.
    EXPECT_TRUE(box("cbInstrument2")->isChecked());
    EXPECT_TRUE(box("cbLowVaporig")->isChecked());
    EXPECT_TRUE(box("cbOxygenMon")->isChecked());
    EXPECT_EQ(list("cbO2Port")->currentText(), "1");

    EXPECT_EQ(list("cbType1")->currentText(), "Model-05");
    EXPECT_EQ(edit("ebName1")->text(), "Stack Line A");
    EXPECT_EQ(list("cbPort1")->currentText(), "34");
    EXPECT_EQ(edit("ebTimeout1")->text(), "5");
    EXPECT_EQ(list("cbDSR1")->currentText(), "No");
    EXPECT_NE(picture("Image1"), before);
    // The configuration step ran: the count now stops at 4.
    ChannelSpinEdit *count = channels("ebChannels1");
    EXPECT_EQ(count->value(), "2");
    // Two of the five presses take the loaded 2 up to 4, the limit of "Stack 4" with size 5.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->value(), "4");

    // Instrument 2 from a section without keys: defaults, and "0" channels stays "0".
    EXPECT_EQ(list("cbType2")->currentIndex(), -1);
    // The section has no port, so the page shows the first port of the list.
    EXPECT_EQ(list("cbPort2")->currentText(), "1");
    EXPECT_EQ(channels("ebChannels2")->value(), "0");
    EXPECT_EQ(edit("ebTimeout2")->text(), "1");
    EXPECT_EQ(list("cbDSR2")->currentText(), "No");
    EXPECT_TRUE(picture("Image2").isNull());

    auto *grid = child<BoardSetupGrid>(window.get(), "sgBoardSetup");
    EXPECT_EQ(grid->item(1, 1)->text(), "PCI-7230");
    EXPECT_EQ(edit("ebBoardCount")->text(), "2");

    // The timer then clears Instrument 2, whose page is incomplete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box("cbInstrument2")->isChecked(); }, 2000));
    EXPECT_TRUE(box("cbInstrument1")->isChecked());
    EXPECT_TRUE(box("cbBoards")->isChecked());
    // The timer clears a box without a word. The message about missing fields belongs to a click
    // by the operator.
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Instrument 2 on COM 2, which this PC lacks: changing another field and
// saving keeps the instrument and its port, also on a PC with no port at all.
TEST_F(RigsheetEditorPages, AnInstrumentOnAPortThisPcLacksStaysInUse)
{
    // Works on a copy of the shared file text: the replacement changes the copy, and the second
    // section is appended to it.
    const QByteArray file = QByteArray(keyFile).replace("Instrument2=0", "Instrument2=1") +
                            "[Instrument2]\r\nType=Model-01\r\nName=Process\r\nComPort=2\r\nChannels=3\r\n"
                            "TimeOut=10\r\nConfiguration=Stack 4\r\nDSR=1\r\n";
    DeviceFolder noPorts;
    for (const bool withPorts : {true, false}) {
        SCOPED_TRACE(withPorts ? "ports 1 and 34" : "no port at all");
        // Written again in each pass, because the first pass saves its changed name over it.
        writeFile("Key.ini", file);
        std::unique_ptr<TFormRigsheet> editor;
        if (withPorts) {
            // The first pass takes over the window that SetUp opened. `window` is empty from here
            // on and must not be used in the rest of the test.
            editor = std::move(window);
        } else {
            EditorEnvironment bare = environment();
            bare.portDevices = noPorts.devices();
#ifdef Q_OS_WIN
            bare.portOpener = noPorts.opener();
#endif
            // The login dialog appears while the constructor runs, so the answer has to be in
            // place before it. openEditor cannot be used, as it builds the window with the
            // fixture's own ports.
            answerLoginDialog(rightLogin);
            editor = std::make_unique<TFormRigsheet>(bare);
        }
        quickenDetailsCheck(*editor);
        editor->bbLoadClick();
        auto *port2 = child<QComboBox>(editor.get(), "cbPort2");
        // The addition is for display: the list shows "2 (not present)", while the saved file must
        // read ComPort=2.
        EXPECT_EQ(port2->currentText(), "2 (not present)");
        auto *name = child<QLineEdit>(editor.get(), "ebName2");
        name->selectAll();
        QTest::keyClicks(name, "Process B");
        // Gives the timer several ticks in which it would clear the box if a port missing from
        // this PC counted as an unfilled field.
        letTimerTick();
        EXPECT_TRUE(child<QCheckBox>(editor.get(), "cbInstrument2")->isChecked());
        // Port 34 exists in the first pass and is missing in the second, so this instrument is
        // tested both ways as well.
        EXPECT_TRUE(child<QCheckBox>(editor.get(), "cbInstrument1")->isChecked()) << "COM 34";
        editor->bbSaveClick();
        EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().value(0).text.toStdString();
        const QByteArray saved = readFile("Key.ini");
        EXPECT_TRUE(saved.contains("Instrument2=1\r\n")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("[Instrument2]\r\nType=Model-01\r\nName=Process B\r\nComPort=2\r\n"))
            << saved.toStdString();
        EXPECT_TRUE(saved.contains("Name=Stack Line A\r\nComPort=34\r\n")) << saved.toStdString();
    }
}

TEST_F(RigsheetEditorPages, TypeMissingFromTheListKeepsThePictureShown)
{
    chooseEntry(list("cbType1"), "Model-03");
    const QImage shown = picture("Image1");
    // Model-99 is not among the fourteen types, so the list has no entry to select for it.
    writeFile("Key.ini", QByteArray(keyFile).replace("Type=Model-05", "Type=Model-99"));
    window->bbLoadClick();
    EXPECT_EQ(list("cbType1")->currentIndex(), -1);
    EXPECT_EQ(picture("Image1"), shown);
}

TEST_F(RigsheetEditorPages, LoadOfAMissingFileChangesNothingButTheFlag)
{
    quickenDetailsCheck(*window);
    fillPage1();
    // Stopped by hand so that the check below can tell whether a load without a file starts the
    // timer again.
    window->detailsCheckTimer()->stop();
    // SetUp writes no Key.ini, so the file this load looks for does not exist.
    window->bbLoadClick();
    EXPECT_EQ(informationTexts(), QStringList{"The Key file does not exists"});
    EXPECT_FALSE(window->session().fileFound());
    EXPECT_FALSE(window->detailsCheckTimer()->isActive());   // the timer keeps its state
    EXPECT_EQ(edit("ebName1")->text(), "Line A");
}

TEST_F(RigsheetEditorPages, ClosingTheWindowStopsTheTimer)
{
    window->show();
    EXPECT_TRUE(window->detailsCheckTimer()->isActive());
    QTest::mouseClick(child<QToolButton>(window.get(), "tbtnExit"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->detailsCheckTimer()->isActive());
}

TEST_F(RigsheetEditorPages, AddBoardShowsTheBoardsPage)
{
    // The dialog is cancelled, so the change of page cannot come from a board having been added.
    answerModal<TAddBoardForm>([](TAddBoardForm *dialog) { dialog->reject(); });
    window->bbAddBoardClick();
    EXPECT_EQ(child<QTabWidget>(window.get(), "pctInstrument")->currentWidget()->objectName(), "tshBoards");
}

TEST_F(RigsheetEditorPages, ViewSwShowsTheDefinitionsOfTheInstallation)
{
    QString shownTitle;
    int headings = 0;
    // The zero timer fires once the viewer's own event loop runs, because tbtnViewSWClick does not
    // return until the viewer is closed. The local variables are therefore still alive when the
    // lambda writes to them.
    QTimer::singleShot(0, window.get(), [&] {
        auto *viewer = qobject_cast<TfrmSwb *>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        shownTitle = viewer->windowTitle();
        // The test swb.ini has four sections: "Stack 4", "Stack 3", "Spare" and "Process 9".
        headings = viewer->sectionList()->model()->rowCount();
        // Ends the modal loop. Without it the click below would not return.
        viewer->close();
    });
    window->tbtnViewSWClick();
    EXPECT_EQ(shownTitle, "swb");
    EXPECT_EQ(headings, 4);
}

// A file that Save wrote, loaded, two site details changed, saved again:
// the file differs only in those two values.
TEST_F(RigsheetEditorPages, RoundTripChangesOnlyWhatWasEdited)
{
    writeFile("Key.ini", keyFile);
    window->bbLoadClick();
    // The first save brings the hand-written text into the form that Save produces. That result is
    // the basis for the comparison, so differences of layout do not count as changes.
    window->bbSaveClick();
    const QByteArray saved = readFile("Key.ini");
    ASSERT_FALSE(saved.isEmpty());

    const auto second = openEditor();
    second->bbLoadClick();
    QLineEdit *name = child<QLineEdit>(second.get(), "ebName1");
    QLineEdit *timeOut = child<QLineEdit>(second.get(), "ebTimeout1");
    // Selecting the old text makes the typed digits replace it: "5" becomes "30", not "530".
    name->selectAll();
    QTest::keyClicks(name, "Stack Line B");
    timeOut->selectAll();
    QTest::keyClicks(timeOut, "30");
    second->bbSaveClick();
    EXPECT_TRUE(messages.messages().isEmpty());

    const QList<QByteArray> before = saved.split('\n');
    const QList<QByteArray> after = readFile("Key.ini").split('\n');
    // The loop below reads both lists with one index, so a different number of lines has to end
    // the test here.
    ASSERT_EQ(before.size(), after.size());
    QList<QByteArray> changed;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            changed.append(after[i].trimmed());
    }
    EXPECT_EQ(changed, QList<QByteArray>({"Name=Stack Line B", "TimeOut=30"}));
}

// Log in, load, save on a disk that takes no more: the error box says why,
// and the set-up file is as it was.
TEST_F(RigsheetEditorPages, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheFile)
{
    const bool ran = common::test::inRunsWithFailingWrites([this](common::test::FailingFolder &disk) {
        const QString keyIni = disk.filePath("Key.ini");
        {
            // The inner block closes the file before the editor reads it, so the whole content has
            // been written out by then.
            QFile file(keyIni);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(keyFile);
        }
        // The fixture's file choosers return this path, so no file dialog opens.
        chosenFile = keyIni;
        window->tbtnLoadOtherClick();
        // Set after the file has been created and loaded, so that the save is the step that fails.
        disk.failWritesBeyond(100);
        QTest::mouseClick(child<QToolButton>(window.get(), "tbtnSave"), Qt::LeftButton);
        // A single message also shows that the load before it gave none. Asserted because the next
        // lines read the first entry.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].kind, common::RecordingMessageSink::Kind::Error);
        EXPECT_EQ(messages.messages()[0].text,
                  "Unable to write to " + QDir::toNativeSeparators(keyIni) + ": " + disk.reason() + ".");
        QFile file(keyIni);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The old content must be complete: a failed save may not leave a shortened or
        // half-written file behind.
        EXPECT_EQ(file.readAll(), keyFile);
    });
    if (!ran)
        GTEST_SKIP() << "writes cannot be made to fail here";
}

TEST_F(RigsheetEditorPages, SaveOtherWritesTheChosenFileAndKeepsIt)
{
    quickenDetailsCheck(*window);
    fillPage1();
    // Waits for the timer to accept the page, so the save happens with the instrument in use.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box("cbInstrument1")->isChecked(); }, 2000));
    chosenFile = filePath("Site.ini");
    window->tbtnSaveOtherClick();
    EXPECT_TRUE(QFile::exists(filePath("Site.ini")));
    // The session moves to the chosen file, and Key.ini, which did not exist before, is not
    // created on the way.
    EXPECT_EQ(window->session().path(), filePath("Site.ini"));
    EXPECT_FALSE(QFile::exists(filePath("Key.ini")));
}

} // namespace

namespace {

// These tests pass a record and a load result straight to the window's binding, so neither the
// reading nor the writing of Key.ini takes part.
class RigsheetRecordBinding : public EditorFixture
{
};

// Every field of the record reaches its control and comes back unchanged.
TEST_F(RigsheetRecordBinding, ControlsGiveBackTheRecordTheyWereLoadedWith)
{
    const auto window = openEditor();
    SetupRecord record;
    for (const UseFlag flag : {UseFlag::Instrument2, UseFlag::ComputerBoards, UseFlag::OxygenMonitor,
                               UseFlag::OpcClient, UseFlag::MBusLHA})
        record.setUse(flag, true);
    record.lowLevel = true;
    // The channel count "0" must survive: with "Process 9" the upper limit is 9, and a count is
    // changed only when it lies above the limit.
    record.instruments[0] = {"Model-14", "Line A", "34", "0", "7", "Process 9", "No"};
    record.instruments[1] = {"", "Line B", "", "abc", "", "", ""};
    // The empty row stands between two filled ones to show that rows keep their places and are not
    // closed up.
    record.boardRows = {{"0", "QVO-RELAY24", "500", "24"}, {"", "", "", ""}, {"2", "ACRO917MB", "300", "8"}};
    record.boardCount = 3;
    record.oxygenMonitorPort = "34";

    // Marks the parts of the record as read, since the binding leaves the controls of an unread
    // part as they were.
    SetupLoadResult everything;
    everything.fileFound = true;
    everything.instrumentRead = {true, true};
    everything.boardsRead = true;
    everything.oxygenMonitorRead = true;
    window->binding().load(record, everything);

    SetupRecord expected = record;
    expected.boardRows.append(BoardRow{});   // the grid always shows four rows
    // The configuration step ran for page 2: without a configuration the
    // limit is below 1, so a count that is no number becomes 1.
    expected.instruments[1].channels = "1";
    EXPECT_EQ(window->binding().save(), expected);
    EXPECT_TRUE(messages.messages().isEmpty());
    // The loading state must have ended when load returns.
    EXPECT_FALSE(window->binding().isLoading());
}

// A Load overwrites only what it read: the rest keeps what the controls held.
TEST_F(RigsheetRecordBinding, WhatWasNotReadKeepsItsValue)
{
    const auto window = openEditor();
    auto *name2 = child<QLineEdit>(window.get(), "ebName2");
    QTest::keyClicks(name2, "Kept");
    SetupRecord record;
    record.setUse(UseFlag::Instrument1, true);
    record.instruments[0] = {"Model-01", "Read", "1", "1", "1", "Stack 4", "Yes"};
    // The record does hold a name for page 2, but `instrumentRead` is false for that page, so the
    // typed "Kept" has to win.
    record.instruments[1].name = "Not read";
    // `boardsRead` is not set below, so this 5 must not reach the count field, which stays at its
    // starting "0".
    record.boardCount = 5;
    SetupLoadResult pageOne;
    pageOne.fileFound = true;
    pageOne.instrumentRead = {true, false};
    window->binding().load(record, pageOne);
    EXPECT_EQ(child<QLineEdit>(window.get(), "ebName1")->text(), "Read");
    EXPECT_EQ(name2->text(), "Kept");
    EXPECT_EQ(child<QLineEdit>(window.get(), "ebBoardCount")->text(), "0");
}

} // namespace
