#include "ui/SectionListBox.h"
#include "ui/TfrmSwb.h"
#include "TestPrinters.h"

#include "common/ApplicationTitle.h"
#include "common/RecordingMessageSink.h"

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
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path() const { return dir.filePath("swb.ini"); }

    void writeFile(const QByteArray &bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TfrmSwb> openViewer()
    {
        auto viewer = std::make_unique<TfrmSwb>(nullptr, path());
        viewer->show();
        viewer->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
        viewer->sectionList()->setFocus();
        return viewer;
    }

    static QStringList headings(SectionListBox *list)
    {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names.append(list->topLevelItem(i)->text(0));
        return names;
    }

    static QStringList lines(QTreeWidgetItem *heading)
    {
        QStringList texts;
        for (int i = 0; i < heading->childCount(); ++i)
            texts.append(heading->child(i)->text(0));
        return texts;
    }

    // The open line editor, or nullptr.
    static QLineEdit *editor(SectionListBox *list)
    {
        return qobject_cast<QLineEdit *>(list->indexWidget(list->currentIndex()));
    }

    // Selects line `line` of heading `heading`, opening the heading.
    static QTreeWidgetItem *selectLine(SectionListBox *list, int heading, int line)
    {
        QTreeWidgetItem *item = list->topLevelItem(heading)->child(line);
        list->topLevelItem(heading)->setExpanded(true);
        list->setCurrentItem(item);
        return item;
    }

    QTemporaryDir dir;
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    const QPoint offset = viewer.frameGeometry().center() - mainWindow.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4);
}

TEST_F(RigsheetSwbViewer, SectionsStartClosedAndSpaceOpensThem)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    ASSERT_EQ(headings(list), (QStringList{"Stack A", "Process"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(list->topLevelItem(i)->isExpanded());
        EXPECT_TRUE(list->topLevelItem(i)->font(0).bold());
    }
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->topLevelItem(0)->isExpanded());
    EXPECT_EQ(lines(list->topLevelItem(0)), (QStringList{"size=5", "valves=V1,V2", "purge=30"}));
    EXPECT_FALSE(list->topLevelItem(1)->isExpanded());
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(list->topLevelItem(0)->isExpanded());
    EXPECT_EQ(editor(list), nullptr);
}

TEST_F(RigsheetSwbViewer, ClickOnAHeadingOpensAndClosesIt)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    const QPoint onSecond = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onSecond);
    EXPECT_TRUE(list->topLevelItem(1)->isExpanded());

    // Several headings may be open at once.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    EXPECT_TRUE(list->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(list->topLevelItem(1)->isExpanded());

    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    EXPECT_FALSE(list->topLevelItem(1)->isExpanded());
}

TEST_F(RigsheetSwbViewer, SpaceEditsALineAndEnterWithoutCtrlEndsTheEditWithoutTouchingTheFile)
{
    writeFile(twoSections);
    {
        const auto viewer = openViewer();
        SectionListBox *list = viewer->sectionList();
        QTreeWidgetItem *item = selectLine(list, 1, 1);
        QTest::keyClick(list, Qt::Key_Space);
        QLineEdit *lineEdit = editor(list);
        ASSERT_NE(lineEdit, nullptr);
        EXPECT_EQ(lineEdit->text(), "valves=V1..V8");
        EXPECT_EQ(lineEdit->selectedText(), "valves=V1..V8");
        QTest::keyClicks(lineEdit, "valves=none");
        QTest::keyClick(lineEdit, Qt::Key_Return, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(editor(list), lineEdit);
        QTest::keyClick(lineEdit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(editor(list), nullptr);
        EXPECT_EQ(item->text(0), "valves=none");
    }
    EXPECT_EQ(fileBytes(), twoSections);
    const auto again = openViewer();
    EXPECT_EQ(lines(again->sectionList()->topLevelItem(1)), (QStringList{"size=9", "valves=V1..V8", "purge=45"}));
}

TEST_F(RigsheetSwbViewer, UpDownAndFocusLossEndTheEditAndDropTrailingBreaks)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    QLineEdit outside(viewer.get());
    outside.show();

    const struct
    {
        Qt::Key key;  // Qt::Key_unknown: move the focus away
        const char *typed;
        const char *shown;
    } cases[] = {
        {Qt::Key_Down, "a\t\r\n", "a"},
        {Qt::Key_Up, "b \t", "b "},
        {Qt::Key_unknown, "c\n\t", "c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        list->setFocus();
        QTreeWidgetItem *item = selectLine(list, 0, 1);
        QTest::keyClick(list, Qt::Key_Space);
        QLineEdit *lineEdit = editor(list);
        ASSERT_NE(lineEdit, nullptr);
        lineEdit->setText(QString::fromLatin1(c.typed));
        if (c.key == Qt::Key_unknown)
            outside.setFocus();
        else
            QTest::keyClick(lineEdit, c.key);
        QApplication::processEvents();
        EXPECT_EQ(editor(list), nullptr);
        EXPECT_EQ(item->text(0), QString::fromLatin1(c.shown));
    }
}

TEST_F(RigsheetSwbViewer, ClickOnTheSelectedLineEditsIt)
{
    writeFile(twoSections);
    const auto viewer = openViewer();
    SectionListBox *list = viewer->sectionList();
    selectLine(list, 0, 0);
    QTreeWidgetItem *item = list->topLevelItem(0)->child(2);
    const QPoint onLine = list->visualItemRect(item).center();

    // The first click only selects the line.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onLine);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(list->currentItem(), item);
    EXPECT_EQ(editor(list), nullptr);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onLine);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor(list) != nullptr; }, 2000));
    ASSERT_NE(editor(list), nullptr);
    EXPECT_EQ(editor(list)->text(), "purge=30");
}

TEST_F(RigsheetSwbViewer, MissingFileOpensEmptyWithoutMessage)
{
    const auto viewer = openViewer();
    EXPECT_EQ(viewer->sectionList()->topLevelItemCount(), 0);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RigsheetSwbViewer, UnreadableFileIsReportedThenOpensEmpty)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("swb.ini"));
    const auto viewer = openViewer();
    EXPECT_EQ(viewer->sectionList()->topLevelItemCount(), 0);
    ASSERT_EQ(messages.messages().size(), 1);
    const common::RecordingMessageSink::Message &message = messages.messages().front();
    EXPECT_EQ(message.kind, common::RecordingMessageSink::Kind::Error);
    EXPECT_EQ(message.caption, common::applicationTitle());
    EXPECT_EQ(message.text, "Unable to read " + QDir::toNativeSeparators(path()) + ".");
}

} // namespace
