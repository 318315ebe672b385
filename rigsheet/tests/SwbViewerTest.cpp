/*
 * Drives the section viewer with key and mouse events and checks what it shows of an ini file. The
 * viewer reads the file when it opens, so a test puts swb.ini in place before it calls
 * openViewer(). The static helpers then look at the list through its model, where headings are
 * top-level rows and lines are their children. Edits change only that model, so a second viewer on
 * the same path shows the file's text again.
 */
#include "ui/SectionListBox.h"
#include "ui/TfrmSwb.h"
#include "FifoWatchdog.h"
#include "TestPrinters.h"

#include "common/core/ApplicationTitle.h"
#include "common/RecordingMessageSink.h"
#include "PlatformSkips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using rigsheet::SectionListBox;
using rigsheet::TfrmSwb;

namespace {

// Has a line above the first header, spaces around one "=" and a blank line inside a section. None
// of the three may show up in the viewer: "size = 5" becomes "size=5" and the other two vanish.
const QByteArray twoSections = "; configurations\r\n"
                               "above=1\r\n"
                               "[Stack A]\r\n"
                               "size = 5\r\n"
                               "valves=V1,V2\r\n"
                               "\r\n"
                               "purge=30\r\n"
                               "[Process]\r\n"
                               "size=9\r\n"
                               "valves=V1..V8\r\n"
                               "purge=45\r\n";

class RigsheetSwbViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // This title is the caption the FIFO test expects on the error message.
        common::setApplicationTitle(QStringLiteral("Instrument SetUp"));
    }

    // The title is not part of the fixture object, so without this reset it would carry over into
    // the next test.
    void TearDown() override { common::setApplicationTitle(QString()); }

    QString path() const { return dir.filePath("swb.ini"); }

    // A failed ASSERT here leaves only this helper, and the calling test runs on. The QFile
    // destructor closes the file on return, so a viewer opened afterwards finds all the bytes.
    void writeFile(const QByteArray &bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives an empty array, which still differs from the bytes a test
    // compares it with.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Uses EXPECT because ASSERT expands to a plain return, which does not compile in a function
    // that returns a value. The focus is set last: a widget gets keyboard focus only in an active
    // window.
    std::unique_ptr<TfrmSwb> openViewer()
    {
        auto viewer = std::make_unique<TfrmSwb>(nullptr, path());
        viewer->show();
        viewer->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
        viewer->sectionList()->setFocus();
        return viewer;
    }

    static QModelIndex heading(SectionListBox *list, int row) { return list->model()->index(row, 0); }

    static QModelIndex line(SectionListBox *list, int headingRow, int row)
    {
        return list->model()->index(row, 0, heading(list, headingRow));
    }

    // An invalid index yields an empty QVariant and so an empty string, which shows up as a failed
    // comparison and not as a crash.
    static QString text(const QModelIndex &index) { return index.data().toString(); }

    static QStringList headings(SectionListBox *list)
    {
        QStringList names;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            names.append(text(heading(list, i)));
        return names;
    }

    // Reads the model and not the screen, so the lines of a closed heading are returned too.
    static QStringList lines(SectionListBox *list, int headingRow)
    {
        QStringList texts;
        const QModelIndex parent = heading(list, headingRow);
        for (int i = 0; i < list->model()->rowCount(parent); ++i)
            texts.append(text(list->model()->index(i, 0, parent)));
        return texts;
    }

    // The open line editor, or nullptr.
    static QLineEdit *editor(SectionListBox *list)
    {
        // The cast gives nullptr both when the current row has no widget and when its widget is
        // not a line edit.
        return qobject_cast<QLineEdit *>(list->indexWidget(list->currentIndex()));
    }

    // Selects line `row` of heading `headingRow`, opening the heading.
    static QModelIndex selectLine(SectionListBox *list, int headingRow, int row)
    {
        // A line under a closed heading has no rectangle on screen, and click() needs one to aim
        // at.
        list->expand(heading(list, headingRow));
        const QModelIndex index = line(list, headingRow, row);
        list->setCurrentIndex(index);
        return index;
    }

    static void click(SectionListBox *list, const QModelIndex &index)
    {
        // visualRect() is in viewport coordinates, so the click has to go to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    QTemporaryDir dir;
    // Lets a test tell silence, as for a missing file, from the single error raised for a FIFO.
    common::RecordingMessageSink messages;
};

TEST_F(RigsheetSwbViewer, WindowIsAResizableDialogWithCloseBoxOnly)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    EXPECT_EQ(viewer->windowTitle(), "swb");
    EXPECT_EQ(viewer->objectName(), "frmSwb");
    EXPECT_EQ(viewer->findChild<SectionListBox *>("SectionListBox4"), viewer->sectionList());
    const Qt::WindowFlags flags = viewer->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A window of fixed size has equal minimum and maximum sizes, so a difference shows it can be
    // resized.
    EXPECT_NE(viewer->minimumSize(), viewer->maximumSize());
}

TEST_F(RigsheetSwbViewer, OpensCentredOverItsParent)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    TfrmSwb viewer(&mainWindow, path());
    viewer.show();
    // frameGeometry() includes the window frame, which is known only once the window is on screen,
    // so both windows are waited for.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    const QPoint offset = viewer.frameGeometry().center() - mainWindow.frameGeometry().center();
    // The length is the sum of both distances: 2 across and 2 down passes, 3 and 2 fails.
    EXPECT_LE(offset.manhattanLength(), 4);
}

TEST_F(RigsheetSwbViewer, SectionsStartClosedAndSpaceOpensThem)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    ASSERT_EQ(headings(list), (QStringList{"Stack A", "Process"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(list->isExpanded(heading(list, i)));
        EXPECT_TRUE(heading(list, i).data(Qt::FontRole).value<QFont>().bold());
    }
    list->setCurrentIndex(heading(list, 0));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->isExpanded(heading(list, 0)));
    EXPECT_EQ(lines(list, 0), (QStringList{"size=5", "valves=V1,V2", "purge=30"}));
    EXPECT_FALSE(list->isExpanded(heading(list, 1)));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(list->isExpanded(heading(list, 0)));
    // Space on a heading toggles it and must not open an editor, as it does on a line.
    EXPECT_EQ(editor(list), nullptr);
}

TEST_F(RigsheetSwbViewer, ClickOnAHeadingOpensAndClosesIt)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    click(list, heading(list, 1));
    EXPECT_TRUE(list->isExpanded(heading(list, 1)));

    // Several headings may be open at once.
    click(list, heading(list, 0));
    EXPECT_TRUE(list->isExpanded(heading(list, 0)));
    EXPECT_TRUE(list->isExpanded(heading(list, 1)));

    // Waits out the double-click interval so that the next press counts as a separate click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    click(list, heading(list, 1));
    EXPECT_FALSE(list->isExpanded(heading(list, 1)));
}

TEST_F(RigsheetSwbViewer, SpaceEditsALineAndEnterWithoutCtrlEndsTheEditWithoutTouchingTheFile)
{
    writeFile(twoSections);
    {
        // The inner scope destroys the viewer before the file is compared, so a write made on
        // closing would be noticed as well.
        const auto viewer = openViewer();
        SectionListBox *list = viewer->sectionList();
        const QModelIndex edited = selectLine(list, 1, 1);
        QTest::keyClick(list, Qt::Key_Space);
        QLineEdit *lineEdit = editor(list);
        ASSERT_NE(lineEdit, nullptr);
        EXPECT_EQ(lineEdit->text(), "valves=V1..V8");
        // The whole text is selected when the edit starts, which is why the keys typed next
        // replace it.
        EXPECT_EQ(lineEdit->selectedText(), "valves=V1..V8");
        QTest::keyClicks(lineEdit, "valves=none");
        QTest::keyClick(lineEdit, Qt::Key_Return, Qt::ControlModifier);
        // Handles pending events first, so an editor that was about to close would be gone by the
        // check below.
        QApplication::processEvents();
        ASSERT_EQ(editor(list), lineEdit);
        QTest::keyClick(lineEdit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(editor(list), nullptr);
        EXPECT_EQ(text(edited), "valves=none");
    }
    EXPECT_EQ(fileBytes(), twoSections);
    const auto again = openViewer();
    EXPECT_EQ(lines(again->sectionList(), 1), (QStringList{"size=9", "valves=V1..V8", "purge=45"}));
}

TEST_F(RigsheetSwbViewer, UpDownTabBacktabAndFocusLossEndTheEditAndDropTrailingBreaks)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    // Declared after the viewer so that it is destroyed first and leaves its parent. In the other
    // order the viewer would delete an object that lives on the stack.
    QLineEdit outside(viewer.get());
    outside.show();

    const struct
    {
        Qt::Key key;  // Qt::Key_unknown: move the focus away
        const char *typed;
        // The text expected in the list: trailing tabs and line breaks go, but a space stays, so
        // "b \t" ends as "b ".
        const char *shown;
    } cases[] = {
        {Qt::Key_Down, "a\t\r\n", "a"},
        {Qt::Key_Up, "b \t", "b "},
        {Qt::Key_Tab, "d\t", "d"},
        {Qt::Key_Backtab, "e", "e"},
        {Qt::Key_unknown, "c\n\t", "c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        list->setFocus();
        const QModelIndex edited = selectLine(list, 0, 1);
        QTest::keyClick(list, Qt::Key_Space);
        QLineEdit *lineEdit = editor(list);
        ASSERT_NE(lineEdit, nullptr);
        // Sets the text directly because a tab sent as a key would end the edit. It also replaces
        // what the previous pass left in this same line.
        lineEdit->setText(QString::fromLatin1(c.typed));
        if (c.key == Qt::Key_unknown)
            outside.setFocus();
        else
            QTest::keyClick(lineEdit, c.key);
        QApplication::processEvents();
        EXPECT_EQ(editor(list), nullptr);
        // Up and Down normally move the current row of a list, but here they may only end the
        // edit.
        EXPECT_EQ(list->currentIndex(), edited) << "the edit moved on to another line";
        EXPECT_EQ(text(edited), QString::fromLatin1(c.shown));
    }
}

TEST_F(RigsheetSwbViewer, ClickOnTheSelectedLineEditsIt)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    selectLine(list, 0, 0);
    const QModelIndex third = line(list, 0, 2);

    // The first click only selects the line.
    click(list, third);
    // The wait has two uses: the next click cannot pair with this one as a double click, and an
    // edit started with a delay would be open by now.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(list->currentIndex(), third);
    EXPECT_EQ(editor(list), nullptr);

    click(list, third);
    // The editor may open some time after the click, so it is polled for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor(list) != nullptr; }, 2000));
    ASSERT_NE(editor(list), nullptr);
    EXPECT_EQ(editor(list)->text(), "purge=30");
}

TEST_F(RigsheetSwbViewer, TextsOfMegabytesAreShownCut)
{
    const QByteArray longName(1'000'000, 'n');
    writeFile("[" + longName + "]\r\nk=" + QByteArray(3'000'000, 'v') + "\r\nshort=1\r\n");
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    // The cut leaves 2048 characters and adds an ellipsis, 2049 in all.
    const QString cut = QString(2048, QLatin1Char('n')) + QChar(0x2026);
    EXPECT_EQ(headings(list), QStringList{cut});
    const QStringList shown = lines(list, 0);
    ASSERT_EQ(shown.size(), 2);
    // The limit covers the whole line: "k=" takes 2 characters and leaves 2046 for the value.
    EXPECT_EQ(shown[0], "k=" + QString(2046, QLatin1Char('v')) + QChar(0x2026));
    EXPECT_EQ(shown[1], "short=1");
    list->expand(heading(list, 0));
    // Paints the window with the heading open, so drawing the long texts is exercised too. The
    // picture itself is not compared.
    viewer->grab();
}

TEST_F(RigsheetSwbViewer, MissingFileOrFolderOpensEmptyWithoutMessage)
{
    const auto viewer = openViewer();
    EXPECT_EQ(viewer->sectionList()->model()->rowCount(), 0);

    // The name now exists but as a folder, which has to look the same as no file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("swb.ini"));
    const auto onFolder = openViewer();
    EXPECT_EQ(onFolder->sectionList()->model()->rowCount(), 0);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RigsheetSwbViewer, FifoIsReportedAsUnreadableThenOpensEmpty)
{
    SKIP_ON_WINDOWS("no FIFOs or device nodes on Windows");
    ASSERT_TRUE(makeFifo(path()));
    // Started before the viewer, because opening a FIFO for reading blocks while it has no writer.
    FifoWatchdog watchdog(path());
    const auto viewer = openViewer();
    EXPECT_FALSE(watchdog.finish()) << "blocked on the FIFO";
    EXPECT_EQ(viewer->sectionList()->model()->rowCount(), 0);
    // Stops the test here if nothing was recorded, since front() needs a non-empty list.
    ASSERT_EQ(messages.messages().size(), 1);
    const common::RecordingMessageSink::Message &message = messages.messages().front();
    EXPECT_EQ(message.kind, common::RecordingMessageSink::Kind::Error);
    EXPECT_EQ(message.caption, "Instrument SetUp");
    // The message ends in a full stop, which the error string from SwitchBoxDefinitions::read()
    // does not have.
    EXPECT_EQ(message.text, "Unable to read " + QDir::toNativeSeparators(path()) + ".");
}

} // namespace
