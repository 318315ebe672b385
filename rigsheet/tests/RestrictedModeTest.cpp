/*
 * Opens the editor after a login and checks what each outcome leaves usable. The right pair gives
 * the full editor with nothing loaded; a wrong or cancelled login gives restricted mode with
 * Key.ini loaded. The fixture writes that file first, openEditor() takes the answer for the login
 * dialog and returns the window, and the tests find its widgets by object name. Several then
 * change fields, save, and compare the lines of Key.ini. Messages are recorded, so a test can also
 * require that none came.
 */
#include "EditorTestSupport.h"
#include "OrdinaryUser.h"
#include "RealKeys.h"

#include "ui/BoardSetupGrid.h"
#include "ui/ChannelSpinEdit.h"
#include "PlatformSkips.h"

#include <QCheckBox>
#include <QFileDevice>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace rigsheet;
using namespace rigsheet::test;

namespace {

// Instrument 1 in use, Instrument 2 not; boards; OPC server and Modbus
// Vaporig with low level; no oxygen monitor.
const QByteArray siteFile = "[Use]\r\n"
                            "Instrument1=1\r\n"
                            "Instrument2=0\r\n"
                            "ComputerBoards=1\r\n"
                            "OPC Server=1\r\n"
                            "MBusVaporig=1\r\n"
                            "[Instrument1]\r\n"
                            "Type=Model-09\r\n"
                            "Name=Stack Line A\r\n"
                            "ComPort=1\r\n"
                            "Channels=3\r\n"
                            "TimeOut=5\r\n"
                            "Configuration=Stack 4\r\n"
                            "DSR=1\r\n"
                            "[ComputerBoards]\r\n"
                            "Board#0=0,QVO-RELAY24,500,24\r\n"
                            "[Vaporig]\r\n"
                            "LowLevel=1\r\n";

class RigsheetRestrictedMode : public EditorFixture
{
protected:
    // Key.ini has to be there before a test opens the window, since restricted mode loads it at
    // start. The base class goes first, as this override would otherwise drop its preparation.
    void SetUp() override
    {
        EditorFixture::SetUp();
        writeFile("Key.ini", siteFile);
    }

    // Finds the button as a QToolButton but returns a QWidget, which is enough for the visibility
    // checks and for mouseClick().
    static QWidget *toolButton(const TFormRigsheet &window, const char *name)
    {
        return child<QToolButton>(&window, name);
    }
};

TEST_F(RigsheetRestrictedMode, OnlyTheRightPairOpensTheFullEditor)
{
    using Close = LoginAnswer::Close;
    // The wrong rows fail by case or by an empty field. The last two hold the right pair, so the
    // way the dialog is closed must count for more than the text in it.
    const std::pair<LoginAnswer, bool> cases[] = {
        {{"sites", "246810q", Close::Ok}, false},
        {{"Sites", "246810q", Close::Ok}, true},   // user name with another case
        {{"sites", "246810Q", Close::Ok}, true},
        {{"sites", "", Close::Ok}, true},
        {{"", "", Close::Ok}, true},
        {{"sites", "246810q", Close::Escape}, true},
        {{"sites", "246810q", Close::Cancel}, true},
    };
    for (const auto &[answer, restricted] : cases) {
        SCOPED_TRACE(answer.user.toStdString() + " / " + answer.password.toStdString());
        // Cleared for each row, or the flag would still be set from the row before.
        loginAnswered = false;
        const auto window = openEditor(answer);
        // A child of a window not yet shown reports isVisible() as false, so without this the
        // check of tbtnLoad would prove nothing in restricted mode and fail in full mode.
        window->show();
        EXPECT_EQ(window->restricted(), restricted);
        EXPECT_EQ(toolButton(*window, "tbtnLoad")->isVisible(), !restricted);
        // Full mode loads nothing; restricted mode loads the set-up file.
        EXPECT_EQ(child<QLineEdit>(window.get(), "ebName1")->text(), restricted ? "Stack Line A" : "");
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RigsheetRestrictedMode, WithoutTheLoginFileNoPairOpensTheFullEditor)
{
    // The right pair is given both times. The file has to go first, as the folder made next takes
    // its name.
    QFile::remove(filePath("login.ini"));
    EXPECT_TRUE(openEditor(rightLogin)->restricted());
    ASSERT_TRUE(QDir(dir.path()).mkdir("login.ini"));
    EXPECT_TRUE(openEditor(rightLogin)->restricted());
}

// A login file others could have written, or one whose hash would take for
// ever to check, opens nothing: restricted mode, and the reason said once.
TEST_F(RigsheetRestrictedMode, LoginFileThatCannotBeBelievedGivesRestrictedModeAndSaysWhy)
{
    SKIP_ON_WINDOWS("the login file's Linux trust rule (modes, owners, links); its Windows form (owner and access "
                    "list) is tested in rigsheet_windows_tests");
    const QString file = filePath("login.ini");
    QByteArray frozen = quickLogin;
    // Changes the number of passes only, to over four billion. If the hash were computed at login,
    // this test would not come to an end.
    frozen.replace("m=8,t=1,p=1", "m=8,t=4294967295,p=1");
    // Each case pairs the step that spoils a good login file with the one message it must cause.
    // Qt's permissions have a hex digit each for owner, user, group and others, with 4 for read
    // and 2 for write, so 0x6666 is mode 0666.
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions(0x6666))); },
         "The login file " + file + " is not trusted, as other users can change it; the editor opens in "
                                    "restricted mode."},
        {[&] { writeFile("login.ini", frozen); },
         "The login file " + file + " is unusable: its password hash is not one that rigsheet-passwd writes; "
                                    "the editor opens in restricted mode."},
    };
    for (const auto &[spoil, expected] : cases) {
        SCOPED_TRACE(expected.toStdString());
        writeFile("login.ini", quickLogin);
        // 0x6444 is mode 0644. It is set for each case because rewriting a file keeps its mode:
        // after the first case the file would still be 0666, and the second would be refused for
        // that instead of its hash.
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions(0x6444)));
        spoil();
        // Leaves only what this opening reports, so the comparison below also proves that the
        // reason is said once.
        messages.clear();
        const auto window = openEditor(rightLogin);
        EXPECT_TRUE(window->restricted());
        // The refusal costs the full editor only: the program goes on and the site's file is
        // loaded as usual.
        EXPECT_FALSE(window->programEnded());
        EXPECT_EQ(messages.texts(common::RecordingMessageSink::Kind::Error), QStringList{expected});
        EXPECT_EQ(child<QLineEdit>(window.get(), "ebName1")->text(), "Stack Line A");
    }
}

TEST_F(RigsheetRestrictedMode, LoginSetByTheToolOpensTheFullEditor)
{
    // Only the login written by the tool can be accepted below, not the one the fixture supplied.
    QFile::remove(filePath("login.ini"));
    QProcess tool;
    tool.start(QStringLiteral(RIGSHEET_PASSWD_TOOL),
               {"--cost", "interactive", "--file", filePath("login.ini"), "engineer"});
    ASSERT_TRUE(tool.waitForStarted(5000));
    // The password has a blank and a full stop inside and must be taken whole, up to the line end.
    tool.write("3.14 mercury\n");
    // The tool may be reading until its input ends, so the input is closed before the wait.
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    EXPECT_FALSE(openEditor({"engineer", "3.14 mercury"})->restricted());
    EXPECT_TRUE(openEditor({"engineer", "3.14 Mercury"})->restricted());
}

TEST_F(RigsheetRestrictedMode, ShowsOnlyWhatTheFileUsesAndFixesTheEquipment)
{
    const auto window = openEditor({"sites", "wrong"});
    ASSERT_TRUE(window->restricted());
    window->show();
    // This timer drives the check that unticks the box of an emptied page. It must rest here,
    // where the boxes are fixed.
    EXPECT_FALSE(window->detailsCheckTimer()->isActive());

    EXPECT_TRUE(toolButton(*window, "tbtnLoad")->isHidden());
    EXPECT_TRUE(toolButton(*window, "tbtnAddBoard")->isHidden());
    for (const char *name : {"tbtnExit", "tbtnSave", "tbtnViewSW", "tbtnLoadOther", "tbtnSaveOther"})
        EXPECT_TRUE(toolButton(*window, name)->isVisible()) << name;

    // The group shows the ticked options only, none of them can be changed.
    QStringList shown;
    // isEnabled() is required of each box, hidden or not. The names collected are those of the
    // options that siteFile turns on; Instrument2=0 and the oxygen monitor, which the file does
    // not mention, must be absent.
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        if (box->isVisible())
            shown.append(box->objectName());
    }
    // Sorted so that the comparison does not depend on the order in which findChildren() gives the
    // boxes.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"cbBoards", "cbInstrument1", "cbLowVaporig", "cbMbusVaporig", "cbOpcServer"}));
    EXPECT_FALSE(child<QComboBox>(window.get(), "cbO2Port")->isVisible());
    EXPECT_FALSE(child<QLabel>(window.get(), "Label3")->isVisible());

    // Page 0 is Instrument 1, page 1 is Instrument 2 and page 2 holds the boards, so only the
    // middle tab goes.
    auto *tabs = child<QTabWidget>(window.get(), "pctInstrument");
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));

    // Page 1: type, channels, DSR and configuration fixed; the site details open.
    for (const char *name : {"cbType1", "ebChannels1", "cbDSR1", "cbConfig1"})
        EXPECT_FALSE(child<QWidget>(window.get(), name)->isEnabled()) << name;
    for (const char *name : {"ebName1", "cbPort1", "ebTimeout1"})
        EXPECT_TRUE(child<QWidget>(window.get(), name)->isEnabled()) << name;
    // Page 2 is not in use and keeps its controls as they were.
    EXPECT_TRUE(child<QWidget>(window.get(), "cbType2")->isEnabled());

    // The boards stay open to changes cell by cell, which SiteDetailsCanBeChangedAndSaved uses to
    // alter one value.
    auto *grid = child<BoardSetupGrid>(window.get(), "sgBoardSetup");
    EXPECT_TRUE(grid->cellEditing());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
}

// Instrument 2 is hidden: no key of a real keyboard and no click makes it current.
TEST_F(RigsheetRestrictedMode, HiddenPageCannotBeReachedByKeysOrClicks)
{
    using common::test::RealKey;
    const auto window = openEditor({});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *pages = child<QTabWidget>(window.get(), "pctInstrument");
    QLineEdit *name = child<QLineEdit>(window.get(), "ebName1");
    name->setFocus();
    // The first two entries must keep their places: keys[0] and keys[1] serve again below as
    // Ctrl+Tab and Ctrl+Shift+Tab. With Shift held, Qt reports the Tab key as Key_Backtab.
    const RealKey keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, "\t"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "\t"},
        {Qt::Key_PageDown, Qt::ControlModifier, ""},
        {Qt::Key_PageUp, Qt::ControlModifier, ""},
        {Qt::Key_Right, Qt::NoModifier, ""},
        {Qt::Key_Left, Qt::NoModifier, ""},
    };
    // The page is noted after each of the 3 * 6 = 18 keys, so a short visit to the hidden page
    // shows even when the last key leaves it again.
    QList<int> seen;
    for (int round = 0; round < 3; ++round) {
        for (const RealKey &key : keys) {
            // focusWidget() is null when nothing has the focus; the tab widget then takes the key.
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : pages;
            common::test::press(focus, key);
            seen.append(pages->currentIndex());
            // The arrow keys move between tabs once the tab bar has the focus.
            pages->tabBar()->setFocus();
        }
    }
    EXPECT_FALSE(seen.contains(1)) << "Instrument 2 became current";
    // Both shown pages must turn up as well, or keys that never changed the page at all would pass
    // the check above.
    EXPECT_TRUE(seen.contains(0));
    EXPECT_TRUE(seen.contains(2));

    // From the board grid, Ctrl+Tab goes on past the hidden page too.
    pages->setCurrentIndex(2);
    auto *grid = child<BoardSetupGrid>(window.get(), "sgBoardSetup");
    // The grid handles keys itself, so Ctrl+Tab is tried from inside it too. It wraps round from
    // page 2 to page 0, and the Shift form goes back from 0 to 2.
    grid->setFocus();
    common::test::press(grid, keys[0]);
    EXPECT_EQ(pages->currentIndex(), 0);
    common::test::press(QApplication::focusWidget(), keys[1]);
    EXPECT_EQ(pages->currentIndex(), 2);

    // A click anywhere along the tab bar reaches the shown tabs only.
    QTabBar *bar = pages->tabBar();
    // Steps of 4 pixels are finer than a tab is wide, so each shown tab is hit and a narrow
    // remainder of the hidden one would be found.
    for (int x = 1; x < bar->width(); x += 4) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
        ASSERT_NE(pages->currentIndex(), 1) << "click at " << x;
    }
    EXPECT_FALSE(child<QComboBox>(window.get(), "cbType2")->isVisible());
}

TEST_F(RigsheetRestrictedMode, OxygenMonitorInUseKeepsItsPort)
{
    writeFile("Key.ini", siteFile + "[OxygenMonitor]\r\nComPort=34\r\n");
    QByteArray file = readFile("Key.ini");
    // The flag belongs in [Use] and the port in a section of its own, so the section was appended
    // first and the flag is now put right behind the [Use] line. For "[Use]\r\nInstrument1=1" this
    // gives "[Use]\r\nOxygenMonitor=1\r\nInstrument1=1".
    writeFile("Key.ini", file.replace("[Use]\r\n", "[Use]\r\nOxygenMonitor=1\r\n"));
    const auto window = openEditor({});
    window->show();
    auto *port = child<QComboBox>(window.get(), "cbO2Port");
    EXPECT_TRUE(port->isVisible());
    EXPECT_TRUE(port->isEnabled());
    EXPECT_EQ(port->currentText(), "34");
    EXPECT_TRUE(child<QCheckBox>(window.get(), "cbOxygenMon")->isVisible());
}

TEST_F(RigsheetRestrictedMode, SiteDetailsCanBeChangedAndSaved)
{
    const auto window = openEditor({});
    window->show();
    // Shortens the wait, so that a check that did run would do its work within letTimerTick().
    quickenDetailsCheck(*window);
    QLineEdit *name = child<QLineEdit>(window.get(), "ebName1");
    QLineEdit *timeOut = child<QLineEdit>(window.get(), "ebTimeout1");
    name->clear();   // an emptied name leaves the box ticked: the check does not run
    chooseEntry(child<QComboBox>(window.get(), "cbPort1"), "34");
    // Selected first, so that 12 replaces the stored 5 instead of joining it.
    timeOut->selectAll();
    QTest::keyClicks(timeOut, "12");
    auto *grid = child<BoardSetupGrid>(window.get(), "sgBoardSetup");
    // Column 2 counts from 0 and holds the third value of Board#0=0,QVO-RELAY24,500,24, so 500
    // becomes 300 in the line saved.
    grid->item(0, 2)->setText("300");
    letTimerTick();
    EXPECT_TRUE(child<QCheckBox>(window.get(), "cbInstrument1")->isChecked());

    QTest::mouseClick(toolButton(*window, "tbtnSave"), Qt::LeftButton);
    EXPECT_TRUE(messages.messages().isEmpty());
    const QByteArray saved = readFile("Key.ini");
    // The section is compared as one text, so the order of its keys and the fields left alone,
    // such as Channels=3, are checked along with the changed ones.
    for (const char *line : {"[Instrument1]\r\nType=Model-09\r\nName=\r\nComPort=34\r\nChannels=3\r\nTimeOut=12\r\n"
                             "Configuration=Stack 4\r\nDSR=1\r\n",
                             "Board#0=0,QVO-RELAY24,300,24\r\n", "[Vaporig]\r\nLowLevel=1\r\n", "OPC Server=1\r\n"})
        EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.toStdString();
    // An instrument that is not in use gets no section on saving.
    EXPECT_FALSE(saved.contains("[Instrument2]"));
}

// Type, configuration and channels are fixed in restricted mode: what the
// lists of this installation cannot show (a newer type, a configuration this
// swb.ini lacks, no swb.ini at all) is shown and saved back as the file holds it.
TEST_F(RigsheetRestrictedMode, SaveWritesBackFixedFieldsTheListsDoNotHold)
{
    // One start of the editor: `from` is replaced by `to` in siteFile, where an empty `from`
    // leaves it as it is, and the two last fields are the placeholder texts expected in the type
    // and configuration boxes.
    struct Case
    {
        const char *name;
        QByteArray from;
        QByteArray to;
        // False removes swb.ini before the editor opens.
        bool withSwitchBoxes;
        const char *shownType;
        const char *shownConfiguration;
    };
    // The case without swb.ini must stay last, as nothing in the loop puts the file back. Its type
    // is still in the list, so no placeholder is expected there, while its configuration has to
    // appear as one.
    const Case cases[] = {
        {"unknown type and configuration", "Type=Model-09\r\nName=Stack Line A\r\nComPort=1\r\nChannels=3\r\n"
                                           "TimeOut=5\r\nConfiguration=Stack 4\r\n",
         "Type=Model-99\r\nName=Stack Line A\r\nComPort=1\r\nChannels=2\r\nTimeOut=5\r\n"
         "Configuration=Stack 7\r\n",
         true, "Model-99", "Stack 7"},
        {"no swb.ini", "", "", false, "", "Stack 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = siteFile;
        if (!c.from.isEmpty())
            file.replace(c.from, c.to);
        writeFile("Key.ini", file);
        if (!c.withSwitchBoxes)
            QFile::remove(filePath("swb.ini"));
        const auto window = openEditor({});
        ASSERT_TRUE(window->restricted());
        // A combo box shows its placeholder only while no entry is current, so a value that the
        // list lacks can be seen without becoming an entry to choose.
        EXPECT_EQ(child<QComboBox>(window.get(), "cbType1")->placeholderText(), c.shownType);
        EXPECT_EQ(child<QComboBox>(window.get(), "cbConfig1")->placeholderText(), c.shownConfiguration);
        QLineEdit *name = child<QLineEdit>(window.get(), "ebName1");
        // A site detail is changed as well, so the save has to mix a new name with the fixed
        // fields kept from the file.
        name->selectAll();
        QTest::keyClicks(name, "Line B");
        QTest::mouseClick(toolButton(*window, "tbtnSave"), Qt::LeftButton);
        EXPECT_TRUE(messages.messages().isEmpty());

        // Only the name may differ from what was loaded. In the first case that means Model-99,
        // Stack 7 and Channels=2 come back, although the lists do not hold that type or
        // configuration.
        const QByteArray expected = c.withSwitchBoxes
            ? "[Instrument1]\r\nType=Model-99\r\nName=Line B\r\nComPort=1\r\nChannels=2\r\nTimeOut=5\r\n"
              "Configuration=Stack 7\r\nDSR=1\r\n"
            : "[Instrument1]\r\nType=Model-09\r\nName=Line B\r\nComPort=1\r\nChannels=3\r\nTimeOut=5\r\n"
              "Configuration=Stack 4\r\nDSR=1\r\n";
        const QByteArray saved = readFile("Key.ini");
        EXPECT_TRUE(saved.contains(expected)) << saved.toStdString();
    }
}

// A port this PC lacks is shown as stored and saved back; the channel count,
// which restricted mode fixes, is saved as read even where the configuration
// chosen would limit it (Stack 4 runs from 1 to 4).
TEST_F(RigsheetRestrictedMode, SaveKeepsAPortThisPcLacksAndTheChannelCountAsRead)
{
    // Works on a copy, as siteFile is shared by the tests. Each text replaced occurs in it once.
    writeFile("Key.ini", QByteArray(siteFile).replace("ComPort=1", "ComPort=2").replace("Channels=3", "Channels=9"));
    const auto window = openEditor({});
    ASSERT_TRUE(window->restricted());
    auto *port = child<QComboBox>(window.get(), "cbPort1");
    EXPECT_EQ(port->currentText(), "2 (not present)");
    // 9 lies above the 4 that Stack 4 allows, so a spin box that applied the limit on loading
    // would show another number.
    EXPECT_EQ(child<ChannelSpinEdit>(window.get(), "ebChannels1")->value(), "9");
    QTest::mouseClick(toolButton(*window, "tbtnSave"), Qt::LeftButton);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().value(0).text.toStdString();
    const QByteArray saved = readFile("Key.ini");
    // The bare number 2 is saved; the words "(not present)" belong to the display only.
    EXPECT_TRUE(saved.contains("Name=Stack Line A\r\nComPort=2\r\nChannels=9\r\nTimeOut=5\r\n")) << saved.toStdString();

    // Another port chosen is saved instead; the one not present stays offered.
    chooseEntry(port, "34");
    QTest::mouseClick(toolButton(*window, "tbtnSave"), Qt::LeftButton);
    EXPECT_TRUE(readFile("Key.ini").contains("ComPort=34\r\n"));
    // The entry keeps its place in the list after the save, so the stored port can still be chosen
    // again.
    EXPECT_EQ(port->itemText(1), "2 (not present)");
}

TEST_F(RigsheetRestrictedMode, StartWithoutTheSetupFileEndsTheProgram)
{
    QFile::remove(filePath("Key.ini"));
    const auto restricted = openEditor({});
    // Restricted mode can only work on an existing file, so without one there is nothing to open:
    // one message, and the window never shows.
    EXPECT_EQ(informationTexts(), QStringList{"The Key file does not exists"});
    EXPECT_TRUE(restricted->programEnded());
    EXPECT_FALSE(restricted->isVisible());

    // The same start with the right pair opens the empty editor.
    messages.clear();
    // The full editor loads nothing at start, so the same missing file matters neither to it nor
    // to the messages.
    const auto full = openEditor(rightLogin);
    EXPECT_FALSE(full->programEnded());
    EXPECT_FALSE(full->restricted());
    EXPECT_TRUE(messages.messages().isEmpty());
}

// An error while loading at start must not leave the editor open in full.
TEST_F(RigsheetRestrictedMode, UnreadableSetupFileIsReportedAndTheEditorStaysRestricted)
{
    SKIP_ON_WINDOWS("a file cannot be made unreadable by its mode on Windows");
    // Root can read the file whatever its mode, so the failure cannot arise in this process. The
    // test is run again as another user, and this run ends before the checks that would not hold
    // for root.
    if (geteuid() == 0) {
        if (!common::test::runTestAgainAsOrdinaryUser())
            GTEST_SKIP() << "root reads a file whatever its mode";
        return;
    }
    // No permission at all, mode 0000, which stops even the file's owner from reading it.
    ASSERT_TRUE(QFile::setPermissions(filePath("Key.ini"), QFileDevice::Permissions()));
    const auto window = openEditor({});
    const QStringList errors = messages.texts(common::RecordingMessageSink::Kind::Error);
    // ASSERT, as first() below must not be called on an empty list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Unable to read ")) << errors.first().toStdString();
    EXPECT_TRUE(window->restricted());
    EXPECT_FALSE(window->programEnded());
    // The restrictions must hold without any loaded content: no load button, no running check and
    // no box that can be changed.
    window->show();
    EXPECT_FALSE(toolButton(*window, "tbtnLoad")->isVisible());
    EXPECT_FALSE(window->detailsCheckTimer()->isActive());
    for (QCheckBox *box : window->findChildren<QCheckBox *>())
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
}

TEST_F(RigsheetRestrictedMode, LoadOtherRestartsTheCheckButKeepsTheRestrictions)
{
    const auto window = openEditor({});
    window->show();
    quickenDetailsCheck(*window);
    QByteArray other = siteFile;
    // replace() changes `other` in place and the new section is added behind it, so Instrument 2
    // is both in use and described in the file.
    writeFile("Other.ini", other.replace("Instrument2=0", "Instrument2=1")
                               + "[Instrument2]\r\nType=Model-01\r\nName=Process\r\nComPort=34\r\nChannels=1\r\n"
                                 "TimeOut=2\r\nConfiguration=Stack 3\r\nDSR=1\r\n");
    // Set before the click, since the click is what asks for the file.
    chosenFile = filePath("Other.ini");
    QTest::mouseClick(toolButton(*window, "tbtnLoadOther"), Qt::LeftButton);
    // The timer rests after a restricted start, so it must be this load that set it going.
    EXPECT_TRUE(window->detailsCheckTimer()->isActive());
    // The hidden page is filled all the same; only its tab and its box stay out of sight.
    EXPECT_EQ(child<QLineEdit>(window.get(), "ebName2")->text(), "Process");
    // The tab and box of Instrument 2 stay hidden, as set at start.
    EXPECT_FALSE(child<QTabWidget>(window.get(), "pctInstrument")->isTabVisible(1));
    EXPECT_FALSE(child<QCheckBox>(window.get(), "cbInstrument2")->isVisible());

    // From now on the boxes follow their pages again.
    child<QLineEdit>(window.get(), "ebName1")->clear();
    // clear() does not untick the box by itself. The next tick of the timer does, so the test
    // waits for it, up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child<QCheckBox>(window.get(), "cbInstrument1")->isChecked(); },
                                2000));
}

} // namespace
